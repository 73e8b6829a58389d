// Modules: loading and freeing a test module with its own resources, finding
// loaded modules and the program, and refusing bad names and handles.
#include <os2/doscalls.h>
#include <os2/tsrres.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "stringbundle.h"

namespace {

using dostest::ModuleString;

// The path comes from the build. It is compared whole with the name the platform reports, so it
// must be spelled the same way.
const char kModule[] = TSRTEST_RESMODULE;

// Returns an empty string if the link cannot be read. The length is passed on because readlink
// does not terminate the path.
std::string ProgramPath() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<size_t>(n)) : std::string();
}

TEST(Modules, LoadedModuleBringsItsResources) {
    // Starts non-empty, so the check below shows that a successful load clears it.
    char fail[20] = "x";
    HMODULE module = 0;
    ASSERT_EQ(DosLoadModule(tsr::Psz(fail), sizeof fail, tsr::Psz(kModule), &module), NO_ERROR);
    EXPECT_STREQ(fail, "");
    EXPECT_NE(module, 0u);
    EXPECT_EQ(ModuleString(module, 1, 1), "module string one");
    PVOID data = nullptr;
    ASSERT_EQ(DosGetResource(module, RT_RCDATA, 7, &data), NO_ERROR);
    // The data holds a zero byte, so both sides are built with an explicit length of 5; a plain
    // string comparison would stop after four.
    EXPECT_EQ(std::string(static_cast<const char*>(data), 5), std::string("mod\x07\x00", 5));
    EXPECT_EQ(DosFreeResource(data), NO_ERROR);
    // The program does not see the module's resources, nor the module the program's.
    EXPECT_EQ(DosGetResource(0, RT_RCDATA, 7, &data), ERROR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(DosGetResource(module, RT_RCDATA, 5, &data), ERROR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(DosFreeModule(module), NO_ERROR);
}

TEST(Modules, LoadsAreCountedAndTheLastFreeEndsTheHandle) {
    HMODULE first = 0, second = 0, queried = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, tsr::Psz(kModule), &first), NO_ERROR);
    ASSERT_EQ(DosLoadModule(nullptr, 0, tsr::Psz(kModule), &second), NO_ERROR);
    EXPECT_EQ(first, second);
    // A lookup does not count as a load: two loads and this query are still matched by two frees.
    ASSERT_EQ(DosQueryModuleHandle(tsr::Psz(kModule), &queried), NO_ERROR);
    EXPECT_EQ(queried, first);
    char name[PATH_MAX];
    ASSERT_EQ(DosQueryModuleName(first, sizeof name, name), NO_ERROR);
    EXPECT_EQ(std::string(name), kModule);

    EXPECT_EQ(DosFreeModule(first), NO_ERROR);
    // One of the two loads is still held, so the resources must remain readable.
    EXPECT_EQ(ModuleString(first, 1, 1), "module string one");
    EXPECT_EQ(DosFreeModule(first), NO_ERROR);
    // Unloaded: the handle is stale and the module is no longer found.
    EXPECT_EQ(DosFreeModule(first), ERROR_INVALID_HANDLE);
    PVOID data = nullptr;
    EXPECT_EQ(DosGetResource(first, RT_STRING, 1, &data), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryModuleName(first, sizeof name, name), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosQueryModuleHandle(tsr::Psz(kModule), &queried), ERROR_MOD_NOT_FOUND);
    // It held the valid handle until now, so a failed lookup must clear it.
    EXPECT_EQ(queried, 0u);

    // Loaded again, it registers its resources again under a new handle.
    HMODULE again = 0;
    ASSERT_EQ(DosLoadModule(nullptr, 0, tsr::Psz(kModule), &again), NO_ERROR);
    // A fresh value keeps the stale handle from reaching the module loaded again.
    EXPECT_NE(again, first);
    EXPECT_EQ(ModuleString(again, 1, 1), "module string one");
    EXPECT_EQ(DosFreeModule(again), NO_ERROR);
}

// Four threads make 100 rounds each, so the count of loads keeps rising and falling and may reach
// zero between rounds. While a thread holds its own load, the module must stay usable whatever the
// others free.
TEST(Modules, ConcurrentLoadsAndFreesKeepEveryHolderServed) {
    // Workers only count failures, and the sum is checked after the joins.
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&failures] {
            for (int i = 0; i < 100; ++i) {
                HMODULE module = 0;
                if (DosLoadModule(nullptr, 0, tsr::Psz(kModule), &module) != NO_ERROR) {
                    ++failures;
                    // Without a handle there is nothing to read or to free.
                    continue;
                }
                if (ModuleString(module, 1, 1) != "module string one") ++failures;
                if (DosFreeModule(module) != NO_ERROR) ++failures;
            }
        });
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    HMODULE module = 0;
    // Every successful load was freed, so the module must be gone.
    EXPECT_EQ(DosQueryModuleHandle(tsr::Psz(kModule), &module), ERROR_MOD_NOT_FOUND);
}

