// Presentation spaces: how they are made and given back, tool bookkeeping,
// colour tables, transforms and world coordinates, state and clipping.
#include <os2/pmdrag.h>

#include "gfxsupport.h"
#include "library/dragdrop/detail.h"

using gfxtest::GraphicsTest;
using gfxtest::kBlue;
using gfxtest::kRed;
using gfxtest::kWhite;

namespace {

using wPresSpaceTest = GraphicsTest;

// Makes presentation spaces in each of their forms and checks who owns the handle and the device:
// a window's cached space, a window space with its own device, a space on the program's device,
// one without a device, and one lent by the drag service. Flags tell the forms apart. Space and
// tools refer to each other, so either one going, or moving on, has to update the other side. The
// remaining tests compare colours, state, transforms and clipping with GPI or with the window's
// pels. kNoDevice is a typed null, which selects the constructor taking a device.
wDevice* const kNoDevice = nullptr;

// A tool of no particular kind.
class Tool : public wConnectedGraphicsTool {
public:
    // The base constructor does the connecting, so a new Tool is in the list of its space at once.
    explicit Tool(wPresSpace* ps) : wConnectedGraphicsTool(ps) {}
};

bool Holds(wPresSpace& ps, wGraphicsTool* tool) {
    tDList<wGraphicsTool>* tools = ps.GetTools();
    // GetTools can answer null, as it does after LoadPresAttributes, so the list is tested before
    // it is searched.
    return tools && tools->Find(tool, nullptr);
}

TEST_F(wPresSpaceTest, HandsOutEachFontIdOnce) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    Tool tool(&ps);
    for (long id = 1; id <= 255; ++id) {
        ASSERT_EQ(ps.SetLCID(&tool), id);
        ASSERT_EQ(tool.GetLCID(), id);
    }
    // After 255 the identifiers are used up: the answer is 0, a second time too, so numbering does
    // not start again. The tool keeps the last identifier it was given.
    EXPECT_EQ(ps.SetLCID(&tool), 0);
    EXPECT_EQ(ps.SetLCID(&tool), 0);
    EXPECT_EQ(tool.GetLCID(), 255);
}

// Option 0 with a window gives the cached space, whose device object stands for the context GPI
// reports for that space.
TEST_F(wPresSpaceTest, WindowsCachedSpaceTakesTheUnitsAskedFor) {
    wPresSpace pels(window, wPelUnits, 0);
    ASSERT_NE(pels.GetHandle(), 0u);
    EXPECT_EQ(pels.GetFlags(), wPresSpace::kindCached | GPIT_MICRO);
    EXPECT_EQ(pels.GetPageUnits(), wPelUnits);
    ASSERT_NE(pels.GetDevice(), nullptr);
    EXPECT_EQ(pels.GetDevice()->GetType(), wWindowDeviceType);
    EXPECT_EQ(pels.GetDevice()->GetContext(), GpiQueryDevice(pels.GetHandle()));
    wDimension size = pels.GetPageSize();

    wPresSpace twips(window, wTwips, 0);
    EXPECT_EQ(twips.GetPageUnits(), wTwips);
    // Other units do not rescale the page: its size in numbers stays the same for pels and twips.
    EXPECT_EQ(twips.GetPageSize(), size);
}

