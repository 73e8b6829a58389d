/*
 * Exercises the memory calls: reserving, committing, changing access, querying and freeing, each
 * checked by its return code and by what a later query reports. Pages owns a reserved object for
 * the length of a test, and QueryAt turns the in-out query into a value that can be compared. A
 * page goes from reserved to committed and back, and access can be changed while it is committed.
 * Memory that DosAllocMem did not give, such as heap or static data, can be queried but not
 * changed, while a thread the platform started may commit its own stack.
 */
#include <os2/os2.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sys/mman.h>
#include <thread>
#include <unistd.h>

namespace {

ULONG PageBytes() { return static_cast<ULONG>(sysconf(_SC_PAGESIZE)); }

// A memory object of the test's own, reserved for reading and writing.
class Pages {
public:
    // EXPECT is used because ASSERT returns from the function, which a constructor does not allow.
    // After a failed allocation the test therefore carries on, and its later checks fail too.
    explicit Pages(size_t count) : bytes_(count * PageBytes()) {
        PVOID base = nullptr;
        EXPECT_EQ(DosAllocMem(&base, static_cast<ULONG>(bytes_), PAG_READ | PAG_WRITE), NO_ERROR);
        base_ = static_cast<char*>(base);
    }
    ~Pages() { DosFreeMem(base_); }
    // The destructor frees base_, so a copy would free the same object twice.
    Pages(const Pages&) = delete;
    Pages& operator=(const Pages&) = delete;
    // Not checked against the size: At(count) is the address just past the object.
    char* At(size_t page) const { return base_ + page * PageBytes(); }
    ULONG Bytes() const { return static_cast<ULONG>(bytes_); }

private:
    size_t bytes_;
    char* base_;
};

struct Query {
    APIRET rc;
    ULONG bytes;
    ULONG flags;
};

// The byte count goes both ways: it enters as the length asked about and returns as the length of
// the run of like pages starting at the address. The code is stored in rc instead of being
// asserted, so callers can test for failure as well.
Query QueryAt(void* at, ULONG asked) {
    Query q{0, asked, 0};
    q.rc = DosQueryMem(at, &q.bytes, &q.flags);
    return q;
}

TEST(Memory, HeapPagesAreCommittedReadWrite) {
    std::unique_ptr<char[]> block(new char[100000]);
    // The block need not start on a page boundary, so 4096 bytes may touch two pages. With
    // 4096-byte pages the answer can be up to 8192.
    Query q = QueryAt(block.get(), 4096);
    ASSERT_EQ(q.rc, NO_ERROR);
    EXPECT_EQ(q.flags & (PAG_COMMIT | PAG_READ | PAG_WRITE),
              static_cast<ULONG>(PAG_COMMIT | PAG_READ | PAG_WRITE));
    EXPECT_EQ(q.flags & PAG_FREE, 0u);
    EXPECT_GT(q.bytes, 0u);
    EXPECT_LE(q.bytes, PageBytes() * 2);  // never more than asked, in whole pages
}

TEST(Memory, ThreadStackIsCommittedFromItsLowEnd) {
    Query q{};
    ULONG stackBytes = 0;
    // The query has to run inside the thread, while its stack surely exists. The results are
    // copied out and checked after the join.
    std::thread([&] {
        PTIB tib = nullptr;
        DosGetInfoBlocks(&tib, nullptr);
        stackBytes = static_cast<ULONG>(static_cast<char*>(tib->tib_pstacklimit) -
                                        static_cast<char*>(tib->tib_pstack));
        // tib_pstack is the lowest address and tib_pstacklimit the highest, so their difference is
        // the whole stack. The run may be shorter, but not longer.
        q = QueryAt(tib->tib_pstack, stackBytes);
    }).join();
    ASSERT_EQ(q.rc, NO_ERROR);
    EXPECT_EQ(q.flags, static_cast<ULONG>(PAG_COMMIT | PAG_READ | PAG_WRITE));
    EXPECT_GT(q.bytes, 0u);
    EXPECT_LE(q.bytes, stackBytes);
}

TEST(Memory, CommitAndDecommitChangeWhatARunReports) {
    Pages pages(4);
    Query reserved = QueryAt(pages.At(0), pages.Bytes());
    ASSERT_EQ(reserved.rc, NO_ERROR);
    EXPECT_EQ(reserved.flags, 0u);  // reserved, not committed
    EXPECT_EQ(reserved.bytes, pages.Bytes());

    // Committing the middle two pages splits the run.
    ASSERT_EQ(DosSetMem(pages.At(1), 2 * PageBytes(), PAG_COMMIT | PAG_DEFAULT), NO_ERROR);
    EXPECT_EQ(QueryAt(pages.At(0), pages.Bytes()).bytes, PageBytes());
    // Asks for four pages starting at page 1, which reaches beyond the object. The run still ends
    // after two, because page 3 is only reserved.
    Query committed = QueryAt(pages.At(1), pages.Bytes());
    EXPECT_EQ(committed.flags, static_cast<ULONG>(PAG_COMMIT | PAG_READ | PAG_WRITE));
    EXPECT_EQ(committed.bytes, 2 * PageBytes());
    // Writes the first and the last byte of the committed range, so both pages must really be
    // writable.
    pages.At(1)[0] = 'x';
    pages.At(2)[PageBytes() - 1] = 'y';

    // Decommitted pages lose their contents.
    ASSERT_EQ(DosSetMem(pages.At(1), 2 * PageBytes(), PAG_DECOMMIT), NO_ERROR);
    EXPECT_EQ(QueryAt(pages.At(1), PageBytes()).flags, 0u);
    ASSERT_EQ(DosSetMem(pages.At(1), PageBytes(), PAG_COMMIT | PAG_READ | PAG_WRITE), NO_ERROR);
    // This byte held 'x' before the decommit; committed again, it must read as zero.
    EXPECT_EQ(pages.At(1)[0], 0);
}

TEST(Memory, AttributesChangeOnlyOnCommittedPages) {
    Pages pages(2);
    ASSERT_EQ(DosSetMem(pages.At(0), PageBytes(), PAG_COMMIT | PAG_DEFAULT), NO_ERROR);
    // Without PAG_COMMIT or PAG_DECOMMIT the call just changes access. Page 0 is committed and
    // loses write access; page 1 is still reserved and gives ERROR_ACCESS_DENIED.
    ASSERT_EQ(DosSetMem(pages.At(0), PageBytes(), PAG_READ), NO_ERROR);
    EXPECT_EQ(QueryAt(pages.At(0), PageBytes()).flags, static_cast<ULONG>(PAG_COMMIT | PAG_READ));
    EXPECT_EQ(DosSetMem(pages.At(1), PageBytes(), PAG_READ),
              static_cast<APIRET>(ERROR_ACCESS_DENIED));
}

TEST(Memory, FreeAddressesAreReportedFree) {
    void* gone = nullptr;
    {
        Pages pages(1);
        // The address outlives the inner scope, whose end frees the object. Nothing is allocated
        // before the query, which could otherwise find the range in use again.
        gone = pages.At(0);
    }
    Query q = QueryAt(gone, PageBytes());
    ASSERT_EQ(q.rc, NO_ERROR);
    EXPECT_EQ(q.flags, static_cast<ULONG>(PAG_FREE));
    EXPECT_EQ(DosSetMem(gone, PageBytes(), PAG_COMMIT | PAG_DEFAULT),
              static_cast<APIRET>(ERROR_INVALID_ADDRESS));
}

TEST(Memory, AnObjectIsReservedWithTheAccessItWasGiven) {
    PVOID base = nullptr;
    // One byte over a page takes two whole pages: with 4096-byte pages, 4097 bytes become 8192.
    ASSERT_EQ(DosAllocMem(&base, PageBytes() + 1, PAG_COMMIT | PAG_READ), NO_ERROR);
    Query q = QueryAt(base, 4 * PageBytes());
    EXPECT_EQ(q.flags, static_cast<ULONG>(PAG_COMMIT | PAG_READ));
    EXPECT_GE(q.bytes, 2 * PageBytes());  // a neighbour of the same access may follow
    // Whole pages: the second holds the byte past the first.
    EXPECT_EQ(DosSetMem(static_cast<char*>(base) + PageBytes(), PageBytes(), PAG_READ), NO_ERROR);
    // The third page lies outside the object, so even a single byte there is refused.
    EXPECT_EQ(DosSetMem(static_cast<char*>(base) + 2 * PageBytes(), 1, PAG_READ),
              static_cast<APIRET>(ERROR_INVALID_ADDRESS));
    ASSERT_EQ(DosSetMem(base, PageBytes(), PAG_DECOMMIT), NO_ERROR);
    // PAG_DEFAULT restores the access given at allocation, here read alone. In the tests above it
    // gave read and write, because Pages reserves with both.
    ASSERT_EQ(DosSetMem(base, PageBytes(), PAG_COMMIT | PAG_DEFAULT), NO_ERROR);
    EXPECT_EQ(QueryAt(base, PageBytes()).flags, static_cast<ULONG>(PAG_COMMIT | PAG_READ));
    EXPECT_EQ(DosFreeMem(base), NO_ERROR);
    EXPECT_EQ(QueryAt(base, PageBytes()).flags, static_cast<ULONG>(PAG_FREE));
    EXPECT_EQ(DosFreeMem(base), static_cast<APIRET>(ERROR_INVALID_ADDRESS));
}

// Any mapped page the platform did not give: the caller's own stack, its
// heap and its static data, the pages past an object.
TEST(Memory, AttributesOfOtherMemoryAreNotChanged) {
    static char data[8192];
    std::unique_ptr<char[]> heap(new char[100000]);
    char local[64] = {};
    Pages pages(1);
    Pages after(1);
    // The last case starts at a valid page but runs one page past its object. A range must lie
    // inside one object as a whole, and a good start is not enough.
    struct Case {
        void* at;
        ULONG bytes;
    } cases[] = {{local, sizeof local},
                 {data, sizeof data},
                 {heap.get(), 4096},
                 {pages.At(0), 2 * PageBytes()}};
    // Four ranges with three kinds of change make twelve calls, all to be refused with the same
    // code.
    for (const Case& c : cases)
        for (ULONG flag : {ULONG{PAG_READ}, ULONG{PAG_DECOMMIT}, ULONG{PAG_COMMIT | PAG_DEFAULT}})
            EXPECT_EQ(DosSetMem(c.at, c.bytes, flag), static_cast<APIRET>(ERROR_INVALID_ADDRESS))
                << c.at << " " << flag;
    local[0] = data[0] = heap[0] = 'x';  // all still writable
    EXPECT_EQ(local[0] + data[0] + heap[0], 3 * 'x');
    EXPECT_EQ(DosFreeMem(heap.get()), static_cast<APIRET>(ERROR_INVALID_ADDRESS));
    // An object is freed by its base address alone. One byte further in is refused, and the object
    // remains for its destructor to free.
    EXPECT_EQ(DosFreeMem(pages.At(0) + 1), static_cast<APIRET>(ERROR_INVALID_ADDRESS));
}

// A thread the platform started may commit its stack (the class library's
// committed stacks).
void APIENTRY CommitOwnStack(PVOID result) {
    PTIB tib = nullptr;
    DosGetInfoBlocks(&tib, nullptr);
    ULONG bytes = PageBytes();
    ULONG flags = 0;
    // The limit is the address just past the stack, so the highest page starts one page below it.
    char* top = static_cast<char*>(tib->tib_pstacklimit) - PageBytes();
    *static_cast<APIRET*>(result) = DosQueryMem(top, &bytes, &flags) == NO_ERROR
                                        ? DosSetMem(top, bytes, PAG_COMMIT | PAG_DEFAULT)
                                        : ERROR_INVALID_FUNCTION;
}

TEST(Memory, AThreadThePlatformStartedCommitsItsStack) {
    // Starts as an error, so a thread that never stores its result fails the test.
    APIRET result = ERROR_INVALID_FUNCTION;
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(&tid, CommitOwnStack, &result, 0, 65536), NO_ERROR);
    // The thread writes into this frame, so the wait must come before result is read and before
    // the function returns.
    ASSERT_EQ(DosWaitThread(&tid, DCWW_WAIT), NO_ERROR);
    EXPECT_EQ(result, NO_ERROR);
}

