// The headless driver through its entry points: surfaces composed into the
// screen in z-order, presenting, placing, and stale surfaces.
#include <os2/os2.h>
#include <os2/tsrdisplay.h>
#include <os2/tsrstr.h>

#include <gtest/gtest.h>

#include <cairo.h>
#include <stdlib.h>
#include <string>
#include <vector>

#include "child.h"
#include "platform/display/display.h"

namespace {

using tsr::display::Placement;
using tsr::display::SurfaceId;

constexpr ULONG kDesktop = tsr::display::kDesktopColour;
// Colours are 0xRRGGBB, the form in which TsrQueryPel gives them back.
constexpr ULONG kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00;

// The headless driver is taken directly and not through TheDriver(), so these tests do not depend
// on the choice that TESSERA_DISPLAY makes.
const tsr::display::Driver& Driver() { return tsr::display::HeadlessDriver(); }

// Fills rect (surface coordinates from the lower-left corner) with rgb, and
// presents it when asked.
void Fill(SurfaceId surface, const RECTL& rect, ULONG rgb, bool present = true) {
    // A failed ASSERT in a helper leaves only the helper: the calling test goes on and then fails
    // at its pel checks.
    cairo_surface_t* image = Driver().beginDrawing(surface);
    ASSERT_NE(image, nullptr);
    const int height = cairo_image_surface_get_height(image);
    cairo_t* cr = cairo_create(image);
    // Cairo takes channels from 0 to 1. Dividing by 255.0 makes 0xFF exactly 1.0, so the colour
    // read back equals the one given.
    cairo_set_source_rgb(cr, (rgb >> 16) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
                         (rgb & 0xFF) / 255.0);
    // Cairo counts rows from the top while rect counts from the bottom, so the rectangle starts at
    // height - yTop. In an image 20 high, a rect from 0 to 10 starts at row 10 and fills rows 10
    // to 19, the lower half.
    cairo_rectangle(cr, rect.xLeft, height - rect.yTop, rect.xRight - rect.xLeft,
                    rect.yTop - rect.yBottom);
    cairo_fill(cr);
    cairo_destroy(cr);
    // The flush makes sure that cairo's pending drawing is in the image before the driver gets it
    // back.
    cairo_surface_flush(image);
    Driver().endDrawing(surface);
    // Presenting comes after endDrawing, when the drawing is complete. It takes the same rect, so
    // nothing outside the filled part is shown.
    if (present) Driver().present(surface, rect);
}

// The screen's pel at (x, y).
ULONG Pel(LONG x, LONG y) {
    // A value with bits above the 24 of a colour: if the query fails and leaves it alone, it can't
    // equal an expected pel.
    ULONG rgb = 0xDEADBEEF;
    EXPECT_TRUE(TsrQueryPel(x, y, &rgb)) << x << "," << y;
    return rgb;
}

// A point in screen coordinates, from the lower-left corner, and the colour expected there.
struct Probe {
    LONG x, y;
    ULONG rgb;
};

void ExpectPels(const std::vector<Probe>& probes, const char* when) {
    for (const Probe& p : probes)
        EXPECT_EQ(Pel(p.x, p.y), p.rgb) << when << " at " << p.x << "," << p.y;
}

// Surfaces the test makes, ended with it.
class Surfaces : public testing::Test {
protected:
    // The screen outlives a test, so surfaces left on it would cover the desktop colour that the
    // next test looks for.
    void TearDown() override {
        for (SurfaceId id : made_) Driver().destroySurface(id);
    }
    // A Placement holds x, y, width, height, whether the surface shows, and its place in the
    // z-order: 0 puts it on top, the id of another surface puts it below that one.
    SurfaceId Make(const Placement& place) {
        SurfaceId id = Driver().createSurface(0);
        EXPECT_NE(id, 0u);
        // Noted before it is placed, so that TearDown ends the surface even when placing it fails.
        made_.push_back(id);
        EXPECT_TRUE(Driver().placeSurface(id, place));
        return id;
    }
    std::vector<SurfaceId> made_;
};

TEST_F(Surfaces, TwoOverlappingSurfacesComposeInZOrder) {
    // The surfaces cover the pels 100 to 199 and 150 to 249 both ways, so they overlap from 150 to
    // 199. The probe at 199 is the last pel of the overlap; 99 and 250 are the first ones outside.
    SurfaceId lower = Make(Placement{100, 100, 100, 100, true, 0});
    SurfaceId upper = Make(Placement{150, 150, 100, 100, true, 0});
    Fill(lower, RECTL{0, 0, 100, 100}, kRed);
    Fill(upper, RECTL{0, 0, 100, 100}, kBlue);
    ExpectPels({{120, 120, kRed},
                {170, 170, kBlue},
                {199, 199, kBlue},
                {230, 230, kBlue},
                {120, 230, kDesktop},
                {99, 99, kDesktop},
                {250, 250, kDesktop}},
               "upper made last");
    // Position and size stay the same and nothing is drawn again: the new order alone must bring
    // the red pels back from the surface's own image.
    ASSERT_TRUE(Driver().placeSurface(lower, Placement{100, 100, 100, 100, true, 0}));
    ExpectPels({{170, 170, kRed}, {199, 199, kRed}, {230, 230, kBlue}}, "lower raised");
    ASSERT_TRUE(Driver().placeSurface(lower, Placement{100, 100, 100, 100, true, upper}));
    ExpectPels({{170, 170, kBlue}, {120, 120, kRed}}, "lower put back below");
    // Hiding the upper surface must uncover what lies below it: red in the old overlap, the
    // desktop at 230, where the lower surface does not reach.
    ASSERT_TRUE(Driver().placeSurface(upper, Placement{150, 150, 100, 100, false, 0}));
    ExpectPels({{170, 170, kRed}, {230, 230, kDesktop}}, "upper hidden");
}

TEST_F(Surfaces, PelsShowOncePresented) {
    SurfaceId surface = Make(Placement{10, 10, 20, 20, true, 0});
    Fill(surface, RECTL{0, 0, 20, 20}, kGreen, false);
    EXPECT_EQ(Pel(15, 15), kDesktop) << "drawn, not presented";
    // The surface lies at 10, so its pels 0 to 4 are the screen's 10 to 14. The probe at 12 is
    // inside that part, the one at 25 is on the surface but not yet presented.
    Driver().present(surface, RECTL{0, 0, 5, 5});
    EXPECT_EQ(Pel(12, 12), kGreen);
    EXPECT_EQ(Pel(25, 25), kDesktop) << "outside the presented part";
    Driver().present(surface, RECTL{-100, -100, 1000, 1000});  // kept to the surface
    EXPECT_EQ(Pel(25, 25), kGreen);
    // The surface ends at the screen's pel 29, so a rect that reaches far past it must leave 35
    // alone.
    EXPECT_EQ(Pel(35, 35), kDesktop);
}

TEST_F(Surfaces, ASurfaceMovesWithItsPelsAndKeepsItsLowerLeftWhenResized) {
    SurfaceId surface = Make(Placement{10, 10, 20, 20, true, 0});
    // Red in the lower-left quarter and blue in the upper-right one tell whether the pels kept
    // their places; a single colour would not show a shift or a flip.
    Fill(surface, RECTL{0, 0, 10, 10}, kRed);
    Fill(surface, RECTL{10, 10, 20, 20}, kBlue);
    ASSERT_TRUE(Driver().placeSurface(surface, Placement{300, 300, 20, 20, true, 0}));
    ExpectPels({{15, 15, kDesktop}, {305, 305, kRed}, {315, 315, kBlue}}, "moved");
    // Growing keeps the old pels at the lower-left corner. The probe at 330 is the surface's pel
    // 30, which was never drawn, and shows the desktop.
    ASSERT_TRUE(Driver().placeSurface(surface, Placement{300, 300, 40, 40, true, 0}));
    ExpectPels({{305, 305, kRed}, {315, 315, kBlue}, {330, 330, kDesktop}}, "grown");
    // With 12 pels left each way, 311 is the surface's pel 11 and still blue, while 315 lies
    // outside it.
    ASSERT_TRUE(Driver().placeSurface(surface, Placement{300, 300, 12, 12, true, 0}));
    ExpectPels({{305, 305, kRed}, {311, 311, kBlue}, {315, 315, kDesktop}}, "shrunk");
}

TEST_F(Surfaces, ASurfaceOffTheScreenShowsItsPartOnIt) {
    // Placed at -50, the surface shows its pels 50 to 99 at the screen's 0 to 49, so 50 is the
    // first desktop pel.
    SurfaceId surface = Make(Placement{-50, -50, 100, 100, true, 0});
    Fill(surface, RECTL{0, 0, 100, 100}, kRed);
    ExpectPels({{0, 0, kRed}, {49, 49, kRed}, {50, 50, kDesktop}}, "half off");
}

TEST_F(Surfaces, TheDesktopSurfaceLiesBelowEveryOther) {
    SurfaceId desktop = Driver().desktopSurface();
    ASSERT_NE(desktop, 0u);
    EXPECT_EQ(desktop, Driver().desktopSurface());
    SurfaceId surface = Make(Placement{40, 40, 20, 20, true, 0});
    Fill(surface, RECTL{0, 0, 20, 20}, kRed);
    // The desktop is painted last and still must not cover the red surface: the z-order decides,
    // not the order of painting.
    Fill(desktop, RECTL{0, 0, 100, 100}, kGreen);
    ExpectPels({{10, 10, kGreen}, {45, 45, kRed}, {150, 150, kDesktop}}, "desktop painted");
    // The desktop surface is not one of made_, so TearDown leaves it alone; the test paints its
    // colour back for those that follow.
    Fill(desktop, RECTL{0, 0, 100, 100}, kDesktop);
}

TEST_F(Surfaces, StaleSurfacesAreRefused) {
    SurfaceId other = Make(Placement{0, 0, 10, 10, true, 0});
    // Made without Make, because the test destroys this surface itself.
    SurfaceId gone = Driver().createSurface(0);
    ASSERT_NE(gone, 0u);
    ASSERT_TRUE(Driver().placeSurface(gone, Placement{200, 200, 10, 10, true, 0}));
    Fill(gone, RECTL{0, 0, 10, 10}, kRed);
    EXPECT_EQ(Pel(205, 205), kRed);
    Driver().destroySurface(gone);
    EXPECT_EQ(Pel(205, 205), kDesktop) << "its pels left the screen";
    EXPECT_FALSE(Driver().placeSurface(gone, Placement{0, 0, 10, 10, true, 0}));
    EXPECT_EQ(Driver().beginDrawing(gone), nullptr);
    EXPECT_FALSE(Driver().placeSurface(other, Placement{0, 0, 10, 10, true, gone}))
        << "above a stale surface";
    EXPECT_FALSE(Driver().placeSurface(other, Placement{0, 0, 10, 10, true, other}))
        << "above itself";
    // Neither call returns anything to check. They must pass over the stale id without harm to the
    // surfaces that remain.
    Driver().present(gone, RECTL{0, 0, 10, 10});
    Driver().destroySurface(gone);
    SurfaceId fresh = Make(Placement{0, 0, 1, 1, false, 0});
    // If an id came back into use, a caller still holding the old one would reach a surface that
    // belongs to someone else.
    EXPECT_NE(fresh, gone) << "ids are not given out again";
}

TEST(HeadlessDriver, SnapshotsAreCopiesOfTheScreen) {
    // The caller owns each snapshot and has to destroy it. Two calls in a row must give two
    // images, not one shared one.
    cairo_surface_t* first = Driver().snapshot();
    ASSERT_NE(first, nullptr);
    LONG cx = 0, cy = 0;
    Driver().screenSize(cx, cy);
    EXPECT_EQ(cairo_image_surface_get_width(first), cx);
    EXPECT_EQ(cairo_image_surface_get_height(first), cy);
    cairo_surface_t* second = Driver().snapshot();
    EXPECT_NE(first, second);
    cairo_surface_destroy(first);
    cairo_surface_destroy(second);
}

// The driver that TESSERA_DISPLAY names, or the headless one when this build
// has no such driver.
TSR_CHILD(display_choice) {
    char name[16] = {};
    if (TsrQueryDisplay(tsr::Psz(name), sizeof name) == 0) return 2;
    // Comparing addresses shows that the driver in use is the headless one itself, not another
    // that answers with the same name. Exit code 2 means that no name was given.
    return std::string(name) == "headless" && &tsr::display::TheDriver() == &Driver() ? 0 : 1;
}

TEST(HeadlessDriver, IsChosenForEverySettingOfThisBuild) {
    for (const char* setting : {"headless", "x11", "", "nonsense"}) {
        SCOPED_TRACE(setting);
        // The child takes the setting from the environment it is started with, so it is set before
        // the spawn and cleared right after.
        ASSERT_EQ(setenv("TESSERA_DISPLAY", setting, 1), 0);
        pid_t child = tsrtest::SpawnChild("display_choice");
        unsetenv("TESSERA_DISPLAY");
        ASSERT_GT(child, 0);
        EXPECT_EQ(tsrtest::WaitChild(child, 20000), 0);
    }
}

}  // namespace