TEST_F(wPresSpaceTest, WindowSpaceOfItsOwnOwnsAWindowDevice) {
    // Option 4 asks for a micro space, and 1 and 2 both give a normal one. All three own their
    // device object.
    struct Case {
        unsigned short options;
        uint32_t type;
    } cases[] = {{4, GPIT_MICRO}, {1, GPIT_NORMAL}, {2, GPIT_NORMAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        auto* ps = new wPresSpace(window, wLowMetric, c.options);
        ASSERT_NE(ps->GetHandle(), 0u);
        EXPECT_EQ(ps->GetFlags(),
                  wPresSpace::kindOwnsDevice | GPIA_ASSOC | c.type | uint32_t{wLowMetric});
        wDevice* device = ps->GetDevice();
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(device->GetType(), wWindowDeviceType);
        // The device object wraps the window's existing context instead of opening one, which is
        // why that context has to outlive the space.
        EXPECT_EQ(device->GetContext(), WinQueryWindowDC(hwnd));
        EXPECT_EQ(device->GetPresSpace(), ps);
        EXPECT_EQ(ps->GetPageUnits(), wLowMetric);
        delete ps;
        // The window's context stays open.
        LONG width = 0;
        EXPECT_TRUE(DevQueryCaps(WinQueryWindowDC(hwnd), CAPS_WIDTH, 1, &width));
    }
}

// Here option 0 means a micro space on the given device, not a cached one as with a window. The
// expected flags have no kindOwnsDevice, since the device belongs to the test.
TEST_F(wPresSpaceTest, DeviceSpaceIsMicroUnlessAskedOtherwise) {
    wMemoryDevice device(nullptr);
    ASSERT_NE(device.GetContext(), 0u);
    struct Case {
        unsigned short options;
        uint32_t type;
    } cases[] = {{0, GPIT_MICRO}, {4, GPIT_MICRO}, {1, GPIT_NORMAL}, {2, GPIT_NORMAL}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        wDimension page(200, 100);
        // The same device serves all four rounds, so each deleted space has to release it before
        // the next one can be associated.
        auto* ps = new wPresSpace(&device, wPelUnits, c.options, &page);
        ASSERT_NE(ps->GetHandle(), 0u);
        EXPECT_EQ(ps->GetFlags(), uint32_t{wPelUnits} | GPIA_ASSOC | c.type);
        EXPECT_EQ(ps->GetDevice(), &device);
        EXPECT_EQ(device.GetPresSpace(), ps);
        EXPECT_EQ(GpiQueryDevice(ps->GetHandle()), device.GetContext());
        SIZEL size{};
        // GPIT_NORMAL is 0, so masking with GPIT_MICRO gives exactly the expected type in both
        // cases.
        EXPECT_EQ(GpiQueryPS(ps->GetHandle(), &size) & GPIT_MICRO, c.type);
        EXPECT_EQ(ps->GetPageSize(), page);
        delete ps;
    }
}

TEST_F(wPresSpaceTest, SpaceWithoutDeviceHasTheLargestPage) {
    wDimension page(200, 100);
    wPresSpace ps(kNoDevice, wTwips, 0, &page);
    ASSERT_NE(ps.GetHandle(), 0u);
    EXPECT_EQ(ps.GetFlags(), uint32_t{wTwips});
    EXPECT_EQ(ps.GetDevice(), nullptr);
    // The page passed in is ignored when there is no device: 200 by 100 becomes 32767 by 32767.
    EXPECT_EQ(ps.GetPageSize(), wDimension(32767, 32767));
    EXPECT_EQ(ps.GetPageUnits(), wTwips);
    ps.ChangePageSize(wDimension(300, 400));
    EXPECT_EQ(ps.GetPageSize(), wDimension(300, 400));
    EXPECT_EQ(ps.GetPageUnits(), wTwips);
    ps.ChangePageUnits(wHighEnglish);
    EXPECT_EQ(ps.GetPageUnits(), wHighEnglish);
    // Size and units change independently, so each change has to carry the other value over.
    EXPECT_EQ(ps.GetPageSize(), wDimension(300, 400));
}

TEST_F(wPresSpaceTest, DestroyingTheSpaceDisconnectsItsTools) {
    auto* ps = new wPresSpace(window, wPelUnits, 0);
    Tool first(ps), second(ps);
    wRectl box(0, 0, 5, 5);
    wRegion region(ps, &box, 1);
    EXPECT_TRUE(Holds(*ps, &first));
    EXPECT_TRUE(Holds(*ps, &region));
    // The tools live on the stack and are destroyed after the space. Their pointers have to be
    // cleared now, or their destructors would reach into a deleted object.
    delete ps;
    EXPECT_EQ(first.GetPresSpace(), nullptr);
    EXPECT_EQ(second.GetPresSpace(), nullptr);
    EXPECT_EQ(region.GetPresSpace(), nullptr);
    first.DisConnect();  // nothing to leave
}

TEST_F(wPresSpaceTest, ToolsLeaveTheListWhenTheyGo) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    auto* tool = new Tool(&ps);
    Tool other(&ps);
    EXPECT_EQ(tool->GetToolFlags(), wGraphicsTool::toolConnected);
    EXPECT_EQ(tool->GetPSHandle(), ps.GetHandle());
    delete tool;
    // Deleting a tool takes it out of the list, so only the other one is left.
    EXPECT_EQ(ps.GetTools()->Count(), 1u);
    other.DisConnect();
    EXPECT_EQ(other.GetPresSpace(), nullptr);
    EXPECT_EQ(ps.GetTools()->Count(), 0u);
    ps.RemoveGraphicsTool(&other);  // not there: nothing happens
    // Connecting to nothing answers 0, a real connection 1, and repeating it 0. The repeat must
    // not enter the tool twice, so the count stays at 1.
    EXPECT_EQ(other.ConnectTo(nullptr), 0);
    EXPECT_EQ(other.ConnectTo(&ps), 1);
    EXPECT_EQ(other.ConnectTo(&ps), 0);
    EXPECT_EQ(ps.GetTools()->Count(), 1u);
}

