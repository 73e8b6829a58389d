/*
 * Checks that a list of semaphores and the platform's multiple-wait semaphore behind it hold the
 * same members, whichever list operation changes them. PlatformMembers reads the platform's side
 * and ListMembers the list's side, and the tests compare the two or watch what Wait answers. Named
 * lists are also opened a second time, in this process and in a child, where Open fills the list
 * with member objects of its own. The list destroys members only when RemoveAll is asked to, so
 * the tests keep track of who deletes what.
 */
#include <os2/os2.h>
#include <tessera/semlist.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include "child.h"

namespace {

// The records the platform semaphore holds, as handles in its order.
std::vector<ULONG> PlatformMembers(const bSemaphoreList& list) {
    SEMRECORD records[64];
    // The count goes in as the room in the array and comes back as the number of records filled. A
    // failed query gives an empty result.
    ULONG count = 64, flags = 0;
    if (DosQueryMuxWaitSem(list.handle, &count, records, &flags) != NO_ERROR) return {};
    std::vector<ULONG> handles;
    for (ULONG i = 0; i < count; ++i) handles.push_back(records[i].hsemCur);
    return handles;
}

std::vector<ULONG> ListMembers(bSemaphoreList& list) {
    std::vector<ULONG> handles;
    // A separate iterator leaves the list's own position alone, which is the one that calls with a
    // null iterator move and use.
    bIterator at(&list);
    for (list.First(&at); list.getCurrent(&at); list.Next(&at))
        handles.push_back(static_cast<bSemaphore*>(list.getCurrent(&at))->handle);
    return handles;
}

// Three private events with user values 1, 2 and 3.
class SemaphoreList : public testing::Test {
protected:
    // The events are declared before the list, so the list is destroyed first and never outlives
    // its members.
    bEventSemaphore one{1}, two{2}, three{3};
    bSemaphoreList list{0, 7};
};

TEST_F(SemaphoreList, NewListIsAnEmptyMuxWait) {
    EXPECT_EQ(list.kind, bSemList);
    EXPECT_EQ(list.user, 7u);
    EXPECT_NE(list.handle, 0u);
    EXPECT_EQ(list.rc, NO_ERROR);
    EXPECT_EQ(list.Count(), 0u);
    // An empty list and a time-out both answer null, and only rc tells them apart.
    EXPECT_EQ(list.Wait(0), nullptr);
    EXPECT_EQ(list.rc, static_cast<uint32_t>(ERROR_EMPTY_MUXWAIT));
}

TEST_F(SemaphoreList, WaitAnswersTheMemberThatWasPosted) {
    list.doInsert(&one);
    list.doInsert(&two);
    EXPECT_EQ(list.Wait(0), nullptr);
    EXPECT_EQ(list.rc, static_cast<uint32_t>(ERROR_SEM_TIMEOUT));
    ASSERT_EQ(two.Post(), NO_ERROR);
    // The answer is the very object that was inserted, so a caller can compare addresses or use
    // the member directly.
    EXPECT_EQ(list.Wait(1000), &two);
    EXPECT_EQ(list.rc, NO_ERROR);
}

// Every insertion and removal of the list keeps the platform semaphore in step.
TEST_F(SemaphoreList, EveryListOperationUpdatesThePlatformSemaphore) {
    // Orders by user value. It captures nothing, so the unary plus in the table can turn it into a
    // plain function pointer.
    auto compare = [](const void* a, const void* b) {
        return static_cast<int>(static_cast<const bSemaphore*>(a)->user) -
               static_cast<int>(static_cast<const bSemaphore*>(b)->user);
    };
    // Each change starts from a list holding one and two. Insertions therefore end with 3 members,
    // replacing and rearranging with 2, a single removal with 1, and clearing with 0.
    struct Case {
        const char* what;
        std::function<void(bSemaphoreList&)> change;
        size_t count;
    } cases[] = {
        {"InsertAtHead", [&](bSemaphoreList& l) { l.InsertAtHead(&three); }, 3},
        {"InsertAt",
         [&](bSemaphoreList& l) {
             // Operations given a null iterator act at the list's current position, so First or
             // Last has to set it beforehand.
             l.First(nullptr);
             l.InsertAt(&three, 1, nullptr);
         },
         3},
        {"OrderedInsert", [&](bSemaphoreList& l) { l.OrderedInsert(&three, +compare, 1); }, 3},
        {"Replace",
         [&](bSemaphoreList& l) {
             l.First(nullptr);
             l.Replace(&three, nullptr);
         },
         2},
        {"ArrangeToHead",
         [&](bSemaphoreList& l) {
             l.Last(nullptr);
             l.ArrangeToHead(nullptr);
         },
         2},
        {"ArrangeToTail",
         [&](bSemaphoreList& l) {
             l.First(nullptr);
             l.ArrangeToTail(nullptr);
         },
         2},
        {"RemoveHead", [&](bSemaphoreList& l) { l.RemoveHead(); }, 1},
        {"RemoveTail", [&](bSemaphoreList& l) { l.RemoveTail(); }, 1},
        {"doRemove",
         [&](bSemaphoreList& l) {
             l.First(nullptr);
             l.doRemove(nullptr);
         },
         1},
        {"RemoveNode",
         [&](bSemaphoreList& l) {
             l.Last(nullptr);
             // RemoveNode takes the node out and hands it over, so the caller has to delete it.
             delete l.RemoveNode(nullptr);
         },
         1},
        {"Clear", [&](bSemaphoreList& l) { l.Clear(); }, 0},
        {"RemoveAll", [&](bSemaphoreList& l) { l.RemoveAll(0); }, 0},
    };
    for (Case& c : cases) {
        bSemaphoreList l(0, 0);
        l.doInsert(&one);
        l.doInsert(&two);
        c.change(l);
        EXPECT_EQ(l.Count(), c.count) << c.what;
        std::vector<ULONG> platform = PlatformMembers(l), members = ListMembers(l);
        // Both sides are sorted because the check is about membership; rearranging the list need
        // not give the same order on the platform side.
        std::sort(platform.begin(), platform.end());
        std::sort(members.begin(), members.end());
        EXPECT_EQ(platform, members) << c.what;
    }
}

TEST_F(SemaphoreList, RemovedMemberNoLongerEndsAWait) {
    list.doInsert(&one);
    list.doInsert(&two);
    list.First(nullptr);
    list.doRemove(nullptr);
    // The removed member is the first one, and two stays unposted. The wait can end only if the
    // platform semaphore still holds one.
    ASSERT_EQ(one.Post(), NO_ERROR);
    EXPECT_EQ(list.Wait(0), nullptr);
    EXPECT_EQ(list.rc, static_cast<uint32_t>(ERROR_SEM_TIMEOUT));
}

// Counts destructions.
struct CountedEvent : bEventSemaphore {
    // The initializer binds the member to the parameter of the same name, so all objects raise the
    // caller's one counter.
    explicit CountedEvent(int& ended, unsigned long user) : bEventSemaphore(user), ended(ended) {}
    ~CountedEvent() override { ++ended; }
    int& ended;
};

TEST_F(SemaphoreList, RemoveAllDestroysOnlyWhenAskedAndKeepsOwnership) {
    int ended = 0;
    auto* a = new CountedEvent(ended, 1);
    auto* b = new CountedEvent(ended, 2);
    list.doInsert(a);
    list.doInsert(b);
    // The argument 0 leaves a and b alive, which is why they can be inserted again. After
    // RemoveAll(1) both are destroyed and must not be used.
    EXPECT_EQ(list.RemoveAll(0), 0u);
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(list.Count(), 0u);
    list.doInsert(a);
    list.doInsert(b);
    EXPECT_EQ(list.RemoveAll(1), 0u);
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(PlatformMembers(list).empty());
    // The setting is as before: a later RemoveAll(0) destroys nothing.
    auto* c = new CountedEvent(ended, 3);
    list.doInsert(c);
    EXPECT_EQ(list.RemoveAll(0), 0u);
    EXPECT_EQ(ended, 2);
    delete c;
}

TEST_F(SemaphoreList, ResetAllResetsEventsAndReleasesMutexes) {
    list.doInsert(&one);
    list.doInsert(&two);
    one.Post();
    two.Post();
    list.ResetAll();
    EXPECT_EQ(one.GetPostingsCount(), 0u);
    EXPECT_EQ(two.GetPostingsCount(), 0u);
    EXPECT_EQ(one.rc, NO_ERROR);

    bMutexSemaphore m1(1), m2(2);
    bSemaphoreList all(1, 0);
    all.doInsert(&m1);
    all.doInsert(&m2);
    // The wait for all takes both mutexes for this thread, so each has a request count of 1, which
    // ResetAll then gives back.
    EXPECT_EQ(all.Wait(1000), &m2);  // a wait for all answers the last member
    EXPECT_EQ(m1.GetRequestCount(), 1u);
    EXPECT_EQ(m2.GetRequestCount(), 1u);
    all.ResetAll();
    EXPECT_EQ(m1.GetRequestCount(), 0u);
    EXPECT_EQ(m2.rc, NO_ERROR);
}

TEST_F(SemaphoreList, CloseTwiceAnswersNotFound) {
    list.doInsert(&one);
    EXPECT_EQ(list.Close(), NO_ERROR);
    EXPECT_EQ(one.Close(), NO_ERROR);  // no longer held by a list
    EXPECT_EQ(list.handle, 0u);
    EXPECT_EQ(list.Count(), 0u);
    EXPECT_EQ(list.Close(), static_cast<unsigned long>(ERROR_SEM_NOT_FOUND));
    EXPECT_EQ(list.Wait(0), nullptr);
}

// The remainder keeps the number to five digits at most, so the names stay short. Within one
// process the same stem always gives the same name, but a child has another process number and
// must be given the name as an argument.
std::string ShortName(const char* stem) {
    return std::string(stem) + std::to_string(getpid() % 100000);
}

class NamedSemaphoreList : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(first.Create(ShortName("LEV1").c_str()), NO_ERROR);
        ASSERT_EQ(second.Create(ShortName("LEV2").c_str()), NO_ERROR);
        ASSERT_EQ(list.Create(ShortName("LST").c_str()), NO_ERROR);
        // The events need their handles before they can join the list, so they are created first.
        list.doInsert(&first);
        list.doInsert(&second);
    }
    bNamedEventSemaphore first{21}, second{22};
    bNamedSemaphoreList list;
};

