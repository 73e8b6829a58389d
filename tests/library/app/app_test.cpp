// The application object: named objects, facilities, country settings,
// resource and current modules, the message file; and the allocation
// functions.
#include <os2/doscalls.h>
#include <os2/tsrres.h>
#include <tessera/app.h>
#include <tessera/conditions.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Checks the application object and the allocation functions against the platform's own answers.
// The fixture gives each of its tests a fresh bApp, and two helpers ask the platform for the
// library's and the program's module handles, to compare with what the object reports. Some of the
// state, such as the message file, belongs to the process and outlives an application object, so
// tests that change it put it back. The sound and allocation tests need no object.
class bAppTest : public testing::Test {
protected:
    // Runs while app still exists, so a module chosen by a test is dropped before the fixture is
    // destroyed.
    void TearDown() override { app.SetCurrentModule(nullptr); }

    bApp app;
};

// Found through a function: the program may hold its own copies of library data.
HMODULE LibraryModule() {
    HMODULE module = 0;
    EXPECT_EQ(TsrQueryModuleFromAddress(reinterpret_cast<const void*>(&cmp_STRING), &module),
              NO_ERROR);
    return module;
}

// The process information block holds the module handle of the running executable.
HMODULE ProgramModule() {
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    EXPECT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    return pib->pib_hmte;
}

TEST_F(bAppTest, IsTheApplicationPointerUntilDestroyed) {
    EXPECT_EQ(AppPointer(), &app);
    EXPECT_EQ(GetResourceModule(), app.ResourceModule());
    {
        bApp second;
        EXPECT_EQ(AppPointer(), &second);
    }
    // Destroying the second object clears the pointer; it does not go back to app, which is still
    // alive.
    EXPECT_EQ(AppPointer(), nullptr);
    EXPECT_EQ(GetResourceModule(), nullptr);
}

TEST_F(bAppTest, DescribesTheRunningProcessInTheChain) {
    EXPECT_EQ(app.ProcessId(), static_cast<unsigned long>(getpid()));
    // Looking up the process id in the chain gives back the application object itself, not a
    // separate process entry.
    EXPECT_EQ(bProcess::chain.Find(app.ProcessId()), &app);
    ASSERT_NE(app.Country(), nullptr);
}

TEST_F(bAppTest, NamedObjectsArePutFoundAndRemoved) {
    int first = 1, second = 2;
    EXPECT_EQ(app.PutObject("first", &first), 1u);
    EXPECT_EQ(app.PutObject("second", &second), 1u);
    EXPECT_EQ(app.PutObject("empty", nullptr), 1u);
    char name[] = "first";  // found by text, not by address
    EXPECT_EQ(app.GetObject(name), &first);
    EXPECT_EQ(app.GetObject("second"), &second);
    EXPECT_EQ(app.GetObject("third"), nullptr);
    EXPECT_EQ(app.GetObject(nullptr), nullptr);

    EXPECT_EQ(app.RemoveObject("first"), &first);
    EXPECT_EQ(app.GetObject("first"), nullptr);
    EXPECT_EQ(app.RemoveObject("first"), nullptr);
    // A stored null and a missing name give the same answer here, so the result alone does not
    // show that the entry was removed; the next two checks do.
    EXPECT_EQ(app.RemoveObject("empty"), nullptr);
    EXPECT_EQ(app.PutObject("empty", &first), 1u);
    EXPECT_EQ(app.GetObject("empty"), &first);  // the null entry really went
    EXPECT_EQ(app.GetObject("second"), &second);
}

TEST_F(bAppTest, GetFacilityAnswersTheNewestWithTheId) {
    bFacility older(7, "older", "older.msg");
    bFacility other(8, "other", "other.msg");
    bFacility newer(7, "newer", "newer.msg");
    // Constructing a facility does not register it; it is found after AddFacility.
    EXPECT_EQ(app.GetFacility(7), nullptr);
    EXPECT_EQ(app.AddFacility(&older), 1u);
    EXPECT_EQ(app.AddFacility(&other), 1u);
    EXPECT_EQ(app.AddFacility(&newer), 1u);
    // Both older and newer carry id 7, and the one added last wins.
    EXPECT_EQ(app.GetFacility(7), &newer);
    EXPECT_EQ(app.GetFacility(8), &other);
    EXPECT_EQ(app.GetFacility(9), nullptr);
    // The facilities stay the caller's: the application object leaves them be.
}

TEST_F(bAppTest, SetCodePageRebuildsTheCountryOnlyOnSuccess) {
    bCountry* before = app.Country();
    // The refused code page must leave the existing country object in place, not a rebuilt equal
    // one.
    EXPECT_EQ(app.SetCodePage(12345), 0u);
    EXPECT_EQ(app.Country(), before);

    ULONG pages[8] = {};
    ULONG count = 0;
    // The first argument is the size of the array in bytes, not its number of entries. The first
    // page returned is the process's current one, so setting it should succeed.
    ASSERT_EQ(DosQueryCp(sizeof pages, pages, &count), NO_ERROR);
    ASSERT_GT(count, 0u);
    EXPECT_EQ(app.SetCodePage(pages[0]), 1u);
    ASSERT_NE(app.Country(), nullptr);
    // The old pointer is compared as an address and not followed, since the object behind it has
    // been replaced.
    EXPECT_NE(app.Country(), before);
}

