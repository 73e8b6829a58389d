// Window classes and window words.
#include <os2/tsrstr.h>

#include <cstring>
#include <string>

#include "recorder.h"

using pmtest::Recorder;
using pmtest::WindowTest;

namespace {

using WindowClass = WindowTest;

// Checks how window classes are registered, queried, replaced and refused, and how the words kept
// with a window are read and written. A test registers or looks up a class through hab_, makes a
// window from it by name or by atom, and reads LastCode right after a refused call. This procedure
// hands everything to the default one. It differs from Recorder::Proc, so a queried class shows
// which of two registrations is in force.
MRESULT EXPENTRY OtherProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

TEST_F(WindowClass, RegisteredClassesAreQueriedAndMayBeReplaced) {
    // The size of 5 is deliberately not a multiple of four: it takes two 4-byte words, so the
    // query reports 8.
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestQueried"), OtherProc, CS_SIZEREDRAW, 5));
    CLASSINFO info{};
    ASSERT_TRUE(WinQueryClassInfo(hab_, tsr::Psz("TestQueried"), &info));
    EXPECT_EQ(info.flClassStyle, CS_SIZEREDRAW);
    EXPECT_EQ(info.pfnWindowProc, OtherProc);
    EXPECT_EQ(info.cbWindowData, 8u) << "rounded up to whole words";
    // A second registration under the same name succeeds and takes the place of the first,
    // procedure and data size alike. Its 4 bytes are already a whole word and stay 4.
    ASSERT_TRUE(WinRegisterClass(hab_, tsr::Psz("TestQueried"), Recorder::Proc, CS_MOVENOTIFY, 4));
    ASSERT_TRUE(WinQueryClassInfo(hab_, tsr::Psz("TestQueried"), &info));
    EXPECT_EQ(info.pfnWindowProc, Recorder::Proc);
    EXPECT_EQ(info.cbWindowData, 4u);
    EXPECT_FALSE(WinQueryClassInfo(hab_, tsr::Psz("testqueried"), &info))
        << "names are case-sensitive";
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_CLASS});
}

TEST_F(WindowClass, NamesOfUpToNineteenCharactersAreAccepted) {
    // MAXCLASSNAMEL counts the characters without the terminating zero, so this name is the
    // longest that fits and the next is one too many.
    const std::string longest(MAXCLASSNAMEL, 'n');
    const std::string tooLong(MAXCLASSNAMEL + 1, 'n');
    EXPECT_TRUE(WinRegisterClass(hab_, tsr::Psz(longest.c_str()), OtherProc, 0, 0));
    EXPECT_FALSE(WinRegisterClass(hab_, tsr::Psz(tooLong.c_str()), OtherProc, 0, 0));
    EXPECT_EQ(LastCode(), ULONG{PMERR_NAME_TOO_LONG});
    CLASSINFO info;
    // The length is judged before the name is looked up. No such class exists, yet the error is
    // the one for a long name and not PMERR_INVALID_CLASS; creating a window behaves the same way.
    EXPECT_FALSE(WinQueryClassInfo(hab_, tsr::Psz(tooLong.c_str()), &info));
    EXPECT_EQ(LastCode(), ULONG{PMERR_NAME_TOO_LONG});
    EXPECT_EQ(WinCreateWindow(HWND_OBJECT, tsr::Psz(tooLong.c_str()), tsr::Psz(""), 0, 0, 0, 0, 0,
                              0, HWND_TOP, 0, nullptr, nullptr),
              0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_NAME_TOO_LONG});
}

TEST_F(WindowClass, BadRegistrationsAreRefused) {
    // Each row spoils one argument and keeps the others valid, so the expected error can come from
    // that argument alone.
    struct Case {
        const char* what;
        HAB hab;
        PCSZ name;
        PFNWP proc;
        ULONG cb;
        ULONG error;
    } cases[] = {
        {"another anchor block", hab_ + 1, tsr::Psz("TestBad"), OtherProc, 0, PMERR_INVALID_HAB},
        {"no anchor block", 0, tsr::Psz("TestBad"), OtherProc, 0, PMERR_INVALID_HAB},
        {"no name", hab_, nullptr, OtherProc, 0, PMERR_INVALID_PARAMETERS},
        {"empty name", hab_, tsr::Psz(""), OtherProc, 0, PMERR_INVALID_PARAMETERS},
        {"no procedure", hab_, tsr::Psz("TestBad"), nullptr, 0, PMERR_INVALID_PARAMETERS},
        {"huge window data", hab_, tsr::Psz("TestBad"), OtherProc, 0x80000000u,
         PMERR_PARAMETER_OUT_OF_RANGE},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(WinRegisterClass(c.hab, c.name, c.proc, 0, c.cb)) << c.what;
        EXPECT_EQ(LastCode(), c.error) << c.what;
    }
    // The rows that name TestBad must not have left a class behind, so the lookup still finds
    // none.
    CLASSINFO info;
    EXPECT_FALSE(WinQueryClassInfo(hab_, tsr::Psz("TestBad"), &info));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_CLASS});
    // The class named here is a registered one, which leaves the null result pointer as the reason
    // for the refusal.
    EXPECT_FALSE(WinQueryClassInfo(hab_, tsr::Psz(pmtest::kRecorderClass), nullptr));
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
}