TEST_F(NamedSemaphoreList, OpenFillsTheListWithEventMembers) {
    EXPECT_EQ(PlatformMembers(list).size(), 2u);
    bNamedSemaphoreList opened;
    ASSERT_EQ(opened.Open(ShortName("LST").c_str()), NO_ERROR);
    ASSERT_EQ(opened.Count(), 2u);
    auto* a = static_cast<bSemaphore*>(opened.getSubscript(0));
    auto* b = static_cast<bSemaphore*>(opened.getSubscript(1));
    EXPECT_EQ(a->kind, bSemEvent);
    // The opened list builds new member objects, but they carry the same handle and user value as
    // the originals.
    EXPECT_EQ(a->handle, first.handle);
    EXPECT_EQ(b->user, 22u);
    second.Post();
    EXPECT_EQ(opened.Wait(1000), b);
    first.Post();
    // Resetting through the opened list acts on the shared semaphores, so first and second see
    // their posts cleared as well.
    opened.ResetAll();
    EXPECT_EQ(first.GetPostingsCount(), 0u);
    EXPECT_EQ(second.GetPostingsCount(), 0u);
    EXPECT_EQ(opened.Close(), NO_ERROR);
    EXPECT_EQ(opened.Count(), 0u);
    EXPECT_EQ(PlatformMembers(list).size(), 2u);  // the other open keeps its members
    // Close empties the list without destroying the member objects that Open made, so the caller
    // deletes them, and only after Close.
    delete a;
    delete b;
}

