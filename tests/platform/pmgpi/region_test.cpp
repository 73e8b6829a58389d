// Regions: the Region value checked pel by pel against a grid, and the Gpi
// region calls on handles.
#include "platform/common/region.h"

#include <os2/os2.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <limits>
#include <random>
#include <vector>

#include "platform/pmgpi/internal.h"

using tsr::Region;

namespace {

// ---- Region against a grid ---------------------------------------------------------

// Pels from kLow to kHigh - 1 on both axes.
constexpr LONG kLow = -4;
// Exclusive, so the last pel is 19. Rectangle edges may equal 20, because right and top edges are
// exclusive too.
constexpr LONG kHigh = 20;
// 24 pels a side. Coordinate c sits at index c - kLow, so -4 maps to 0 and 19 to 23.
constexpr size_t kSide = kHigh - kLow;

using Grid = std::array<std::array<bool, kSide>, kSide>;

// Rows come first in the index. An empty or inverted rectangle paints nothing because its loops
// never start. There is no bounds check, so the rectangles must stay between kLow and kHigh.
Grid Paint(const std::vector<RECTL>& rects) {
    Grid grid{};
    for (const RECTL& r : rects)
        for (LONG y = r.yBottom; y < r.yTop; ++y)
            for (LONG x = r.xLeft; x < r.xRight; ++x) grid[y - kLow][x - kLow] = true;
    return grid;
}

// The region of a grid's pels, one rectangle per pel.
Region FromGrid(const Grid& grid) {
    // One unit rectangle per set pel leaves all merging to the Region constructor. A blank grid
    // passes a count of 0.
    std::vector<RECTL> pels;
    for (LONG y = kLow; y < kHigh; ++y)
        for (LONG x = kLow; x < kHigh; ++x)
            if (grid[y - kLow][x - kLow]) pels.push_back(RECTL{x, y, x + 1, y + 1});
    return Region(pels.data(), pels.size());
}

// Rectangles inside the grid, some empty or inverted.
std::vector<RECTL> RandomRects(std::mt19937& random, int most) {
    // The distribution includes both ends. Drawing kHigh is fine, since as a right or top edge it
    // stops at the last pel and as a left or bottom edge it leaves nothing to paint.
    std::uniform_int_distribution<LONG> coordinate(kLow, kHigh);
    std::uniform_int_distribution<int> count(0, most);
    std::vector<RECTL> rects(static_cast<size_t>(count(random)));
    // The four edges are drawn independently and not sorted, which is where the empty and inverted
    // rectangles come from. Braces evaluate left to right, so the draws keep a fixed order.
    for (RECTL& r : rects)
        r = RECTL{coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
    return rects;
}

// Every pel of the grid agrees with the region, and the region is canonical.
void ExpectMatches(const Region& region, const Grid& grid, const char* what) {
    // A failed ASSERT returns from this function alone, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop their own test.
    for (LONG y = kLow; y < kHigh; ++y)
        for (LONG x = kLow; x < kHigh; ++x)
            ASSERT_EQ(region.Contains(x, y), grid[y - kLow][x - kLow])
                << what << " at " << x << "," << y;
    const std::vector<RECTL>& rects = region.Rects();
    // Each rectangle is compared with the one before it. Sharing yBottom puts both in one band,
    // where they must run left to right with a gap; otherwise a new band starts at or above the
    // previous top.
    for (size_t i = 0; i < rects.size(); ++i) {
        const RECTL& r = rects[i];
        ASSERT_LT(r.xLeft, r.xRight) << what;
        ASSERT_LT(r.yBottom, r.yTop) << what;
        if (i == 0) continue;
        const RECTL& p = rects[i - 1];
        if (p.yBottom == r.yBottom) {
            ASSERT_EQ(p.yTop, r.yTop) << what << ": a band has one height";
            ASSERT_LT(p.xRight, r.xLeft) << what << ": spans of a band neither touch nor overlap";
        } else {
            // Equality is allowed here, unlike between spans: bands with different spans may
            // touch, as in an L shape whose lower band ends at y = 2 and whose upper one starts
            // there.
            ASSERT_LE(p.yTop, r.yBottom) << what << ": bands rise and do not overlap";
        }
    }
    // The loop above would accept two touching bands with identical spans, so the uniqueness of
    // the form rests on this comparison with a region built pel by pel.
    EXPECT_TRUE(region == FromGrid(grid)) << what << ": the same pels give the same rectangles";
}

TEST(Region, RandomSetsAgreeWithTheGrid) {
    // The fixed seed makes a failing round come back on the next run with the same standard
    // library.
    std::mt19937 random(20261222);
    for (int round = 0; round < 300; ++round) {
        std::vector<RECTL> a = RandomRects(random, 6);
        std::vector<RECTL> b = RandomRects(random, 6);
        Grid ga = Paint(a), gb = Paint(b);
        Region ra(a.data(), a.size()), rb(b.data(), b.size());
        ASSERT_NO_FATAL_FAILURE(ExpectMatches(ra, ga, "built"));

        // Pairs a Region operation with its truth table for a single pel: keeps receives whether
        // the pel is in the first and in the second operand.
        struct Op {
            const char* name;
            void (Region::*apply)(const Region&);
            bool (*keeps)(bool, bool);
        };
        const Op ops[] = {
            {"unite", &Region::Unite, [](bool x, bool y) { return x || y; }},
            {"intersect", &Region::Intersect, [](bool x, bool y) { return x && y; }},
            {"subtract", &Region::Subtract, [](bool x, bool y) { return x && !y; }},
            {"xor", &Region::Xor, [](bool x, bool y) { return x != y; }},
        };
        // The expected grid comes from the two painted grids alone, so the result is judged
        // without going through another region operation.
        for (const Op& op : ops) {
            Grid expected{};
            for (size_t y = 0; y < kSide; ++y)
                for (size_t x = 0; x < kSide; ++x) expected[y][x] = op.keeps(ga[y][x], gb[y][x]);
            // The operations change their object in place, so each one works on a copy and ra
            // stays intact for the next.
            Region result = ra;
            (result.*op.apply)(rb);
            ASSERT_NO_FATAL_FAILURE(ExpectMatches(result, expected, op.name));
        }
    }
}

TEST(Region, RandomBoxesAndOverlaps) {
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::vector<RECTL> rects = RandomRects(random, 5);
        Grid grid = Paint(rects);
        Region region(rects.data(), rects.size());
        // Remains all zero when no pel is set, which is also what Box must answer for an empty
        // region.
        RECTL box{0, 0, 0, 0};
        bool any = false;
        for (LONG y = kLow; y < kHigh; ++y)
            for (LONG x = kLow; x < kHigh; ++x) {
                if (!grid[y - kLow][x - kLow]) continue;
                // The first pel has to replace the zero box, or min would pull the edges to 0.
                // Pels (5,1) and then (2,3) give {5,1,6,2} and then {2,1,6,4}; the + 1 keeps right
                // and top exclusive.
                box = any ? RECTL{std::min(box.xLeft, x), std::min(box.yBottom, y),
                                  std::max(box.xRight, x + 1), std::max(box.yTop, y + 1)}
                          : RECTL{x, y, x + 1, y + 1};
                any = true;
            }
        RECTL got = region.Box();
        EXPECT_EQ(region.Empty(), !any);
        EXPECT_EQ(got.xLeft, box.xLeft);
        EXPECT_EQ(got.yBottom, box.yBottom);
        EXPECT_EQ(got.xRight, box.xRight);
        EXPECT_EQ(got.yTop, box.yTop);

        std::vector<RECTL> probe = RandomRects(random, 1);
        // RandomRects(random, 1) may return no rectangle, and such a round ends with the box
        // checks.
        if (probe.empty()) continue;
        const RECTL& p = probe[0];
        int inside = 0, total = 0;
        // total counts the pels of the probe and inside those of them that are set. An inverted
        // probe leaves both at 0.
        for (LONG y = p.yBottom; y < p.yTop; ++y)
            for (LONG x = p.xLeft; x < p.xRight; ++x, ++total) inside += grid[y - kLow][x - kLow];
        // Overlap answers 0 for outside, 1 for partly and 2 for wholly inside. inside == 0 is
        // tested first so that an empty probe, where inside and total are both 0, counts as
        // outside.
        int expected = inside == 0 ? 0 : inside == total ? 2 : 1;
        EXPECT_EQ(region.Overlap(p), expected);
    }
}

TEST(Region, MergesTouchingPiecesIntoCanonicalForm) {
    // Two halves side by side and two halves on top of each other are one rectangle.
    const RECTL sideBySide[] = {{0, 0, 5, 10}, {5, 0, 10, 10}};
    // The upper half is listed first, so the result may not depend on the order of the input.
    const RECTL stacked[] = {{0, 5, 10, 10}, {0, 0, 10, 5}};
    Region whole(RECTL{0, 0, 10, 10});
    EXPECT_TRUE(Region(sideBySide, 2) == whole);
    EXPECT_TRUE(Region(stacked, 2) == whole);
    EXPECT_EQ(Region(stacked, 2).Rects().size(), 1u);
    // An L shape is two bands.
    const RECTL ell[] = {{0, 0, 10, 2}, {0, 2, 2, 10}};
    // The spans differ, 0 to 10 below y = 2 and 0 to 2 above it, so the touching bands must stay
    // separate.
    EXPECT_EQ(Region(ell, 2).Rects().size(), 2u);
}

TEST(Region, EmptyInputs) {
    // No width, neither width nor height, and inverted in y (9 down to 2).
    const RECTL empties[] = {{0, 0, 0, 10}, {5, 5, 5, 5}, {3, 9, 8, 2}};
    Region none(empties, 3);
    EXPECT_TRUE(none.Empty());
    // A null pointer gives an empty region even with a count of 4.
    EXPECT_TRUE(Region(nullptr, 4).Empty());
    EXPECT_TRUE(none == Region());
    RECTL box = none.Box();
    // The OR of the four edges is 0 exactly when each of them is 0.
    EXPECT_EQ(box.xLeft | box.yBottom | box.xRight | box.yTop, 0);

    Region some(RECTL{1, 1, 4, 4});
    // One copy serves three steps, and their order matters: uniting with and subtracting nothing
    // must leave it equal to some, and the intersection then empties it.
    Region copy = some;
    copy.Unite(none);
    EXPECT_TRUE(copy == some);
    copy.Subtract(none);
    EXPECT_TRUE(copy == some);
    copy.Intersect(none);
    EXPECT_TRUE(copy.Empty());
    Region fromEmpty;
    fromEmpty.Xor(some);
    EXPECT_TRUE(fromEmpty == some);
    EXPECT_EQ(some.Overlap(RECTL{2, 2, 2, 9}), 0);  // an empty probe lies outside
}

TEST(Region, OffsetMovesEveryPel) {
    std::mt19937 random(99);
    for (int round = 0; round < 50; ++round) {
        std::vector<RECTL> rects = RandomRects(random, 5);
        Region region(rects.data(), rects.size());
        // Moving the input rectangles gives the expected region. Empty and inverted ones stay so
        // after the shift and still add no pels.
        for (RECTL& r : rects) r = RECTL{r.xLeft - 3, r.yBottom + 7, r.xRight - 3, r.yTop + 7};
        region.Offset(-3, 7);
        EXPECT_TRUE(region == Region(rects.data(), rects.size()));
    }
}

TEST(Region, OffsetStopsAtTheEndOfTheCoordinates) {
    // The largest coordinate is also the largest exclusive edge, so no region can reach beyond it.
    const LONG most = std::numeric_limits<LONG>::max();
    Region region(RECTL{0, 0, 10, 10});
    // The right edge would land at most + 5 and is cut to most, leaving 5 of the 10 columns.
    region.Offset(most - 5, 0);
    EXPECT_TRUE(region == Region(RECTL{most - 5, 0, most, 10}));
    // The left edge, at most - 5, would now pass the end as well, so nothing is left to keep.
    region.Offset(10, 0);  // every pel leaves the range
    EXPECT_TRUE(region.Empty());
}

// ---- The Gpi region calls --------------------------------------------------------

class GpiRegion : public ::testing::Test {
protected:
    // Reading the last error also resets it, so no test starts with an error left by an earlier
    // one.
    void SetUp() override { WinGetLastError(0); }
    // The answers of the destroy calls are not checked. A region still marked as a clip region
    // would be refused here, so a test must unmark it first.
    void TearDown() override {
        for (HRGN hrgn : made_) GpiDestroyRegion(0, hrgn);
    }
    // Creates a region and records its handle for TearDown. An empty list passes a count of 0 and
    // makes an empty region.
    HRGN Make(std::vector<RECTL> rects) {
        HRGN hrgn = GpiCreateRegion(0, static_cast<LONG>(rects.size()), rects.data());
        EXPECT_NE(hrgn, 0u);
        made_.push_back(hrgn);
        return hrgn;
    }
    // Strips the severity and keeps the error code. The read resets the error, so a second call
    // after the same failure no longer sees it.
    static ULONG LastCode() { return ERRORIDERROR(WinGetLastError(0)); }