TEST_F(bAppTest, CurrentModuleFallsBackToTheProgram) {
    bModule* program = app.GetCurrentModule();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->Handle(), ProgramModule());
    EXPECT_EQ(program->Owner(), bModule::program);

    bModule other(0);
    EXPECT_EQ(app.SetCurrentModule(&other), &other);
    EXPECT_EQ(app.GetCurrentModule(), &other);
    // Null clears the choice and is answered as null; the fallback shows up in GetCurrentModule,
    // which returns the same program object as before.
    EXPECT_EQ(app.SetCurrentModule(nullptr), nullptr);
    EXPECT_EQ(app.GetCurrentModule(), program);
}

TEST_F(bAppTest, SetResourceCurrentSwitchesToTheLibraryModule) {
    bModule* program = app.GetCurrentModule();
    bModule* resources = app.ResourceModule();
    EXPECT_EQ(resources->Handle(), LibraryModule());
    EXPECT_EQ(app.ResourceModule(), resources);  // made once

    // The answer is the module that was current before the call, which lets a caller restore it.
    // The second call therefore answers the resource module itself.
    EXPECT_EQ(app.SetResourceCurrent(), program);
    EXPECT_EQ(app.GetCurrentModule(), resources);
    EXPECT_EQ(app.SetResourceCurrent(), resources);
    app.SetCurrentModule(program);
    EXPECT_EQ(app.GetCurrentModule(), program);
}

TEST_F(bAppTest, CurrentMessageFileIsACopy) {
    EXPECT_STREQ(app.GetCurrentMsgFile(), "");
    char name[] = "first.msg";
    app.SetCurrentMsgFile(name);
    // Both names have nine characters, so with the closing zero the copy exactly fills the ten
    // bytes of the array.
    std::strcpy(name, "other.msg");
    EXPECT_STREQ(app.GetCurrentMsgFile(), "first.msg");
    // Null resets the name to an empty string, so readers get text and not a null pointer.
    app.SetCurrentMsgFile(nullptr);
    EXPECT_STREQ(app.GetCurrentMsgFile(), "");
}

// The process's load-time data: reached without an application object, and
// the same that every application object sees.
TEST(bAppProcessData, NeedNoApplicationObject) {
    EXPECT_NE(LibraryModuleHandle(), 0u);
    EXPECT_EQ(LibraryModuleHandle(), LibraryModule());
    bApp::SetCurrentMsgFile("process.msg");
    EXPECT_STREQ(bApp::GetCurrentMsgFile(), "process.msg");
    {
        bApp app;
        EXPECT_STREQ(app.GetCurrentMsgFile(), "process.msg");
        EXPECT_EQ(app.ResourceModule()->Handle(), LibraryModuleHandle());
    }
    // The name is shared by the whole process. Left set, it would break CurrentMessageFileIsACopy,
    // which expects an empty name at its start, if that test ran later.
    bApp::SetCurrentMsgFile(nullptr);
    EXPECT_STREQ(bApp::GetCurrentMsgFile(), "");
}

TEST(bAppSound, BeepAndAlarmNeedNoApplicationObject) {
    EXPECT_EQ(bApp::Beep(440, 1), 0u);
    // DosBeep accepts frequencies from 37 hertz upwards, so 10 is refused and the platform's error
    // code comes back unchanged.
    EXPECT_EQ(bApp::Beep(10, 1), static_cast<unsigned long>(ERROR_INVALID_FREQUENCY));
    EXPECT_EQ(bApp::Alarm(alarmWarning), 1u);
    EXPECT_EQ(bApp::Alarm(alarmError), 1u);
    EXPECT_EQ(bApp::Alarm(static_cast<AlarmType>(3)), 0u);
}

// ---- Allocation functions ------------------------------------------------------

TEST(Allocation, BlocksHoldUpTo65535Bytes) {
    struct Case {
        size_t size;
        bool made;
    };
    // The limit is the largest 16-bit number, 65535. A size of zero still yields a block, not
    // null.
    const Case cases[] = {{0, true}, {1, true}, {65535, true}, {65536, false}, {65537, false}};
    for (const Case& c : cases) {
        void* block = _cpp_malloc(c.size);
        EXPECT_EQ(block != nullptr, c.made) << c.size;
        if (block) std::memset(block, 0xAB, c.size);  // the whole size is there
        // Reached for the refused sizes too, so freeing null has to be harmless.
        _cpp_free(block);
    }
}

TEST(Allocation, CallocZeroesAndRefusesOverlongProducts) {
    auto* block = static_cast<unsigned char*>(_cpp_calloc(100, 7));
    ASSERT_NE(block, nullptr);
    for (int i = 0; i < 700; ++i) ASSERT_EQ(block[i], 0) << i;
    _cpp_free(block);
    EXPECT_EQ(_cpp_calloc(256, 256), nullptr);  // 65536 would be cut to 0
    // Cut to 16 bits, 65537 would become 1 and a far too small block would be handed out.
    EXPECT_EQ(_cpp_calloc(65537, 1), nullptr);
    // The product counts, not the single factors: 0 times 65537 is 0, which is allowed and gives a
    // block to be freed.
    void* none = _cpp_calloc(0, 65537);
    EXPECT_NE(none, nullptr);
    _cpp_free(none);
}

TEST(Allocation, StrdupCopiesText) {
    char* copy = _cpp_strdup("text");
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "text");
    _cpp_free(copy);
    EXPECT_EQ(_cpp_strdup(nullptr), nullptr);
    _cpp_free(nullptr);
}

}  // namespace
