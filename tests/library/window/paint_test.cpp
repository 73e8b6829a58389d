// Painting a window object through the class library: the paint bracket
// with its temporary presentation space, an attached presentation space,
// and painting through the window's presentation space clipped to what was
// invalid.
#include <os2/pmgpi.h>
#include <os2/tsrdisplay.h>

#include "winsupport.h"

using namespace wintest;

namespace {

constexpr ULONG kRed = 0xFF0000;
constexpr ULONG kWhite = 0xFFFFFF;

// A window whose Paint fills all of it with red through its presentation
// space, noting the space and paint handle it saw.
class FillingWindow : public wWindow {
public:
    FillingWindow() : wWindow(1) {}

    void Paint() override {
        ++paints;
        seenSpace = presSpace;
        seenHandle = GetPaintHandle();
        seenTemporary = presSpace && presSpace->IsTemporary();
        if (presSpace) presSpace->Erase(wRectl(0, 0, 100, 50), wColor(CLR_RED));
    }
    void Attach(wPresSpace* ps) { presSpace = ps; }
    wPresSpace* Attached() const { return presSpace; }

    int paints = 0;
    wPresSpace* seenSpace = nullptr;
    unsigned long seenHandle = 0;
    bool seenTemporary = false;
};

class PaintTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        window = new FillingWindow;
        hwnd = Make(*window);
        ASSERT_NE(hwnd, 0u);
        HPS hps = WinGetPS(hwnd);
        RECTL all{0, 0, 100, 50};
        WinFillRect(hps, &all, CLR_WHITE);
        WinReleasePS(hps);
        WinValidateRect(hwnd, nullptr, TRUE);
    }
    void TearDown() override {
        delete window;
        WindowTest::TearDown();
    }

    // Invalidates area and paints at once.
    void PaintArea(RECTL area) {
        ASSERT_TRUE(WinInvalidateRect(hwnd, &area, FALSE));
        ASSERT_TRUE(WinUpdateWindow(hwnd));
    }

    // The first pel of the window that is not red inside the areas and
    // white outside them, as text; "" when there is none.
    static std::string Painted(std::vector<RECTL> areas) {
        for (LONG y = 0; y < 50; ++y)
            for (LONG x = 0; x < 100; ++x) {
                bool in = false;
                for (const RECTL& a : areas)
                    in = in || (x >= a.xLeft && x < a.xRight && y >= a.yBottom && y < a.yTop);
                ULONG rgb = 0;
                TsrQueryPel(10 + x, 20 + y, &rgb);
                if (rgb != (in ? kRed : kWhite))
                    return "pel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
        return "";
    }

    FillingWindow* window = nullptr;
    HWND hwnd = 0;
};

TEST_F(PaintTest, BracketPaintsThroughATemporarySpaceClippedToTheUpdate) {
    PaintArea({5, 6, 25, 16});
    ASSERT_EQ(window->paints, 1);
    ASSERT_NE(window->seenSpace, nullptr);
    EXPECT_TRUE(window->seenTemporary);
    EXPECT_NE(window->seenHandle, 0u);
    EXPECT_EQ(window->GetUpdateRectangle(), wRectl(5, 6, 25, 16));
    EXPECT_EQ(Painted({{5, 6, 25, 16}}), "");
    EXPECT_EQ(window->Attached(), nullptr);
    EXPECT_EQ(window->GetPaintHandle(), 0u);
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
}

TEST_F(PaintTest, AttachedSpaceStaysAfterThePaint) {
    auto* ps = new wPresSpace(window, wPelUnits, 1);
    window->Attach(ps);
    PaintArea({30, 10, 60, 40});
    ASSERT_EQ(window->paints, 1);
    EXPECT_EQ(window->seenSpace, ps);
    EXPECT_FALSE(window->seenTemporary);
    EXPECT_EQ(window->Attached(), ps);
    EXPECT_EQ(window->GetPaintHandle(), ps->GetHandle());
    EXPECT_EQ(Painted({{30, 10, 60, 40}}), "");
    window->Attach(nullptr);
    delete ps;
}

TEST_F(PaintTest, PresentationSpacePathPaintsWhatWasInvalidAfterTheDefault) {
    window->ChangeKindFlags(wWindow::kindPaintPS, 1);
    RECTL first{5, 6, 25, 16}, second{50, 30, 70, 45};
    ASSERT_TRUE(WinInvalidateRect(hwnd, &first, FALSE));
    ASSERT_TRUE(WinInvalidateRect(hwnd, &second, FALSE));
    ASSERT_TRUE(WinUpdateWindow(hwnd));
    ASSERT_EQ(window->paints, 1);
    ASSERT_NE(window->seenSpace, nullptr);
    EXPECT_TRUE(window->seenTemporary);
    EXPECT_NE(window->seenHandle, 0u);
    // The default processing validated the window before the paint.
    EXPECT_FALSE(WinQueryUpdateRect(hwnd, nullptr));
    EXPECT_EQ(window->Attached(), nullptr);
    EXPECT_EQ(window->GetPaintHandle(), 0u);
    EXPECT_EQ(Painted({first, second}), "");
}

TEST_F(PaintTest, PresentationSpacePathKeepsAnAttachedSpace) {
    window->ChangeKindFlags(wWindow::kindPaintPS, 1);
    auto* ps = new wPresSpace(window, wPelUnits, 0);
    window->Attach(ps);
    PaintArea({0, 0, 10, 10});
    ASSERT_EQ(window->paints, 1);
    EXPECT_EQ(window->seenSpace, ps);
    EXPECT_EQ(window->Attached(), ps);
    EXPECT_EQ(window->GetPaintHandle(), ps->GetHandle());
    EXPECT_EQ(Painted({{0, 0, 10, 10}}), "");
    // The update region no longer clips the space.
    EXPECT_EQ(ps->GetClipRegion(), nullptr);
    EXPECT_EQ(GpiQueryClipRegion(ps->GetHandle()), 0u);
    window->Attach(nullptr);
    delete ps;
}

}  // namespace