// A tool that moves on must not be left in the list of the space it left:
// that space, going, would forget the tool's new space.
TEST_F(wPresSpaceTest, ToolMovedToAnotherSpaceLeavesTheFirst) {
    auto* first = new wPresSpace(kNoDevice, wPelUnits, 0, nullptr);
    wPresSpace second(kNoDevice, wPelUnits, 0, nullptr);
    Tool tool(first);
    ASSERT_EQ(tool.ConnectTo(&second), 1);
    EXPECT_FALSE(Holds(*first, &tool));
    EXPECT_TRUE(Holds(second, &tool));
    // Deleting the first space is the real test: a tool still in its list would be disconnected
    // here, although it now belongs to the second.
    delete first;
    EXPECT_EQ(tool.GetPresSpace(), &second);
    EXPECT_EQ(tool.GetPSHandle(), second.GetHandle());
}

// Reloading the bookkeeping disconnects the tools connected so far, so none
// is left pointing at the space without being in its list.
TEST_F(wPresSpaceTest, LoadPresAttributesStartsTheBookkeepingAgain) {
    auto* ps = new wPresSpace(kNoDevice, wPelUnits, 0, nullptr);
    Tool tool(ps);
    // Both counters are moved away from 1, so that their return to 1 below shows a real reset.
    ps->SetLCID(&tool);
    ps->SetNextSegment(9);
    ps->LoadPresAttributes();
    EXPECT_EQ(tool.GetPresSpace(), nullptr);
    // The list itself is gone, not just empty, so callers of GetTools have to allow for null.
    EXPECT_EQ(ps->GetTools(), nullptr);
    EXPECT_EQ(ps->GetNextFontId(), 1);
    EXPECT_EQ(ps->GetNextSegment(), 1);
    delete ps;
}

TEST_F(wPresSpaceTest, ReadsTheCharacterAngleAndShearOfTheSpace) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    EXPECT_EQ(ps.GetCharAngle(), wPointl(1, 0));
    EXPECT_EQ(ps.GetCharShear(), wPointl(0, 1));
    EXPECT_EQ(ps.GetCharBox(), wDimension(0, 0));
    GRADIENTL angle{3, 4};
    POINTL shear{1, 5};
    // Set through GPI, past the object, which is why LoadPresAttributes is called before the
    // values are read again.
    ASSERT_TRUE(GpiSetCharAngle(ps.GetHandle(), &angle));
    ASSERT_TRUE(GpiSetCharShear(ps.GetHandle(), &shear));
    ps.LoadPresAttributes();
    EXPECT_EQ(ps.GetCharAngle(), wPointl(3, 4));
    EXPECT_EQ(ps.GetCharShear(), wPointl(1, 5));
}

