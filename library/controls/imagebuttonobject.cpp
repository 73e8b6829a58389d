// The program's object for an image button: creating or wrapping the
// button, its images, and its notifications.
#include <os2/pmwin.h>
#include <tessera/graphics.h>
#include <tessera/imagebutton.h>

namespace {

// Serves as the program's side of an image button window. It keeps two sets of three image
// pointers, bitmaps and icons, and the window's IBS_ICONS style bit decides which set is sent to
// the control and which getter answers. Commands are handed to the owner's PushButtonCommand,
// while reflected double clicks go through ReturnToOwner.
constexpr unsigned kImageCount = 3;

template <class Image>
void store(Image* (&slots)[kImageCount], Image* normal, Image* pressed, Image* disabled) {
    slots[wImgNormal] = normal;
    slots[wImgPressed] = pressed;
    slots[wImgDisabled] = disabled;
}

template <class Image>
void handlesOf(Image* const (&slots)[kImageCount], wImgBtnCtlData& data) {
    // An empty slot becomes handle 0, so callers may leave out images.
    for (unsigned i = 0; i < kImageCount; ++i)
        data.images[i] = slots[i] ? static_cast<uint32_t>(slots[i]->GetHandle()) : 0;
}

}  // namespace

wImageButton::wImageButton(wWindow* parent, unsigned short id, wPointl pos, wDimension size,
                           unsigned long style)
    : wControlWindow(parent) {
    CreateControl("IMAGEBUTTON", id, pos, size, style, "");
}

wImageButton::wImageButton(wWindow* parent, unsigned short id) : wControlWindow(parent, id) {}

wImageButton::~wImageButton() = default;

long wImageButton::Dispatch(wMessage m) {
    if (m.msg == WM_COMMAND || m.msg == WM_SYSCOMMAND) {
        Clicked(wCommandMsg(m));
        return 0;
    }
    if (m.msg != WM_CONTROL || !(m.flags & wMsgReflected)) return wControlWindow::Dispatch(m);
    wControlMsg control(m);
    if (control.NotifyCode() == BN_DBLCLICKED) DoubleClicked(control);
    return 0;
}

long wImageButton::Clicked(wCommandMsg m) {
    if (!owner) return 0;
    // The owner handles the message as its own, so it has to carry the owner as its window.
    m.window = owner;
    return owner->PushButtonCommand(m);
}

long wImageButton::DoubleClicked(wControlMsg m) { return ReturnToOwner(m); }

long wImageButton::SetImages(wBitmap* normal, wBitmap* pressed, wBitmap* disabled) {
    // The style must change before _SetImages runs, because that reads the bit back to choose
    // between the two arrays.
    ChangeStyle(IBS_ICONS, 0);
    store(bitmaps, normal, pressed, disabled);
    return _SetImages();
}

long wImageButton::SetImages(wIcon* normal, wIcon* pressed, wIcon* disabled) {
    ChangeStyle(IBS_ICONS, 1);
    store(icons, normal, pressed, disabled);
    return _SetImages();
}

long wImageButton::_SetImages() {
    wImgBtnCtlData data;
    if (showsIcons())
        handlesOf(icons, data);
    else
        handlesOf(bitmaps, data);
    // Both structures live in this stack frame, so the message has to be sent, not posted.
    WNDPARAMS params{};
    params.fsStatus = WPM_CTLDATA;
    params.cbCtlData = data.length;
    params.pCtlData = &data;
    return Send(WM_SETWINDOWPARAMS, reinterpret_cast<uintptr_t>(&params)) == 0 ? 1 : 0;
}

bool wImageButton::showsIcons() { return (GetStyle() & IBS_ICONS) != 0; }

wBitmap* wImageButton::GetBitmap(wImageButtonImage which) {
    // Pointers stored for the other kind remain in their array, but are not reported while the
    // style bit excludes them.
    if (which >= kImageCount || showsIcons()) return nullptr;
    return bitmaps[which];
}

wIcon* wImageButton::GetIcon(wImageButtonImage which) {
    if (which >= kImageCount || !showsIcons()) return nullptr;
    return icons[which];
}

long wImageButton::Click() { return Send(BM_CLICK); }

long wImageButton::DoubleClick() { return Send(WM_BUTTON1DBLCLK); }

long wImageButton::IsClicked() { return Send(BM_QUERYCHECK); }
