// The control messages, styles and records the control objects use, with
// the platform's values.  The platform header's control groups provide them
// as their controls become real; the definitions here stand in until then.
#ifndef TESSERA_CONTROLS_CONTROLMSGS_H
#define TESSERA_CONTROLS_CONTROLMSGS_H

#include <os2/pmwin.h>

#include <cstdint>

// Buttons (the platform header's Buttons group will provide these).
#ifndef BS_PUSHBUTTON
#define BS_PUSHBUTTON 0x0000L
#define BS_CHECKBOX 0x0001L
#define BS_RADIOBUTTON 0x0003L
#define BS_AUTORADIOBUTTON 0x0004L
#define BS_3STATE 0x0005L
#define BS_PRIMARYSTYLES 0x000FL
#define BS_TEXT 0x0010L
#define BS_MINIICON 0x0020L
#define BS_BITMAP 0x0040L
#define BS_ICON 0x0080L
#endif
#ifndef BM_CLICK
#define BM_CLICK 0x0120
#define BM_QUERYCHECKINDEX 0x0121
#define BM_QUERYHILITE 0x0122
#define BM_SETHILITE 0x0123
#define BM_QUERYCHECK 0x0124
#define BM_SETCHECK 0x0125
#define BM_SETDEFAULT 0x0126
#endif
#ifndef BN_CLICKED
#define BN_CLICKED 1
#define BN_DBLCLICKED 2
#endif

// Static controls (the Static controls group).
#ifndef SS_TEXT
#define SS_TEXT 0x0001L
#endif

// Entry fields (the Entry fields group).
#ifndef EM_QUERYCHANGED
#define EM_QUERYCHANGED 0x0140
#define EM_QUERYSEL 0x0141
#define EM_SETSEL 0x0142
#define EM_SETTEXTLIMIT 0x0143
#define EM_CUT 0x0144
#define EM_COPY 0x0145
#define EM_CLEAR 0x0146
#define EM_PASTE 0x0147
#define EM_QUERYFIRSTCHAR 0x0148
#define EM_SETFIRSTCHAR 0x0149
#define EM_SETINSERTMODE 0x014C
#endif
#ifndef EN_SETFOCUS
#define EN_SETFOCUS 0x0001
#define EN_KILLFOCUS 0x0002
#define EN_CHANGE 0x0004
#define EN_SCROLL 0x0008
#define EN_OVERFLOW 0x0020
#define EN_INSERTMODETOGGLE 0x0040
#endif

// Scroll bars (the Scroll bars group).
#ifndef SBS_VERT
#define SBS_VERT 1L
#endif
#ifndef SBM_SETSCROLLBAR
#define SBM_SETSCROLLBAR 0x01A0
#define SBM_SETPOS 0x01A1
#define SBM_QUERYPOS 0x01A2
#define SBM_SETTHUMBSIZE 0x01A6
#endif
#ifndef SB_LINEUP
#define SB_LINEUP 1
#define SB_LINEDOWN 2
#define SB_PAGEUP 3
#define SB_PAGEDOWN 4
#define SB_SLIDERTRACK 5
#endif

// Window parameters (a general message the platform header still lacks).
#ifndef WM_SETWINDOWPARAMS
#define WM_SETWINDOWPARAMS 0x000A
#endif
#ifndef WPM_CTLDATA
#define WPM_CTLDATA 0x0002L
#endif

namespace tsr::controls {

// The platform's window-parameters record (WNDPARAMS).
struct WindowParams {
    ULONG fsStatus;
    ULONG cchText;
    PSZ pszText;
    ULONG cbPresParams;
    PVOID pPresParams;
    ULONG cbCtlData;
    PVOID pCtlData;
};

// The platform's button control data (BTNCDATA): 10 bytes as the platform
// counts them, the image handle last.
struct ButtonData {
    USHORT cb;
    USHORT fsCheckState;
    USHORT fsHiliteState;
    ULONG hImage;
};
constexpr USHORT kButtonDataLength = 10;

// Two 16-bit values as one message parameter, low first.
inline uintptr_t Pair(uintptr_t low, uintptr_t high) {
    return (low & 0xFFFF) | ((high & 0xFFFF) << 16);
}

}  // namespace tsr::controls

#endif