TEST_F(wPresSpaceTest, AssociatesWithDevices) {
    wMemoryDevice first(nullptr), second(nullptr);
    // Option 1 makes a normal space, which this test needs because GPI does not let a micro space
    // change its device.
    wPresSpace ps(&first, wPelUnits, 1, nullptr);
    ASSERT_EQ(ps.AssociateDevice(&second), TRUE);
    EXPECT_EQ(ps.GetDevice(), &second);
    EXPECT_EQ(second.GetPresSpace(), &ps);
    // The link runs both ways, so the device left behind has to forget the space as well.
    EXPECT_EQ(first.GetPresSpace(), nullptr);
    EXPECT_EQ(GpiQueryDevice(ps.GetHandle()), second.GetContext());
    EXPECT_EQ(ps.DisAssociateDevice(), TRUE);
    EXPECT_EQ(ps.GetDevice(), nullptr);
    EXPECT_EQ(second.GetPresSpace(), nullptr);
    EXPECT_EQ(GpiQueryDevice(ps.GetHandle()), 0u);
    // A null device is refused; giving up the device is the job of DisAssociateDevice.
    EXPECT_EQ(ps.AssociateDevice(nullptr), FALSE);
}

// A window space with a device of its own hands that device back when it
// is associated with another one, and never deletes the program's device.
TEST_F(wPresSpaceTest, OwnDeviceGoesWhenAnotherIsAssociated) {
    auto* memory = new wMemoryDevice(nullptr);
    auto* ps = new wPresSpace(window, wPelUnits, 1);
    ASSERT_EQ(ps->AssociateDevice(memory), TRUE);
    // The space no longer owns its device once the program's device has taken the place of its
    // own. With the flag still set, the destructor could delete an object that is not its to
    // delete.
    EXPECT_EQ(ps->GetFlags() & wPresSpace::kindOwnsDevice, 0u);
    delete ps;
    // An answer after the space is gone shows that the device still has an open context. The test
    // then deletes it as its owner.
    EXPECT_NE(memory->DeviceCaps(CAPS_WIDTH), 0);
    delete memory;
}

TEST_F(wPresSpaceTest, CachedSpaceKeepsTheWindowsContext) {
    wMemoryDevice memory(nullptr);
    wPresSpace ps(window, wPelUnits, 0);
    wDevice* own = ps.GetDevice();
    // A cached space refuses both calls, and a refusal has to leave no trace: it keeps its own
    // device, and the memory device is not told of any space.
    EXPECT_EQ(ps.AssociateDevice(&memory), FALSE);
    EXPECT_EQ(ps.DisAssociateDevice(), FALSE);
    EXPECT_EQ(ps.GetDevice(), own);
    EXPECT_EQ(memory.GetPresSpace(), nullptr);
}

TEST_F(wPresSpaceTest, LoadsResetsAndSwitchesTheColourTable) {
    wPresSpace ps(window, wPelUnits, 0);
    wColor table[2] = {wColor(0x123456), wColor(0xABCDEF)};
    ASSERT_EQ(ps.SetColorTable(table, 2), TRUE);
    EXPECT_EQ(long(ps.GetColor(0)), 0x123456);
    EXPECT_EQ(long(ps.GetColor(1)), 0xABCDEF);

    // An unknown command changes nothing.
    EXPECT_EQ(ps.SetColorTable(static_cast<wColorTabCmd>(2)), 0);
    EXPECT_EQ(ps.SetColorTable(static_cast<wColorTabCmd>(-1)), 0);
    EXPECT_EQ(long(ps.GetColor(1)), 0xABCDEF);

    ASSERT_EQ(ps.SetColorTable(wColorTabReset), TRUE);
    // CLR_BLUE is index 1, which held 0xABCDEF until now, so the blue read here shows that the
    // loaded table was replaced.
    EXPECT_EQ(long(ps.GetColor(CLR_BLUE)), long(kBlue));

    ASSERT_EQ(ps.SetColorTable(wColorTabRGB), TRUE);
    EXPECT_EQ(ps.Erase(wRectl(0, 0, 10, 10), wColor(0x00FF00)), TRUE);
    // In RGB mode the number given is the colour itself and not an index, so the same value comes
    // back from the screen.
    EXPECT_EQ(Pel(5, 5), 0x00FF00u);
}