TEST_F(WindowClass, AnUnregisteredClassMakesNoWindow) {
    EXPECT_EQ(WinCreateWindow(HWND_OBJECT, tsr::Psz("TestNeverRegistered"), tsr::Psz(""), 0, 0, 0,
                              0, 0, 0, HWND_TOP, 0, nullptr, nullptr),
              0u);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_CLASS});
    EXPECT_EQ(WinQueryWindow(HWND_OBJECT, QW_TOP), 0u) << "nothing was linked";
}

TEST_F(WindowClass, AtomsAreNamedByTheirNumber) {
    // The atom travels in the name parameter as a number, not as the address of a string. The same
    // value must be given again to make a window of the class.
    ASSERT_TRUE(WinRegisterClass(hab_, WC_ATOM(127), Recorder::Proc, 0, 4));
    HWND hwnd = WinCreateWindow(HWND_OBJECT, WC_ATOM(127), tsr::Psz(""), 0, 0, 0, 0, 0, 0, HWND_TOP,
                                0, nullptr, nullptr);
    ASSERT_NE(hwnd, 0u);
    char name[MAXCLASSNAMEL + 1];
    // The returned length leaves out the terminating zero: "#127" gives 4.
    EXPECT_EQ(WinQueryClassName(hwnd, sizeof name, tsr::Psz(name)), 4);
    EXPECT_STREQ(name, "#127");
    CLASSINFO info;
    EXPECT_TRUE(WinQueryClassInfo(hab_, tsr::Psz("#127"), &info))
        << "the atom and its text name one class";
    HWND named = Make(HWND_OBJECT);
    // A buffer of 5 holds four characters and the zero, so a longer name is cut to "Test" and the
    // copied length, 4, is returned.
    EXPECT_EQ(WinQueryClassName(named, 5, tsr::Psz(name)), 4);
    EXPECT_STREQ(name, "Test");
    // A negative size and a missing buffer both return 0, and the error tells them apart.
    EXPECT_EQ(WinQueryClassName(named, -5, tsr::Psz(name)), 0);
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    EXPECT_EQ(WinQueryClassName(named, 0, nullptr), 0);
    EXPECT_EQ(LastCode(), ULONG{PMERR_INVALID_PARAMETERS});
    WinDestroyWindow(hwnd);
    WinDestroyWindow(named);
}

// ---- Window words -------------------------------------------------------------

using WindowWords = WindowTest;

TEST_F(WindowWords, PointerWordsKeepAWholeAddress) {
    HWND hwnd = Make(HWND_OBJECT);
    static int target;
    void* address = &target;
    ASSERT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, address));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), address);
    ASSERT_TRUE(WinSetWindowPtr(hwnd, 8, address));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, 8), address);
    // Index 4 lies between the two pointers just stored. If a pointer wider than four bytes ran
    // over into the next index, part of it would show up here.
    EXPECT_EQ(WinQueryWindowPtr(hwnd, 4), nullptr) << "the slots are apart";
    // A ULONG word is the low 32 bits of its slot.
    ASSERT_TRUE(WinSetWindowULong(hwnd, 4, 0xDEADBEEFu));
    EXPECT_EQ(WinQueryWindowULong(hwnd, 4), 0xDEADBEEFu);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, 4), reinterpret_cast<PVOID>(uintptr_t{0xDEADBEEFu}));
    // USHORT words are the halves of a ULONG word.
    ASSERT_TRUE(WinSetWindowUShort(hwnd, 4, 0x1234));
    ASSERT_TRUE(WinSetWindowUShort(hwnd, 6, 0xABCD));
    // Index 4 is the low half and index 6 the high half: 0x1234 and 0xABCD make 0xABCD1234.
    EXPECT_EQ(WinQueryWindowULong(hwnd, 4), 0xABCD1234u);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, 6), 0xABCDu);
    // The third argument gives the new bits and the fourth the mask of those to change. The low
    // byte 0x34 becomes 0xF0 and the rest stays, giving 0xABCD12F0.
    ASSERT_TRUE(WinSetWindowBits(hwnd, 4, 0x00F0, 0x00FF));
    EXPECT_EQ(WinQueryWindowULong(hwnd, 4), 0xABCD12F0u);
    WinDestroyWindow(hwnd);
}

