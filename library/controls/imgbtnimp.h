// The object behind one image button window.
#ifndef TESSERA_CONTROLS_IMGBTNIMP_H
#define TESSERA_CONTROLS_IMGBTNIMP_H

#include <os2/pmwin.h>
#include <tessera/imagebutton.h>

#include <string>

class wImgBtnImp : public wWindow {
public:
    static constexpr ULONG stateUp = 0x0001;
    static constexpr ULONG stateDown = 0x0002;
    static constexpr ULONG stateDisabled = 0x0004;
    static constexpr ULONG stateMouse = 0x1000;  // button 1 held on the button
    static constexpr ULONG stateKey = 0x2000;    // Space or Enter held
    static constexpr ULONG stateNoop = 0x4000;   // a down radio member pressed again

    explicit wImgBtnImp(unsigned long hwnd);
    ~wImgBtnImp() override;

    long Dispatch(wMessage m) override;

    ULONG State() const { return state; }
    const RECTL& ButtonRect() const { return buttonRect; }
    const RECTL& TextRect() const { return textRect; }
    const RECTL& FaceRect() const { return faceRect; }
    const RECTL& ImageSource(unsigned i) const { return imageSource[i]; }
    const POINTL& ImagePosition(unsigned i) const { return imagePos[i]; }

    // Lays the button out for origin and size.
    void SizeButton(POINTL origin, SIZEL size);
    // The size the content asks for, as the button rectangle's (right, top).
    void AutoSize();
    // Centres one image in the space the text leaves.
    void CalcImagePos(RECTL& source, POINTL& position, SIZEL image, SIZEL offset) const;

private:
    long create(const wMessage& m);
    void processCtlData(const wImgBtnCtlData* data);
    void calcImageSizes();
    void calcTextRectl();
    void paint();
    long buttonPressed(POINTL pt);
    long buttonReleased(POINTL pt);
    long buttonClick(const wMessage& m);
    long mouseMove(const wMessage& m);
    long keyStroke(const wMessage& m);
    long keyPress();
    long keyRelease(const wMessage& m);
    long click();
    long queryCheckIndex();
    long setDefault(bool on);
    long setWindowParams(const WNDPARAMS* params);
    long queryWindowParams(WNDPARAMS* params);
    long matchMnemonic(unsigned char letter) const;
    void pressState();
    void drawFocus(HPS hps);
    void invalidateInParent(RECTL area);
    bool notify(ULONG msg, MPARAM mp1, MPARAM mp2, bool post);
    ULONG notifyMessage() const;
    void groupWalk();
    void repaint();
    void measure(RECTL& rect, ULONG flags) const;
    void setDefaultColours();
    LONG presColour(ULONG attr, LONG fallback) const;
    long presParamChanged(ULONG attr);
    bool inFace(POINTL pt) const;

    ULONG id = 0;
    ULONG style = 0;
    ULONG hasFocus = 0;
    RECTL buttonRect{};
    RECTL textRect{};
    RECTL faceRect{};
    RECTL imageSource[3]{};
    POINTL imagePos[3]{};
    ULONG images[3]{};
    POINTL focusPoints[5]{};
    POINTL pressedFocusPoints[5]{};
    POINTL framePoints[12]{};
    POINTL bevelPoints[12]{};
    ULONG state = stateUp;
    ULONG savedState = stateUp;
    SIZEL imageSize[3]{};
    HPOINTER arrowPointer = 0;
    std::string text;
    LONG textColour = 0;
    LONG textBackground = 0;
    LONG dark = 0;
    LONG middle = 0;
    LONG light = 0;
    // Set by the destructor: a handler that sent a message to the owner
    // learns whether the owner destroyed the button meanwhile.
    bool* destroyed = nullptr;
};

#endif