TEST_F(wPresSpaceTest, SetsColoursAndMixes) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    EXPECT_EQ(ps.SetColor(wColor(CLR_RED)), TRUE);
    EXPECT_EQ(ps.SetBackColor(wColor(CLR_BLUE)), TRUE);
    EXPECT_EQ(ps.SetMix(FM_XOR), TRUE);
    EXPECT_EQ(ps.SetBackMix(BM_OVERPAINT), TRUE);
    EXPECT_EQ(GpiQueryColor(ps.GetHandle()), CLR_RED);
    EXPECT_EQ(GpiQueryBackColor(ps.GetHandle()), CLR_BLUE);
    EXPECT_EQ(GpiQueryMix(ps.GetHandle()), FM_XOR);
    EXPECT_EQ(GpiQueryBackMix(ps.GetHandle()), BM_OVERPAINT);
}

TEST_F(wPresSpaceTest, SavesRestoresAndResetsTheState) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    HPS hps = ps.GetHandle();
    LONG initial = GpiQueryColor(hps);
    ps.SetColor(wColor(CLR_RED));
    long id = ps.PushState();
    EXPECT_EQ(id, 1);
    ps.SetColor(wColor(CLR_BLUE));
    EXPECT_EQ(ps.PushState(), 2);
    ps.SetColor(wColor(CLR_GREEN));
    // States are stacked: 1 holds red and 2 holds blue. -1 goes back one state, to blue, and the
    // positive id then goes back to that saved state, to red.
    EXPECT_EQ(ps.RestoreState(-1), TRUE);
    EXPECT_EQ(GpiQueryColor(hps), CLR_BLUE);
    EXPECT_EQ(ps.RestoreState(id), TRUE);
    EXPECT_EQ(GpiQueryColor(hps), CLR_RED);
    EXPECT_EQ(ps.Reset(), TRUE);
    EXPECT_EQ(GpiQueryColor(hps), initial);
}

TEST_F(wPresSpaceTest, TransformsMoveScaleAndTurn) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    struct Case {
        const char* name;
        long (*set)(wPresSpace&);
        wPointl from, to;
    } cases[] = {
        {"model translation",
         [](wPresSpace& p) { return p.SetModelTransl(wPointl(10, 20), wTransformReplace); },
         wPointl(1, 2), wPointl(11, 22)},
        {"model scale",
         [](wPresSpace& p) {
             // Scaling keeps the given centre fixed: 10 + (11 - 10) * 2 = 12 and 10 + (12 - 10) *
             // 3 = 16.
             return p.SetModelScale(wFixed(2.0), wFixed(3.0), wPointl(10, 10), wTransformReplace);
         },
         wPointl(11, 12), wPointl(12, 16)},
        {"model rotation",
         [](wPresSpace& p) {
             // The point lies 10 to the right of the centre (10, 0). A positive quarter turn,
             // anticlockwise, puts it 10 above, at (10, 10).
             return p.SetModelRotation(wFixed(90.0), wPointl(10, 0), wTransformReplace);
         },
         wPointl(20, 0), wPointl(10, 10)},
        {"page origin",
         [](wPresSpace& p) { return p.SetPageOrigin(wPointl(-3, 4), wTransformReplace); },
         wPointl(1, 1), wPointl(-2, 5)},
        {"page scale",
         [](wPresSpace& p) { return p.SetPageScale(wFixed(0.5), wFixed(2.0), wTransformReplace); },
         wPointl(10, 10), wPointl(5, 20)},
        {"page rotation",
         [](wPresSpace& p) { return p.SetPageRotation(wFixed(180.0), wTransformReplace); },
         wPointl(10, 5), wPointl(-10, -5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Model and page transforms both take part in the conversion, so one left from the case
        // before would spoil the result.
        ps.Reset();
        ASSERT_EQ(c.set(ps), TRUE);
        wPointl point = c.from;
        ASSERT_EQ(ps.ConvertToPels(&point, 1), TRUE);
        EXPECT_EQ(point, c.to);
        // The way back has to give the starting point exactly, which these whole-number cases
        // allow.
        ASSERT_EQ(ps.ConvertFromPels(&point, 1), TRUE);
        EXPECT_EQ(point, c.from);
    }
}

TEST_F(wPresSpaceTest, AddedTransformsCombine) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    ps.SetModelTransl(wPointl(10, 0), wTransformReplace);
    ps.SetModelTransl(wPointl(0, 5), wTransformAdd);
    wPointl point(1, 1);
    ps.Convert(&point, 1, wWorldSpace, wModelSpace);
    // 1 + 10 + 0 = 11 and 1 + 0 + 5 = 6. Had the second call replaced the first, x would still be
    // 1.
    EXPECT_EQ(point, wPointl(11, 6));
}