TEST_F(WindowWords, IndexesOutsideTheWindowDataAreRefused) {
    HWND hwnd = Make(HWND_OBJECT);  // 12 bytes
    // The calls run while the array is being filled; the loop afterwards merely reports them. With
    // 12 bytes the valid ULONG indexes are 0, 4 and 8, so 12 is the first past the end.
    struct Case {
        const char* what;
        bool refused;
    } cases[] = {
        {"ULONG past the end", WinSetWindowULong(hwnd, 12, 1) == FALSE},
        {"ULONG not on a word", WinSetWindowULong(hwnd, 2, 1) == FALSE},
        {"ULONG query past the end", WinQueryWindowULong(hwnd, 12) == 0},
        {"pointer past the end", WinQueryWindowPtr(hwnd, 12) == nullptr},
        {"pointer not on a word", WinSetWindowPtr(hwnd, 6, &hwnd) == FALSE},
        {"USHORT past the end", WinSetWindowUShort(hwnd, 12, 1) == FALSE},
        {"USHORT odd", WinSetWindowUShort(hwnd, 1, 1) == FALSE},
        {"unknown negative index", WinQueryWindowULong(hwnd, -9) == 0},
        {"bits of an unknown index", WinSetWindowBits(hwnd, -9, 1, 1) == FALSE},
    };
    for (const Case& c : cases) EXPECT_TRUE(c.refused) << c.what;
    // This is the error left when the whole table had run, so it does not speak for each row.
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    EXPECT_FALSE(WinSetWindowULong(hwnd, -100, 1));
    EXPECT_EQ(LastCode(), ULONG{PMERR_PARAMETER_OUT_OF_RANGE});
    WinDestroyWindow(hwnd);
}

TEST_F(WindowWords, TheWindowsOwnValues) {
    HWND hwnd = Make(HWND_OBJECT, 5, 0x0101);
    EXPECT_EQ(WinQueryWindowUShort(hwnd, QWS_ID), 5u);
    // The id is changed through its word, and the search by id must then find the window under 9.
    ASSERT_TRUE(WinSetWindowUShort(hwnd, QWS_ID, 9));
    EXPECT_EQ(WinWindowFromID(HWND_OBJECT, 9), hwnd);
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), 0x0101u);
    // Mask 0x0011 clears bits 0 and 4 of 0x0101, then 0x0010 is put in, giving 0x0110.
    ASSERT_TRUE(WinSetWindowBits(hwnd, QWL_STYLE, 0x0010, 0x0011));
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_STYLE), 0x0110u);
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWP_PFNWP), reinterpret_cast<PVOID>(Recorder::Proc));
    EXPECT_EQ(WinQueryWindowULong(hwnd, QWL_HMQ), hmq_);
    EXPECT_TRUE(Taken().empty()) << "setting words sends nothing";
    WinDestroyWindow(hwnd);
}

TEST_F(WindowWords, ANewWindowStartsWithClearWords) {
    // The new window may reuse the record of the destroyed one.
    for (int round = 0; round < 3; ++round) {
        HWND hwnd = Make(HWND_OBJECT);
        EXPECT_EQ(WinQueryWindowPtr(hwnd, 0), nullptr);
        EXPECT_EQ(WinQueryWindowULong(hwnd, 8), 0u);
        EXPECT_EQ(WinQueryWindowTextLength(hwnd), 0);
        // Dirties what the next round checks: both words and the text. The address of round is
        // just a value that is not null and is not read through.
        WinSetWindowPtr(hwnd, 0, &round);
        WinSetWindowULong(hwnd, 8, 77);
        WinSetWindowText(hwnd, tsr::Psz("left behind"));
        WinDestroyWindow(hwnd);
    }
}

}  // namespace
