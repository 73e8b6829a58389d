// Regions: tests, combination by methods and operators, assignment,
// moving, and clipping a presentation space by a region.
#include "gfxsupport.h"

using gfxtest::GraphicsTest;
using gfxtest::kRed;
using gfxtest::kWhite;

namespace {

// Each test gets its own presentation space, while the regions are made with new so that a test
// can choose whether a region or the space goes first. Make hands ownership to its caller, which
// is why the tests end by deleting what they made.
class wRegionTest : public GraphicsTest {
protected:
    // The base class goes first because the presentation space is built on its window. The
    // assertion is fatal, so a space without a handle stops the test before its body runs.
    void SetUp() override {
        GraphicsTest::SetUp();
        ps = new wPresSpace(window, wPelUnits, 0);
        ASSERT_NE(ps->GetHandle(), 0u);
    }
    // The space goes before the base class tears down what it was built on. Deleting a null ps is
    // harmless, so a test may delete the space early as long as it then clears the pointer.
    void TearDown() override {
        delete ps;
        GraphicsTest::TearDown();
    }

    // A region of ps from one rectangle.
    wRegion* Make(wRectl r) { return new wRegion(ps, &r, 1); }

    wPresSpace* ps = nullptr;
};

TEST_F(wRegionTest, AnswersWhatItCovers) {
    wRectl rects[2] = {wRectl(0, 0, 10, 10), wRectl(20, 0, 30, 5)};
    // The rectangles leave a gap between x = 10 and x = 20, and the second reaches only to y = 5.
    // The queries below depend on both facts.
    wRegion region(ps, rects, 2);
    ASSERT_NE(region.GetHandle(), 0u);
    EXPECT_EQ(region.GetToolFlags(), wGraphicsTool::toolRegion);
    EXPECT_EQ(region.GetPresSpace(), ps);
    // The box is the smallest rectangle around both parts, so it includes the gap. That is why
    // (15, 5) can lie in the box and still be outside the region.
    EXPECT_EQ(region.RegionBox(), wRectl(0, 0, 30, 10));
    EXPECT_EQ(region.PtInRegion(wPointl(0, 0)), 1);
    EXPECT_EQ(region.PtInRegion(wPointl(15, 5)), 0);
    EXPECT_EQ(region.PtInRegion(wPointl(10, 5)), 0);  // right edges are outside
    EXPECT_EQ(region.RectlInRegion(wRectl(1, 1, 5, 5)), RRGN_INSIDE);
    // Only the first rectangle is touched, at x 5 to 10. The second ends at y = 5, just where this
    // one starts.
    EXPECT_EQ(region.RectlInRegion(wRectl(5, 5, 25, 8)), RRGN_PARTIAL);
    EXPECT_EQ(region.RectlInRegion(wRectl(11, 1, 19, 5)), RRGN_OUTSIDE);

    wRectl other(40, 40, 50, 50);
    // Redefining replaces the old area rather than adding to it, otherwise the box would still
    // start at (0, 0).
    EXPECT_TRUE(region.ReDefine(&other, 1));
    EXPECT_EQ(region.RegionBox(), other);
}

TEST_F(wRegionTest, OperatorsMakeNewRegionsAndLeaveTheirOperandsAlone) {
    const wRectl left(0, 0, 10, 10), right(5, 0, 20, 10);
    // One row per operator, with the region and rectangle forms as function pointers so that the
    // same checks run on both. The out point tells apart operators that share a box: + and ^ both
    // give 0 to 20, but ^ drops the overlap at x 5 to 10, so (7, 5) is outside it.
    struct Case {
        const char* name;
        wRegion (*withRegion)(const wRegion&, const wRegion&);
        wRegion (*withRect)(const wRegion&, const wRectl&);
        wRectl box;
        wPointl in, out;
    } cases[] = {
        {"+", [](const wRegion& a, const wRegion& b) { return a + b; },
         [](const wRegion& a, const wRectl& b) { return a + b; }, wRectl(0, 0, 20, 10),
         wPointl(15, 5), wPointl(25, 5)},
        {"-", [](const wRegion& a, const wRegion& b) { return a - b; },
         [](const wRegion& a, const wRectl& b) { return a - b; }, wRectl(0, 0, 5, 10),
         wPointl(2, 5), wPointl(7, 5)},
        {"&", [](const wRegion& a, const wRegion& b) { return a & b; },
         [](const wRegion& a, const wRectl& b) { return a & b; }, wRectl(5, 0, 10, 10),
         wPointl(7, 5), wPointl(2, 5)},
        {"^", [](const wRegion& a, const wRegion& b) { return a ^ b; },
         [](const wRegion& a, const wRectl& b) { return a ^ b; }, wRectl(0, 0, 20, 10),
         wPointl(15, 5), wPointl(7, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        wRegion* a = Make(left);
        wRegion* b = Make(right);
        for (int form = 0; form < 2; ++form) {
            // Form 0 combines two regions, form 1 a region and a rectangle. The result lives for
            // one pass only, so it is gone before a and b are deleted.
            wRegion result = form ? c.withRect(*a, right) : c.withRegion(*a, *b);
            EXPECT_NE(result.GetHandle(), a->GetHandle());
            EXPECT_NE(result.GetHandle(), b->GetHandle());
            EXPECT_EQ(result.RegionBox(), c.box);
            EXPECT_EQ(result.PtInRegion(c.in), 1);
            EXPECT_EQ(result.PtInRegion(c.out), 0);
            EXPECT_EQ(a->RegionBox(), left);
            EXPECT_EQ(b->RegionBox(), right);
        }
        delete b;
        delete a;
    }
}

TEST_F(wRegionTest, UnionOfDisjointRegionsSpansBoth) {
    wRegion* a = Make(wRectl(0, 0, 10, 10));
    wRegion* b = Make(wRectl(30, 20, 40, 25));
    wRegion both = *a + *b;
    EXPECT_EQ(both.RegionBox(), wRectl(0, 0, 40, 25));
    // This point is inside the joint box but in neither rectangle, so the union must keep the two
    // parts separate and not fill the box.
    EXPECT_EQ(both.PtInRegion(wPointl(20, 15)), 0);
    EXPECT_EQ(a->RegionBox(), wRectl(0, 0, 10, 10));
    EXPECT_EQ(b->RegionBox(), wRectl(30, 20, 40, 25));
    delete b;
    delete a;
}

TEST_F(wRegionTest, CombinesByMethodIntoItself) {
    // The boxes come from 0 to 10 combined with 5 to 20 along x. Copy discards the target's own
    // area and takes the operand's, and difference keeps only 0 to 5.
    struct Case {
        wRegCombineMethod method;
        wRectl box;
    } cases[] = {
        {wRegUnion, wRectl(0, 0, 20, 10)},     {wRegCopy, wRectl(5, 0, 20, 10)},
        {wRegXor, wRectl(0, 0, 20, 10)},       {wRegIntersect, wRectl(5, 0, 10, 10)},
        {wRegDifference, wRectl(0, 0, 5, 10)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        wRegion* a = Make(wRectl(0, 0, 10, 10));
        wRegion* b = Make(wRectl(5, 0, 20, 10));
        EXPECT_NE(a->AddRegion(b, c.method), RGN_ERROR);
        EXPECT_EQ(a->RegionBox(), c.box);
        EXPECT_EQ(b->RegionBox(), wRectl(5, 0, 20, 10));
        // The same combination made from a rectangle must equal the one made from a region.
        // Comparing the regions also covers their inner shape, which the box check misses: union
        // and xor have the same box here.
        wRegion* d = Make(wRectl(0, 0, 10, 10));
        EXPECT_NE(d->AddRectl(wRectl(5, 0, 20, 10), c.method), RGN_ERROR);
        EXPECT_EQ(*d == *a, 1);
        delete d;
        delete b;
        delete a;
    }
}

TEST_F(wRegionTest, CopiesAndAssignmentsAreIndependent) {
    wRegion* a = Make(wRectl(0, 0, 10, 10));
    wRegion copy(*a);
    EXPECT_NE(copy.GetHandle(), a->GetHandle());
    // Equality goes by area, as the handles were just shown to differ.
    EXPECT_EQ(copy == *a, 1);
    EXPECT_EQ(copy != *a, 0);
    a->AddRectl(wRectl(0, 0, 30, 30), wRegUnion);
    EXPECT_EQ(copy.RegionBox(), wRectl(0, 0, 10, 10));
    EXPECT_EQ(copy != *a, 1);

    copy = *a;
    EXPECT_EQ(copy.RegionBox(), wRectl(0, 0, 30, 30));
    // Going through a reference makes this a self-assignment, which must keep the area and not
    // release it before copying.
    wRegion& same = copy;
    copy = same;
    EXPECT_EQ(copy.RegionBox(), wRectl(0, 0, 30, 30));
    copy = wRectl(1, 2, 3, 4);
    EXPECT_EQ(copy.RegionBox(), wRectl(1, 2, 3, 4));
    EXPECT_EQ(a->RegionBox(), wRectl(0, 0, 30, 30));
    delete a;
}

TEST_F(wRegionTest, MovesByAnOffset) {
    wRegion* a = Make(wRectl(0, 0, 10, 10));
    *a += wPointl(5, 7);
    EXPECT_EQ(a->RegionBox(), wRectl(5, 7, 15, 17));
    *a -= wPointl(6, 1);
    // Offsets add up and may lead below zero: left goes 0, 5, -1 and bottom 0, 7, 6.
    EXPECT_EQ(a->RegionBox(), wRectl(-1, 6, 9, 16));
    delete a;
}

TEST_F(wRegionTest, ClipsItsPresentationSpace) {
    wRegion* clip = Make(wRectl(10, 10, 30, 20));
    ASSERT_EQ(clip->SetAsClipRegion(), 1);
    EXPECT_EQ(clip->IsClipRegion(), 1);
    EXPECT_EQ(ps->GetClipRegion(), clip);
    // The wrapper's pointer and the platform's own selection are checked separately, since either
    // could be set without the other.
    EXPECT_EQ(GpiQueryClipRegion(ps->GetHandle()), clip->GetHandle());
    // The erase covers far more than the region, so any red outside 10 to 30 by 10 to 20 would
    // show that clipping failed.
    ps->Erase(wRectl(0, 0, 100, 50), wColor(CLR_RED));
    EXPECT_EQ(Painted({10, 10, 30, 20}, kRed, kWhite), "");
    delete clip;
}

TEST_F(wRegionTest, NarrowingTheClipRegionNarrowsTheClipping) {
    wRegion* clip = Make(wRectl(0, 0, 100, 50));
    ASSERT_EQ(clip->SetAsClipRegion(), 1);
    // The handle is kept to show that combining changes the selected region in place and leaves it
    // selected.
    unsigned long handle = clip->GetHandle();
    EXPECT_NE(clip->AddRectl(wRectl(10, 10, 40, 30), wRegIntersect), RGN_ERROR);
    wRegion* hole = Make(wRectl(20, 0, 30, 50));
    // The intersection leaves x 10 to 40 and y 10 to 30. Taking out x 20 to 30 then splits it into
    // two strips, 10 to 20 and 30 to 40.
    EXPECT_NE(clip->AddRegion(hole, wRegDifference), RGN_ERROR);
    EXPECT_EQ(clip->GetHandle(), handle);
    EXPECT_EQ(GpiQueryClipRegion(ps->GetHandle()), handle);
    ps->Erase(wRectl(0, 0, 100, 50), wColor(CLR_RED));
    // One point is taken in each strip, then one in the hole, one left of the region and one above
    // its top at y = 30.
    EXPECT_EQ(Pel(15, 20), kRed);
    EXPECT_EQ(Pel(35, 20), kRed);
    EXPECT_EQ(Pel(25, 20), kWhite);
    EXPECT_EQ(Pel(5, 20), kWhite);
    EXPECT_EQ(Pel(15, 35), kWhite);
    delete hole;
    delete clip;
}

TEST_F(wRegionTest, AssignedClipRegionClipsWithItsNewArea) {
    wRegion* clip = Make(wRectl(0, 0, 10, 10));
    ASSERT_EQ(clip->SetAsClipRegion(), 1);
    *clip = wRectl(50, 20, 60, 30);
    EXPECT_EQ(clip->IsClipRegion(), 1);
    // The comparison uses the region's current handle, not one saved before the assignment, so it
    // holds whether or not assigning makes a new handle.
    EXPECT_EQ(GpiQueryClipRegion(ps->GetHandle()), clip->GetHandle());
    *clip += wPointl(10, 0);
    ps->Erase(wRectl(0, 0, 100, 50), wColor(CLR_RED));
    // The assigned area, x 50 to 60, was moved by 10 while selected, so the clipping has to follow
    // both changes.
    EXPECT_EQ(Painted({60, 20, 70, 30}, kRed, kWhite), "");
    delete clip;
}

TEST_F(wRegionTest, DestroyingTheClipRegionLeavesNoClipping) {
    wRegion* clip = Make(wRectl(0, 0, 10, 10));
    ASSERT_EQ(clip->SetAsClipRegion(), 1);
    delete clip;
    // The space must forget a region that is destroyed, or it would keep a dangling pointer and a
    // dead clip handle.
    EXPECT_EQ(ps->GetClipRegion(), nullptr);
    EXPECT_EQ(GpiQueryClipRegion(ps->GetHandle()), 0u);
    ps->Erase(wRectl(0, 0, 100, 50), wColor(CLR_RED));
    EXPECT_EQ(Painted({0, 0, 100, 50}, kRed, kWhite), "");
}

TEST_F(wRegionTest, OutlivesItsPresentationSpace) {
    wRegion* region = Make(wRectl(0, 0, 10, 10));
    ASSERT_EQ(region->SetAsClipRegion(), 1);
    delete ps;
    // TearDown deletes ps again, so it has to be null by then. The region in turn must have
    // dropped its pointer to the space before it is deleted itself.
    ps = nullptr;
    EXPECT_EQ(region->GetPresSpace(), nullptr);
    EXPECT_EQ(region->IsClipRegion(), 0);
    delete region;
}

}  // namespace
