// The image button: a push button that shows one of three images (normal,
// pressed, disabled; bitmaps or icons) and an optional text with a mnemonic,
// draws its own three-dimensional frame, and behaves as a plain push
// button, a toggle button or a member of a radio group.  Its window class
// "IMAGEBUTTON" is registered for every thread that uses the window layer.
#ifndef TESSERA_IMAGEBUTTON_H
#define TESSERA_IMAGEBUTTON_H

#include <tessera/window.h>

#include <cstdint>

// The index of an image of an image button.
enum wImageButtonImage : uint32_t { wImgNormal = 0, wImgPressed = 1, wImgDisabled = 2 };

// Window style bits of an image button (the platform's window styles are
// bits 16 and up).
constexpr unsigned long IBS_TEXTOUTSIDE = 0x0001;  // text beside the face, over the parent
constexpr unsigned long IBS_TOGGLE = 0x0002;       // stays down until the next click
constexpr unsigned long IBS_RADIO = 0x0004;        // a member of its dialog's radio group
constexpr unsigned long IBS_TEXTABOVE = 0x0010;
constexpr unsigned long IBS_TEXTLEFT = 0x0020;
constexpr unsigned long IBS_TEXTRIGHT = 0x0040;   // none of the three: text below
constexpr unsigned long IBS_HELP = 0x0100;        // notifies with WM_HELP
constexpr unsigned long IBS_SYSCOMMAND = 0x0200;  // notifies with WM_SYSCOMMAND
constexpr unsigned long IBS_DEFAULT = 0x0400;     // thicker frame, reacts to Enter
constexpr unsigned long IBS_NOPOINTERFOCUS = 0x0800;
constexpr unsigned long IBS_NOFRAME = 0x1000;
constexpr unsigned long IBS_ICONS = 0x2000;  // the images are pointer handles
constexpr unsigned long IBS_AUTOSIZE = 0x4000;

// The creation data of an image button, and the control data of its
// window-parameter messages.
struct wImgBtnCtlData {
    uint32_t length = sizeof(wImgBtnCtlData);
    uint32_t images[3] = {};  // normal, pressed, disabled; 0 for none
};

// The window class "IMAGEBUTTON": creates and disposes of the object that
// implements each window.
class wImgBtnClass : public wWindowClass {
public:
    wImgBtnClass();
    wWindow* Create(unsigned long hwnd) override;
    void Destroy(wWindow* object) override;
};

#endif