TEST_F(NamedSemaphoreList, OpenOfAnUnknownNameFails) {
    bNamedSemaphoreList opened;
    EXPECT_EQ(opened.Open(ShortName("NOLIST").c_str()),
              static_cast<unsigned long>(ERROR_SEM_NOT_FOUND));
    EXPECT_EQ(opened.handle, 0u);
}

TSR_CHILD(open_semaphore_list) {
    bNamedSemaphoreList opened;
    // Codes 100 and 101 report failures and lie apart from the user values 21 and 22, which are
    // the regular answers.
    if (opened.Open(args.at(0).c_str()) != NO_ERROR) return 100;
    bSemaphore* ended = opened.Wait(10000);
    if (!ended || ended->kind != bSemEvent) return 101;
    int user = static_cast<int>(ended->user);
    std::vector<bSemaphore*> members;
    // The members are collected before Close, because an emptied list could no longer name the
    // objects to delete.
    for (opened.First(nullptr); opened.getCurrent(nullptr); opened.Next(nullptr))
        members.push_back(static_cast<bSemaphore*>(opened.getCurrent(nullptr)));
    opened.Close();
    for (bSemaphore* member : members) delete member;
    return user;
}

TEST_F(NamedSemaphoreList, ChildProcessOpensAndWaits) {
    pid_t child = tsrtest::SpawnChild("open_semaphore_list", {ShortName("LST")});
    ASSERT_GT(child, 0);
    // The post may come before the child has opened the list; the event stays posted, so the
    // child's wait still ends with user value 22.
    ASSERT_EQ(second.Post(), NO_ERROR);
    EXPECT_EQ(tsrtest::WaitChild(child), 22);
}

}  // namespace