TEST_F(wPresSpaceTest, WorldCoordinatesIncludeTheTranslation) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    ps.SetPageOrigin(wPointl(5, 7), wTransformReplace);
    ps.SetModelScale(wFixed(2.0), wFixed(2.0), wPointl(0, 0), wTransformReplace);
    // The scale comes first and the page origin after it: 1 * 2 + 5 = 7 and 2 * 2 + 7 = 11.
    EXPECT_EQ(wPointl(1, 2, &ps), wPointl(7, 11));
    // A size is converted like a point, so the origin is added to it too: 3 * 2 + 5 = 11 and 4 * 2
    // + 7 = 15.
    EXPECT_EQ(wDimension(3, 4, &ps), wDimension(11, 15));
    EXPECT_EQ(wRectl(0, 1, 10, 20, &ps), wRectl(5, 9, 25, 47));

    wPointl point(0, 0);
    // A single-coordinate setter converts its own axis, stores the result and answers it: 2 * 2 +
    // 5 = 9.
    EXPECT_EQ(point.xSet(2, &ps), 9);
    EXPECT_EQ(point.ySet(3, &ps), 13);
    EXPECT_EQ(point, wPointl(9, 13));
    wDimension size;
    EXPECT_EQ(size.SetxWidth(1, &ps), 7);
    EXPECT_EQ(size.SetyHeight(1, &ps), 9);
    wRectl rect;
    EXPECT_EQ(rect.SetxLeft(1, &ps), 7);
    EXPECT_EQ(rect.SetyBottom(1, &ps), 9);
    EXPECT_EQ(rect.SetxRight(4, &ps), 13);
    EXPECT_EQ(rect.SetyTop(4, &ps), 15);
    EXPECT_EQ(rect, wRectl(7, 9, 13, 15));
    // Without a space the values are stored as given.
    EXPECT_EQ(wPointl(1, 2, static_cast<wPresSpace*>(nullptr)), wPointl(1, 2));
}

TEST_F(wPresSpaceTest, ViewportAndCurrentPosition) {
    wPresSpace ps(kNoDevice, wPelUnits, 0, nullptr);
    ASSERT_EQ(ps.SetViewportRectangle(wRectl(10, 20, 210, 120)), TRUE);
    EXPECT_EQ(ps.GetViewportRectangle(), wRectl(10, 20, 210, 120));
    POINTL at{7, 9};
    ASSERT_TRUE(GpiSetCurrentPosition(ps.GetHandle(), &at));
    EXPECT_EQ(ps.GetCurrentPosition(), wPointl(7, 9));
}

TEST_F(wPresSpaceTest, ErasesFillsAndInverts) {
    wPresSpace ps(window, wPelUnits, 0);
    EXPECT_EQ(ps.Erase(wRectl(10, 10, 20, 20), wColor(CLR_RED)), TRUE);
    EXPECT_EQ(Painted({10, 10, 20, 20}, kRed, kWhite), "");
    EXPECT_EQ(ps.InvertRectangle(wRectl(0, 0, 100, 50)), TRUE);
    // Inversion flips every bit of the colour: red 0xFF0000 becomes 0x00FFFF and white becomes
    // black, which gives the next Erase a window with no white left.
    EXPECT_EQ(Painted({10, 10, 20, 20}, 0x00FFFF, 0x000000), "");
    ps.SetColorTable(wColorTabReset);
    EXPECT_EQ(ps.Erase(), TRUE);
    // An empty box contains no pel, so this asks for white over the whole window.
    EXPECT_EQ(Painted({0, 0, 0, 0}, kWhite, kWhite), "");
}

