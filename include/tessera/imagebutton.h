// The image button: a push button that shows one of three images (normal,
// pressed, disabled; bitmaps or icons) and an optional text with a mnemonic,
// draws its own three-dimensional frame, and behaves as a plain push
// button, a toggle button or a member of a radio group.  Its window class
// "IMAGEBUTTON" is registered for every thread that uses the window layer.
#ifndef TESSERA_IMAGEBUTTON_H
#define TESSERA_IMAGEBUTTON_H

#include <tessera/controls.h>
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

class wBitmap;

// The program's object for one image button: creates the button (or wraps
// one of a dialog), hands it its images and turns its notifications into
// handlers.  The images are the caller's; the button only keeps pointers.
class wImageButton : public wControlWindow {
public:
    // Creates the button without text (SetText gives it one).
    wImageButton(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                 unsigned long style);
    // Wraps parent's image button with this id.
    wImageButton(wWindow* parent, unsigned short id);
    ~wImageButton() override;

    long Dispatch(wMessage m) override;
    // Default: the owner's PushButtonCommand, 0 without an owner.
    virtual long Clicked(wCommandMsg m);
    // Default: the owner's Control.
    virtual long DoubleClicked(wControlMsg m);

    // Bitmaps (or icons) as the three images, null for none; the button's
    // icon style bit follows.  1 when the button took them.
    long SetImages(wBitmap* normal, wBitmap* pressed, wBitmap* disabled);
    long SetImages(wIcon* normal, wIcon* pressed, wIcon* disabled);
    // Hands the stored images of the current kind to the button.
    long _SetImages();
    // The stored image, or null when the button shows the other kind or
    // which is no image index.
    wBitmap* GetBitmap(wImageButtonImage which);
    wIcon* GetIcon(wImageButtonImage which);

    long Click();
    long DoubleClick();
    long IsClicked();

private:
    bool showsIcons();

    wBitmap* bitmaps[3] = {};
    wIcon* icons[3] = {};
};

#endif