    // Handles that TearDown destroys. One that a test destroys itself is created without Make and
    // stays out of this list.
    std::vector<HRGN> made_;
};

TEST_F(GpiRegion, CombineAnswersTheKindOfTheResult) {
    HRGN a = Make({{0, 0, 10, 10}});
    HRGN b = Make({{5, 5, 15, 15}});
    HRGN dest = Make({});
    struct Case {
        LONG mode;
        LONG kind;
        LONG inside;  // of the point (7, 7)
        RECTL box;
    };
    // The squares overlap in {5,5,10,10}, which holds (7, 7): AND keeps the point, DIFF and XOR
    // drop it. DIFF leaves an L shape, hence complex, yet its box is still that of a.
    const Case cases[] = {
        {CRGN_OR, RGN_COMPLEX, PRGN_INSIDE, {0, 0, 15, 15}},
        {CRGN_AND, RGN_RECT, PRGN_INSIDE, {5, 5, 10, 10}},
        {CRGN_DIFF, RGN_COMPLEX, PRGN_OUTSIDE, {0, 0, 10, 10}},
        {CRGN_XOR, RGN_COMPLEX, PRGN_OUTSIDE, {0, 0, 15, 15}},
        {CRGN_COPY, RGN_RECT, PRGN_INSIDE, {0, 0, 10, 10}},
    };
    for (const Case& c : cases) {
        // CRGN_COPY takes one source, so the second handle may be 0. dest is overwritten in each
        // round and needs no reset.
        EXPECT_EQ(GpiCombineRegion(0, dest, a, c.mode == CRGN_COPY ? 0 : b, c.mode), c.kind)
            << c.mode;
        POINTL point{7, 7};
        EXPECT_EQ(GpiPtInRegion(0, dest, &point), c.inside) << c.mode;
        RECTL box;
        EXPECT_EQ(GpiQueryRegionBox(0, dest, &box), c.kind) << c.mode;
        EXPECT_EQ(box.xLeft, c.box.xLeft) << c.mode;
        EXPECT_EQ(box.yTop, c.box.yTop) << c.mode;
    }
    // A region combined with itself.
    EXPECT_EQ(GpiCombineRegion(0, a, a, a, CRGN_XOR), RGN_NULL);
}

TEST_F(GpiRegion, RectanglesInEachDirection) {
    // Two bands: (0,0)-(2,1) and (4,0)-(6,1) below, (0,5)-(6,6) above.
    HRGN hrgn = Make({{0, 0, 2, 1}, {4, 0, 6, 1}, {0, 5, 6, 6}});
    struct Case {
        ULONG direction;
        // Two rectangles have left edge 0: the first of the lower band and the one above. In the
        // top-down cases the leading 0 is the upper one.
        std::vector<LONG> lefts;  // of the rectangles in order
    };
    const Case cases[] = {
        {RECTDIR_LFRT_BOTTOP, {0, 4, 0}},
        {RECTDIR_RTLF_BOTTOP, {4, 0, 0}},
        {RECTDIR_LFRT_TOPBOT, {0, 0, 4}},
        {RECTDIR_RTLF_TOPBOT, {0, 4, 0}},
    };
    for (const Case& c : cases) {
        // Start at the first rectangle, counting from 1, with room for 8. crcReturned is filled in
        // by the call.
        RGNRECT control{1, 8, 0, c.direction};
        RECTL rects[8];
        ASSERT_TRUE(GpiQueryRegionRects(0, hrgn, nullptr, &control, rects)) << c.direction;
        ASSERT_EQ(control.crcReturned, 3u) << c.direction;
        std::vector<LONG> lefts;
        for (ULONG i = 0; i < control.crcReturned; ++i) lefts.push_back(rects[i].xLeft);
        EXPECT_EQ(lefts, c.lefts) << c.direction;
    }
    // From the second rectangle, at most one.
    RGNRECT control{2, 1, 0, RECTDIR_LFRT_BOTTOP};
    RECTL one[1];
    ASSERT_TRUE(GpiQueryRegionRects(0, hrgn, nullptr, &control, one));
    EXPECT_EQ(control.crcReturned, 1u);
    EXPECT_EQ(one[0].xLeft, 4);
    // Past the end: none.  crc 0: the count alone.
    control = RGNRECT{9, 1, 7, RECTDIR_LFRT_BOTTOP};
    ASSERT_TRUE(GpiQueryRegionRects(0, hrgn, nullptr, &control, one));
    // The field held 7 before the call, so 0 shows that it is written even when there is nothing
    // to return.
    EXPECT_EQ(control.crcReturned, 0u);
    control = RGNRECT{1, 0, 0, RECTDIR_LFRT_BOTTOP};
    // With crc 0 no rectangle is stored, so the array may be null.
    ASSERT_TRUE(GpiQueryRegionRects(0, hrgn, nullptr, &control, nullptr));
    EXPECT_EQ(control.crcReturned, 3u);
    // Within a bound: the parts inside it.
    RECTL bound{1, 0, 5, 10};
    // The bound cuts the three rectangles to {1,0,2,1}, {4,0,5,1} and {1,5,5,6}, still in the
    // order asked for.
    control = RGNRECT{1, 8, 0, RECTDIR_LFRT_BOTTOP};
    RECTL parts[8];
    ASSERT_TRUE(GpiQueryRegionRects(0, hrgn, &bound, &control, parts));
    ASSERT_EQ(control.crcReturned, 3u);
    EXPECT_EQ(parts[0].xLeft, 1);
    EXPECT_EQ(parts[0].xRight, 2);
    EXPECT_EQ(parts[2].xRight, 5);
}

TEST_F(GpiRegion, RectInEqualAndOffset) {
    HRGN a = Make({{0, 0, 10, 10}});
    RECTL inside{2, 2, 4, 4}, partly{8, 8, 12, 12}, outside{20, 20, 30, 30};
    EXPECT_EQ(GpiRectInRegion(0, a, &inside), RRGN_INSIDE);
    EXPECT_EQ(GpiRectInRegion(0, a, &partly), RRGN_PARTIAL);
    EXPECT_EQ(GpiRectInRegion(0, a, &outside), RRGN_OUTSIDE);
    // Two touching halves of the same square: equality goes by the pels covered, not by the
    // rectangles passed in.
    HRGN b = Make({{0, 0, 5, 10}, {5, 0, 10, 10}});
    EXPECT_EQ(GpiEqualRegion(0, a, b), EQRGN_EQUAL);
    // Moves b to {20,20,30,30}, exactly the rectangle called outside above, which is why that one
    // lies inside b afterwards.
    POINTL by{20, 20};
    ASSERT_TRUE(GpiOffsetRegion(0, b, &by));
    EXPECT_EQ(GpiEqualRegion(0, a, b), EQRGN_NOTEQUAL);
    EXPECT_EQ(GpiRectInRegion(0, b, &outside), RRGN_INSIDE);
    RECTL redefined{0, 0, 10, 10};
    // Setting replaces the old contents; had the moved square stayed, the regions would not be
    // equal.
    ASSERT_TRUE(GpiSetRegion(0, b, 1, &redefined));
    EXPECT_EQ(GpiEqualRegion(0, a, b), EQRGN_EQUAL);
    // A region made of one empty rectangle is empty.
    RECTL zero{0, 0, 0, 0};
    ASSERT_TRUE(GpiSetRegion(0, b, 1, &zero));
    RECTL box;
    EXPECT_EQ(GpiQueryRegionBox(0, b, &box), RGN_NULL);
}

TEST_F(GpiRegion, RefusesBadArguments) {
    HRGN good = Make({{0, 0, 1, 1}});
    // Created without Make, because TearDown would otherwise destroy the handle again. A count of
    // 0 makes the null pointer acceptable.
    HRGN stale = GpiCreateRegion(0, 0, nullptr);
    ASSERT_NE(stale, 0u);
    ASSERT_TRUE(GpiDestroyRegion(0, stale));
    RECTL rect{0, 0, 1, 1}, inverted{5, 0, 1, 1};
    POINTL point{0, 0};
    RGNRECT control{1, 1, 0, RECTDIR_LFRT_BOTTOP};
    // One refused call and the code it must leave. The lambdas capture nothing, so they convert to
    // plain function pointers and get their values as parameters.
    struct Case {
        const char* what;
        bool (*refused)(HRGN good, HRGN stale, RECTL& rect, RECTL& inverted, POINTL& point,
                        RGNRECT& control);
        ULONG code;
    };
    const Case cases[] = {
        {"destroy twice",
         [](HRGN, HRGN s, RECTL&, RECTL&, POINTL&, RGNRECT&) { return !GpiDestroyRegion(0, s); },
         PMERR_INV_HRGN},
        {"forged handle",
         [](HRGN, HRGN, RECTL&, RECTL&, POINTL& p, RGNRECT&) {
             return GpiPtInRegion(0, 0x7654321, &p) == PRGN_ERROR;
         },
         PMERR_INV_HRGN},
        {"stale source",
         [](HRGN g, HRGN s, RECTL&, RECTL&, POINTL&, RGNRECT&) {
             // The destination and first source are good, so the error can come from the second
             // source alone.
             return GpiCombineRegion(0, g, g, s, CRGN_OR) == RGN_ERROR;
         },
         PMERR_INV_HRGN},
        {"bad mode",
         [](HRGN g, HRGN, RECTL&, RECTL&, POINTL&, RGNRECT&) {
             // 3 is none of the CRGN modes.
             return GpiCombineRegion(0, g, g, g, 3) == RGN_ERROR;
         },
         PMERR_INV_REGION_MIX_MODE},
        {"negative count",
         [](HRGN, HRGN, RECTL& r, RECTL&, POINTL&, RGNRECT&) {
             return GpiCreateRegion(0, -1, &r) == 0;
         },
         PMERR_INV_LENGTH_OR_COUNT},
        {"no rectangles",
         [](HRGN g, HRGN, RECTL&, RECTL&, POINTL&, RGNRECT&) {
             // A null array is refused here because the count is 2.
             return !GpiSetRegion(0, g, 2, nullptr);
         },
         PMERR_INVALID_PARAMETERS},
        {"inverted rectangle",
         [](HRGN, HRGN, RECTL&, RECTL& i, POINTL&, RGNRECT&) {
             // Left edge 5 lies right of right edge 1. The Gpi call refuses this, whereas the
             // Region constructor takes an inverted rectangle as empty.
             return GpiCreateRegion(0, 1, &i) == 0;
         },
         PMERR_INV_RECT},
        {"null point",
         [](HRGN g, HRGN, RECTL&, RECTL&, POINTL&, RGNRECT&) {
             return GpiPtInRegion(0, g, nullptr) == PRGN_ERROR;
         },
         PMERR_INVALID_PARAMETERS},
        {"null box",
         [](HRGN g, HRGN, RECTL&, RECTL&, POINTL&, RGNRECT&) {
             return GpiQueryRegionBox(0, g, nullptr) == RGN_ERROR;
         },
         PMERR_INVALID_PARAMETERS},
        {"null offset",
         [](HRGN g, HRGN, RECTL&, RECTL&, POINTL&, RGNRECT&) {
             return !GpiOffsetRegion(0, g, nullptr);
         },
         PMERR_INVALID_PARAMETERS},
        {"null control",
         [](HRGN g, HRGN, RECTL& r, RECTL&, POINTL&, RGNRECT&) {
             return !GpiQueryRegionRects(0, g, nullptr, nullptr, &r);
         },
         PMERR_INVALID_PARAMETERS},
        {"start 0",
         [](HRGN g, HRGN, RECTL& r, RECTL&, POINTL&, RGNRECT& c) {
             // control is shared by the rows, so a copy is spoiled and the original stays valid.
             RGNRECT zero = c;
             zero.ircStart = 0;
             return !GpiQueryRegionRects(0, g, nullptr, &zero, &r);
         },
         PMERR_PARAMETER_OUT_OF_RANGE},
        {"bad direction",
         [](HRGN g, HRGN, RECTL& r, RECTL&, POINTL&, RGNRECT& c) {
             RGNRECT odd = c;
             odd.ulDirection = 9;
             return !GpiQueryRegionRects(0, g, nullptr, &odd, &r);
         },
         PMERR_PARAMETER_OUT_OF_RANGE},
        {"unequal with a stale one",
         [](HRGN g, HRGN s, RECTL&, RECTL&, POINTL&, RGNRECT&) {
             return GpiEqualRegion(0, g, s) == EQRGN_ERROR;
         },
         PMERR_INV_HRGN},
        {"bad presentation space",
         [](HRGN g, HRGN, RECTL& r, RECTL&, POINTL&, RGNRECT&) {
             // The other rows pass 0 as the presentation space; a handle other than 0 must name a
             // real one.
             return GpiRectInRegion(0x7777, g, &r) == RRGN_ERROR;
         },
         PMERR_INV_HPS},
    };
    for (const Case& c : cases) {
        // Clears what the previous row left, so the code read below belongs to this call.
        WinGetLastError(0);
        EXPECT_TRUE(c.refused(good, stale, rect, inverted, point, control)) << c.what;
        EXPECT_EQ(LastCode(), c.code) << c.what;
    }
}

TEST_F(GpiRegion, AClipRegionCannotChangeOrGo) {
    HRGN clip = Make({{0, 0, 10, 10}});
    HRGN other = Make({{0, 0, 1, 1}});
    ASSERT_TRUE(tsr::gpi::MarkClipRegion(clip, true));
    // The mark is exclusive: marking a marked region fails and leaves it marked.
    EXPECT_FALSE(tsr::gpi::MarkClipRegion(clip, true));  // one presentation space at a time
    RECTL rect{0, 0, 2, 2};
    POINTL by{1, 1};
    EXPECT_FALSE(GpiDestroyRegion(0, clip));
    EXPECT_EQ(LastCode(), PMERR_REGION_IS_CLIP_REGION);
    EXPECT_FALSE(GpiSetRegion(0, clip, 1, &rect));
    EXPECT_EQ(LastCode(), PMERR_REGION_IS_CLIP_REGION);
    EXPECT_FALSE(GpiOffsetRegion(0, clip, &by));
    EXPECT_EQ(GpiCombineRegion(0, clip, other, other, CRGN_COPY), RGN_ERROR);
    // The internal write obeys the same rule as the public calls.
    EXPECT_FALSE(tsr::gpi::WriteRegion(clip, Region(rect)));
    EXPECT_EQ(LastCode(), PMERR_REGION_IS_CLIP_REGION);
    // It can still be read and used as a source.
    Region pels;
    // The unchanged square also shows that the refused calls above altered nothing.
    ASSERT_TRUE(tsr::gpi::ReadRegion(clip, pels));
    EXPECT_TRUE(pels == Region(RECTL{0, 0, 10, 10}));
    EXPECT_EQ(GpiCombineRegion(0, other, clip, 0, CRGN_COPY), RGN_RECT);
    // Lifts the mark, which makes the region writable again and lets TearDown destroy it.
    ASSERT_TRUE(tsr::gpi::MarkClipRegion(clip, false));
    EXPECT_TRUE(tsr::gpi::WriteRegion(clip, Region(rect)));
    EXPECT_FALSE(tsr::gpi::ReadRegion(0, pels));
    EXPECT_EQ(LastCode(), PMERR_INV_HRGN);
}

}  // namespace