TEST_F(wPresSpaceTest, ErasesWithAFillPattern) {
    wPresSpace ps(window, wPelUnits, 0);
    wFillPattern red(&ps), blue(&ps);
    red.SetColor(wColor(CLR_RED));
    blue.SetColor(wColor(CLR_BLUE));
    // Blue is made current so that a red result can only come from the pattern passed to Erase.
    ASSERT_EQ(blue.SetAsCurrent(), TRUE);
    EXPECT_NE(ps.Erase(wRectl(10, 10, 30, 20), &red), GPI_ERROR);
    EXPECT_EQ(Painted({10, 10, 30, 20}, kRed, kWhite), "");
    // Without a pattern the current one fills.
    ASSERT_EQ(blue.SetAsCurrent(), TRUE);
    EXPECT_NE(ps.Erase(wRectl(10, 10, 30, 20), nullptr), GPI_ERROR);
    EXPECT_EQ(Painted({10, 10, 30, 20}, kBlue, kWhite), "");
    // Both patterns are tools of the space, so a count of 2 leaves no room for anything Erase made
    // for itself.
    EXPECT_EQ(ps.GetTools()->Count(), 2u);  // the temporary region is gone
}

// During a drag this process started, a window's space comes from the drag
// service and goes back to it.
TEST_F(wPresSpaceTest, DuringADragTheSpaceIsTheDragServices) {
    std::atomic<uint16_t>& dragging = tsr::dragdrop::DragCounter();
    // The counter belongs to the whole process, so it is raised just for the constructor and
    // lowered before any assertion could return early and leave it raised.
    ++dragging;
    auto* ps = new wPresSpace(window, wTwips, 1);
    --dragging;
    HPS hps = ps->GetHandle();
    ASSERT_NE(hps, 0u);
    // The twips and option 1 asked for have no effect: the space comes as the drag service gives
    // it, in pels and without a device object.
    EXPECT_EQ(ps->GetFlags(), wPresSpace::kindDrag);
    EXPECT_EQ(ps->GetDevice(), nullptr);
    EXPECT_EQ(ps->GetPageUnits(), wPelUnits);
    delete ps;
    // Giving the space back a second time has to fail, which shows that the destructor already did
    // it.
    EXPECT_FALSE(DrgReleasePS(hps));  // already given back
}

TEST_F(wPresSpaceTest, AnswersTheCapabilitiesOfItsDevice) {
    wPresSpace ps(window, wPelUnits, 0);
    LONG width = 0;
    ASSERT_TRUE(DevQueryCaps(GpiQueryDevice(ps.GetHandle()), CAPS_WIDTH, 1, &width));
    EXPECT_GT(width, 0);
    // The object's answer is compared with the one GPI's own device context gives for the same
    // capability.
    EXPECT_EQ(ps.DeviceCaps(CAPS_WIDTH), width);
    EXPECT_EQ(ps.DeviceCaps(CAPS_TECHNOLOGY), CAPS_TECH_RASTER_DISPLAY);
}

TEST_F(wPresSpaceTest, ResetsTheClipping) {
    wPresSpace ps(window, wPelUnits, 0);
    HPS hps = ps.GetHandle();
    wRectl box(0, 0, 10, 10);
    wRegion region(&ps, &box, 1);
    ASSERT_EQ(region.SetAsClipRegion(), 1);

    // With 0 nothing is reset, so the region stays the clip region both for GPI and in the space's
    // own record.
    EXPECT_EQ(ps.ResetClipping(0), 1);
    EXPECT_EQ(GpiQueryClipRegion(hps), region.GetHandle());
    EXPECT_EQ(ps.GetClipRegion(), &region);

    EXPECT_EQ(ps.ResetClipping(3), 1);
    EXPECT_EQ(GpiQueryClipRegion(hps), 0u);
    EXPECT_EQ(ps.GetClipRegion(), nullptr);
    // The region has to learn that it is no longer in use, or its own state would disagree with
    // the space.
    EXPECT_EQ(region.IsClipRegion(), 0);
    ps.Erase(wRectl(0, 0, 100, 50), wColor(CLR_RED));
    // The box is the whole window, so every pel has to be red; a clip left behind would keep part
    // of it white.
    EXPECT_EQ(Painted({0, 0, 100, 50}, kRed, kWhite), "");
}

}  // namespace