TEST(Modules, FailedLoadsNameTheCulpritWithinTheBuffer) {
    // This file exists but is no module, which gives a different code from a missing file.
    std::string notModule = std::string(TSRTEST_RESDIR) + "/sample.bin";
    struct Case {
        std::string name;
        APIRET rc;
    };
    for (const Case& c : {Case{"/nonexistent/folder/missing.so", ERROR_FILE_NOT_FOUND},
                          Case{"tsr_no_such_module", ERROR_FILE_NOT_FOUND},
                          Case{notModule, ERROR_BAD_EXE_FORMAT}}) {
        // The call is told 20 bytes, one fewer than there are. The name is cut to 19 characters
        // and a terminator: the first case leaves "/nonexistent/folder", while the 18 characters
        // of the second fit whole.
        char fail[21];
        memset(fail, '#', sizeof fail);
        // Any value but 0 would do; a failed load must overwrite it.
        HMODULE module = 7;
        EXPECT_EQ(DosLoadModule(tsr::Psz(fail), 20, tsr::Psz(c.name.c_str()), &module), c.rc)
            << c.name;
        EXPECT_EQ(module, 0u);
        EXPECT_EQ(std::string(fail), c.name.substr(0, 19)) << c.name;
        EXPECT_EQ(fail[20], '#');  // nothing written past the buffer
    }
}

TEST(Modules, ProgramIsAModuleThatIsNeverFreed) {
    PIB* pib = nullptr;
    TIB* tib = nullptr;
    ASSERT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    std::string path = ProgramPath();
    HMODULE module = 0;
    ASSERT_EQ(DosQueryModuleHandle(tsr::Psz(path.c_str()), &module), NO_ERROR);
    EXPECT_EQ(module, pib->pib_hmte);
    // The program is found by its full path and by its file name alone, and loading it gives the
    // same handle as well.
    std::string base = path.substr(path.rfind('/') + 1);
    ASSERT_EQ(DosQueryModuleHandle(tsr::Psz(base.c_str()), &module), NO_ERROR);
    EXPECT_EQ(module, pib->pib_hmte);
    ASSERT_EQ(DosLoadModule(nullptr, 0, tsr::Psz(path.c_str()), &module), NO_ERROR);
    EXPECT_EQ(module, pib->pib_hmte);
    char name[PATH_MAX];
    // For a name query, handle 0 stands for the program just as its real handle does.
    for (HMODULE program : {HMODULE{0}, pib->pib_hmte}) {
        ASSERT_EQ(DosQueryModuleName(program, sizeof name, name), NO_ERROR);
        EXPECT_EQ(std::string(name), path);
    }
    // Refused even though the load above succeeded, so loads of the program need no matching free.
    EXPECT_EQ(DosFreeModule(pib->pib_hmte), ERROR_INVALID_HANDLE);
    // A buffer as long as the path has no room for the terminator.
    EXPECT_EQ(DosQueryModuleName(0, static_cast<ULONG>(path.size()), name), ERROR_BAD_LENGTH);
}

TEST(Modules, ModulesLoadedAtStartAreFoundNotFreed) {
    HMODULE byName = 0, byAddress = 0;
    ASSERT_EQ(DosQueryModuleHandle(tsr::Psz("libtessera_os2.so.0"), &byName), NO_ERROR);
    // Any address inside a module identifies it; here it is that of a function the library
    // exports.
    ASSERT_EQ(TsrQueryModuleFromAddress(reinterpret_cast<const void*>(&DosLoadModule), &byAddress),
              NO_ERROR);
    EXPECT_EQ(byName, byAddress);
    EXPECT_EQ(DosFreeModule(byName), ERROR_INVALID_HANDLE);
    // The refused free must leave the module findable under the same handle.
    EXPECT_EQ(DosQueryModuleHandle(tsr::Psz("libtessera_os2.so.0"), &byName), NO_ERROR);
    EXPECT_EQ(byName, byAddress);
}

TEST(Modules, BadNamesAndHandlesAreRefused) {
    HMODULE module = 9;
    EXPECT_EQ(DosQueryModuleHandle(tsr::Psz("libtsr_not_loaded.so"), &module), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(module, 0u);
    EXPECT_EQ(DosQueryModuleHandle(nullptr, &module), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryModuleHandle(tsr::Psz("x"), nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosQueryModuleHandle(tsr::Psz(""), &module), ERROR_INVALID_NAME);
    EXPECT_EQ(DosLoadModule(nullptr, 0, nullptr, &module), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosLoadModule(nullptr, 0, tsr::Psz(kModule), nullptr), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosLoadModule(nullptr, 0, tsr::Psz(""), &module), ERROR_INVALID_NAME);
    char name[16];
    // None of these values came from a load or a query, so both calls must refuse them instead of
    // using them as addresses or indexes.
    for (HMODULE forged : {0x12345u, 0x7FFFFFFFu, 0x80000001u, 2u}) {
        EXPECT_EQ(DosFreeModule(forged), ERROR_INVALID_HANDLE) << forged;
        EXPECT_EQ(DosQueryModuleName(forged, sizeof name, name), ERROR_INVALID_HANDLE) << forged;
    }
    // Handle 0 names the program in a query but cannot be freed.
    EXPECT_EQ(DosFreeModule(0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(TsrQueryModuleFromAddress(nullptr, &module), ERROR_INVALID_ADDRESS);
    EXPECT_EQ(TsrQueryModuleFromAddress(&module, nullptr), ERROR_INVALID_PARAMETER);
}

}  // namespace
