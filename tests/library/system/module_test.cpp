// Module objects: the program, modules found loaded, modules loaded and
// unloaded by the object, and names that cannot be loaded.
#include <os2/doscalls.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>

#include <gtest/gtest.h>

namespace {

HMODULE ProgramModule() {
    PTIB tib = nullptr;
    PPIB pib = nullptr;
    EXPECT_EQ(DosGetInfoBlocks(&tib, &pib), NO_ERROR);
    return pib->pib_hmte;
}

// A library of the C runtime that the test program does not load itself.
constexpr const char* kUnloaded = "libanl.so.1";

TEST(bModule, TheProgramIsNeverUnloaded) {
    bModule byName(static_cast<const char*>(nullptr));
    bModule byZero(0);
    bModule byHandle(static_cast<unsigned long>(ProgramModule()));
    for (const bModule* m : {&byName, &byZero, &byHandle}) {
        EXPECT_EQ(m->Handle(), ProgramModule());
        EXPECT_EQ(m->Owner(), bModule::program);
    }
}

TEST(bModule, ALoadedModuleIsFoundNotLoaded) {
    bModule math("libm.so.6");
    EXPECT_NE(math.Handle(), 0u);
    EXPECT_EQ(math.Owner(), bModule::alreadyLoaded);
}

TEST(bModule, AModuleLoadedByTheObjectIsUnloadedWithIt) {
    HMODULE found = 0;
    ASSERT_NE(DosQueryModuleHandle(tsr::Psz(kUnloaded), &found), NO_ERROR);
    {
        bModule loaded(kUnloaded);
        EXPECT_NE(loaded.Handle(), 0u);
        EXPECT_EQ(loaded.Owner(), bModule::loaded);
        // Asking by name now answers the same module, without loading it again.
        bModule again(kUnloaded);
        EXPECT_EQ(again.Handle(), loaded.Handle());
        EXPECT_EQ(again.Owner(), bModule::alreadyLoaded);
    }
    EXPECT_NE(DosQueryModuleHandle(tsr::Psz(kUnloaded), &found), NO_ERROR);
}

TEST(bModule, AModuleThatCannotBeLoadedHasHandleZero) {
    bModule missing("tessera-no-such-module");
    EXPECT_EQ(missing.Handle(), 0u);
    EXPECT_EQ(missing.Owner(), bModule::loaded);  // nothing to free
}

}  // namespace
