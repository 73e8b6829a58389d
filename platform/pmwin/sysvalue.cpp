// System values: the sizes, times and settings of the desktop that the
// window manager's own parts read (double clicks, the cursor's blink, the
// alarms' tones, the borders drawn) and programs query or change.
#include <array>
#include <atomic>

#include "display/display.h"
#include "input.h"

namespace tsr::win {
namespace {

struct Default {
    LONG index;
    LONG value;
    bool settable;  // a setting, not a size of the display
};

// The values that differ from 0.  The sizes are those the window manager
// draws with; the screen's size is asked of the display.
constexpr Default kDefaults[] = {
    {SV_DBLCLKTIME, 500, true},      {SV_CXDBLCLK, 4, true},
    {SV_CYDBLCLK, 4, true},          {SV_CXSIZEBORDER, 4, false},
    {SV_CYSIZEBORDER, 4, false},     {SV_ALARM, TRUE, true},
    {SV_CURSORRATE, 500, true},      {SV_FIRSTSCROLLRATE, 200, true},
    {SV_SCROLLRATE, 50, true},       {SV_WARNINGFREQ, 880, true},
    {SV_NOTEFREQ, 1320, true},       {SV_ERRORFREQ, 440, true},
    {SV_WARNINGDURATION, 100, true}, {SV_NOTEDURATION, 60, true},
    {SV_ERRORDURATION, 200, true},   {SV_CXVSCROLL, 16, false},
    {SV_CYHSCROLL, 16, false},       {SV_CYVSCROLLARROW, 16, false},
    {SV_CXHSCROLLARROW, 16, false},  {SV_CXBORDER, 1, false},
    {SV_CYBORDER, 1, false},         {SV_CXDLGFRAME, 3, false},
    {SV_CYDLGFRAME, 3, false},       {SV_CYTITLEBAR, 20, false},
    {SV_CYVSLIDER, 16, false},       {SV_CXHSLIDER, 16, false},
    {SV_CXMINMAXBUTTON, 20, false},  {SV_CYMINMAXBUTTON, 20, false},
    {SV_CYMENU, 20, false},          {SV_CXICON, 32, false},
    {SV_CYICON, 32, false},          {SV_CXPOINTER, 32, false},
    {SV_CYPOINTER, 32, false},       {SV_CMOUSEBUTTONS, 3, false},
    {SV_CTIMERS, 0x7FFF, false},     {SV_MOUSEPRESENT, TRUE, false},
    {SV_CXBYTEALIGN, 1, false},      {SV_CYBYTEALIGN, 1, false},
    {SV_INSERTMODE, TRUE, true},     {SV_MENUROLLDOWNDELAY, 250, true},
    {SV_MENUROLLUPDELAY, 500, true}, {SV_ALTMNEMONIC, TRUE, true},
    {SV_CXICONTEXTWIDTH, 100, true}, {SV_CICONTEXTLINES, 3, true},
    {SV_CHORDTIME, 250, true},       {SV_CXCHORD, 4, true},
    {SV_CYCHORD, 4, true},           {SV_CXMOTIONSTART, 4, true},
    {SV_CYMOTIONSTART, 4, true},     {SV_ANIMATION, TRUE, true},
    {SV_ANIMATIONSPEED, 200, true},  {SV_PRINTSCREEN, TRUE, true},
};

// Indexes a program may set, besides those of kDefaults marked settable.
constexpr LONG kSettable[] = {SV_SWAPBUTTON, SV_NUMBEREDLISTS, SV_EXTRAKEYBEEP,
                              SV_SETLIGHTS,  SV_MONOICONS,     SV_KBDALTERED};

struct Table {
    std::array<std::atomic<LONG>, SV_CSYSVALUES> value{};
    std::array<bool, SV_CSYSVALUES> settable{};
    Table() {
        for (const Default& entry : kDefaults) {
            value[entry.index].store(entry.value, std::memory_order_relaxed);
            settable[entry.index] = entry.settable;
        }
        for (LONG index : kSettable) settable[index] = true;
    }
};

Table& Values() {
    static Table* table = new Table();  // outlives every thread
    return *table;
}

bool ValidIndex(LONG index) {
    if (index >= 0 && index < SV_CSYSVALUES) return true;
    pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
    return false;
}

LONG ScreenSide(LONG index) {
    LONG cx = 0, cy = 0;
    display::TheDriver().screenSize(cx, cy);
    return index == SV_CXSCREEN || index == SV_CXFULLSCREEN ? cx : cy;
}

}  // namespace

LONG SystemValue(LONG index) {
    if (index == SV_CXSCREEN || index == SV_CYSCREEN || index == SV_CXFULLSCREEN ||
        index == SV_CYFULLSCREEN)
        return ScreenSide(index);
    return Values().value[index].load(std::memory_order_relaxed);
}

}  // namespace tsr::win

using namespace tsr::win;

extern "C" LONG APIENTRY WinQuerySysValue(HWND hwndDesktop, LONG iSysValue) {
    if (!IsDesktop(hwndDesktop) || !ValidIndex(iSysValue)) return 0;
    return SystemValue(iSysValue);
}

extern "C" BOOL APIENTRY WinSetSysValue(HWND hwndDesktop, LONG iSysValue, LONG lValue) {
    if (!IsDesktop(hwndDesktop) || !ValidIndex(iSysValue)) return FALSE;
    Table& table = Values();
    if (!table.settable[iSysValue]) {
        tsr::pm::RecordError(PMERR_PARAMETER_OUT_OF_RANGE);
        return FALSE;
    }
    table.value[iSysValue].store(lValue, std::memory_order_relaxed);
    return TRUE;
}