TEST(Memory, BadArgumentsAreRefused) {
    Pages pages(1);
    ULONG bytes = PageBytes(), flags = 0, none = 0;
    EXPECT_EQ(DosQueryMem(nullptr, &bytes, &flags), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQueryMem(pages.At(0), nullptr, &flags),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQueryMem(pages.At(0), &bytes, nullptr),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosQueryMem(pages.At(0), &none, &flags),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    // All rows use an address that is valid, so the refusal can come from the size or the flags
    // alone.
    struct Case {
        ULONG bytes;
        ULONG flag;
    } cases[] = {
        {0, PAG_COMMIT | PAG_DEFAULT},                   // nothing to set
        {PageBytes(), PAG_COMMIT | PAG_DECOMMIT},        // both ways at once
        {PageBytes(), PAG_COMMIT},                       // no access given
        {PageBytes(), PAG_DECOMMIT | PAG_READ},          // access for decommitted pages
        {PageBytes(), PAG_GUARD | PAG_READ},             // guard pages are not kept
        {PageBytes(), PAG_COMMIT | PAG_DEFAULT | 0x80},  // unknown bit
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosSetMem(pages.At(0), c.bytes, c.flag),
                  static_cast<APIRET>(ERROR_INVALID_PARAMETER))
            << c.flag;
    EXPECT_EQ(DosSetMem(nullptr, PageBytes(), PAG_COMMIT | PAG_DEFAULT),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    PVOID base = nullptr;
    // A new object needs a real access flag: commit alone is too little, and PAG_DEFAULT is
    // refused because there is no earlier access to refer to.
    for (ULONG flag : {ULONG{PAG_COMMIT}, ULONG{PAG_READ | PAG_DEFAULT}, ULONG{PAG_READ | 0x80}})
        EXPECT_EQ(DosAllocMem(&base, PageBytes(), flag),
                  static_cast<APIRET>(ERROR_INVALID_PARAMETER))
            << flag;
    EXPECT_EQ(DosAllocMem(&base, 0, PAG_READ), static_cast<APIRET>(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(DosAllocMem(nullptr, PageBytes(), PAG_READ),
              static_cast<APIRET>(ERROR_INVALID_PARAMETER));
}

}  // namespace
