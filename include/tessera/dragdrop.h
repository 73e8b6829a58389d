// Drag and drop: exchange methods, workplace objects and the classes that
// carry one drag message to them.
#ifndef TESSERA_DRAGDROP_H
#define TESSERA_DRAGDROP_H

#include <tessera/collections.h>
#include <tessera/graphics.h>
#include <tessera/semaphores.h>
#include <tessera/text.h>

#include <cstdint>

// The platform's drag records (declared with their layouts by the platform).
typedef struct _DRAGITEM DRAGITEM;
typedef struct _DRAGINFO DRAGINFO;
typedef struct _DRAGTRANSFER DRAGTRANSFER;

class wBeginDragMsg;
class wIcon;
class wPrinterSetup;

// One rendering mechanism and format, as "<mechanism,format>".
class wObjectExchange {
public:
    wObjectExchange(const char* mechanism, const char* format);
    ~wObjectExchange();

    // A new string with the element text.
    bString* BuildElement();
    // Replaces the pair from an element text: 1, or 0 with the pair unchanged.
    int Parse(const char* text);

    const bString& Mechanism() const { return mechanism; }
    const bString& Format() const { return format; }

private:
    bString mechanism;
    bString format;
};

// Exchange methods in order, the native pair first.  The list does not own
// the pairs callers insert; the pairs Parse allocates are freed when they
// leave the list through Clear or the list's destruction (a pair removed
// singly belongs to whoever removed it).
class wObjectExchangeList : public tDList<wObjectExchange> {
public:
    wObjectExchangeList();
    ~wObjectExchangeList() override;
    wObjectExchangeList(const wObjectExchangeList&) = delete;
    wObjectExchangeList& operator=(const wObjectExchangeList&) = delete;

    void Clear() override;

    // Appends a pair per element found: 1 when the whole text was read, 0
    // when it stopped at a malformed element.
    int Parse(const char* text);
    // A new string with the list text.
    bString* BuildElementString();
    // The first pair, or null.
    wObjectExchange* NativeRMF();

private:
    bool append(const char* mechanism, const char* format);
    // Deletes the pairs Parse allocated that are still in the list.
    void freeParsed();

    bDList parsed;  // the pairs Parse allocated, not owned
};

// How one item looks while dragged: the image fields of the platform's
// DRAGIMAGE record.
class wDragImage {
public:
    wDragImage(wIcon* icon, unsigned long transparent = 0);
    wDragImage(wBitmap* bitmap);
    wDragImage(wPointl* points, unsigned short count, unsigned long closed = 0);
    ~wDragImage();
    wDragImage(const wDragImage&) = delete;
    wDragImage& operator=(const wDragImage&) = delete;

    // 1 icon, 2 bitmap, 4 polygon.
    unsigned long GetType() const { return fl & 7u; }
    void SetImageSize(wDimension size);

    uint32_t fl = 0;
    uint16_t pointCount = 0;
    uintptr_t image = 0;  // a pointer or bitmap handle, or the address of the points
    wDimension imageSize;
};

class wDragInfo;
class wRenderRequest;
struct wDragDetail;

// Capabilities of a workplace object (SetDragCapabilities); the operations
// travel as the drag item's DO_COPYABLE, DO_MOVEABLE and DO_LINKABLE.
enum DragCapability : uint16_t {
    wDragMayDrag = 0x0002,       // the object may start a drag
    wDragAcceptsDrops = 0x0004,  // the object accepts drops
    wDragCopyable = 0x0010,
    wDragMoveable = 0x0020,
    wDragLinkable = 0x0040
};

enum DragImageUseOpt : uint32_t {
    wDragOwnImage = 0,
    wDragNoImage = 0x10000,
    wDragShadowIcon = 0x20000
};

// An object that takes part in drag and drop; the base of every window.
class wWorkplaceObject : public bEventListener {
public:
    explicit wWorkplaceObject(unsigned long isWindow);
    // Rebuilds an object from a drag item of another process.
    wWorkplaceObject(DRAGITEM* item, unsigned long unused);
    ~wWorkplaceObject() override;
    wWorkplaceObject(const wWorkplaceObject&) = delete;
    wWorkplaceObject& operator=(const wWorkplaceObject&) = delete;

    virtual long GetItemsToDrag(tDList<wWorkplaceObject>* items, wPointl pos);
    virtual long FormatDragItem(DRAGITEM* item);
    virtual long BeginDrag(wBeginDragMsg msg);
    virtual long DragOver(wDragInfo* info);
    virtual long DragLeave(wDragInfo* info);
    virtual long Drop(wDragInfo* info);
    virtual long DropHelp(wDragInfo* info);
    virtual long Render(wRenderRequest* request);
    virtual void RenderComplete(wWorkplaceObject* item, unsigned short flags);
    virtual long EndConversation(unsigned long itemID);
    virtual long Emphasize(unsigned long on, unsigned long kind);
    virtual long Print(wPrinterSetup* printer);
    virtual long Shred(wDragInfo* info);

    void SetType(const char* type);
    void SetTrueType(const char* type);
    void SetTargetName(const char* name);
    void SetContainerName(const char* name);
    void SetDragImage(wDragImage* image);
    void SetName(const char* name);
    bString GetType();
    bString GetTrueType();
    bString GetTargetName();
    bString GetContainerName();
    bString GetName();
    unsigned long GetDragID();
    wDragImage* GetDragImage();

    void SetDragCapabilities(unsigned short caps);
    void SetDragImageUse(DragImageUseOpt opt);
    unsigned long SetDragImagePosition(wPointl offset, unsigned long relative);
    wPointl GetDragImagePosition();
    wObjectExchangeList* ExchangeMethods();
    void SetupStruct();

    // Target side.
    long SendRenderRequest(wWorkplaceObject* item, wObjectExchange* method,
                           const char* renderToName, long targetInfo, unsigned short operation);
    long SendEndConversation(wWorkplaceObject* item);
    long FreeDragTransferResources();
    long VerifyType(bString type);
    long VerifyTrueType(bString type);
    long VerifyExchangeMethod(wObjectExchangeList* list);
    long VerifyNativeExchangeMethod(wObjectExchangeList* list);
    // Source side.
    long PostRenderComplete(wRenderRequest* request, unsigned short flags, unsigned long retry);
    // Either side.
    long FreeDragInfoResources();

    // The platform window that stands for the object, and the flags word.
    unsigned long GetWindowHandle() const { return window; }
    void SetWindowHandle(unsigned long hwnd) { window = static_cast<uint32_t>(hwnd); }
    unsigned long GetFlags() const { return flags; }
    // The drag item of the drag message being handled, or null.
    DRAGITEM* GetDragItem() const;
    // Null clears it without creating the detail record.
    void SetDragItem(DRAGITEM* item);

protected:
    wDragDetail* detail = nullptr;
    bString name;
    uint32_t window = 0;
    uint32_t flags = 0;

private:
    wDragDetail& Detail();
};

// The items of a drag as a target sees them, built for one drag message.
class wDragInfo {
public:
    wDragInfo(DRAGINFO* info, wWorkplaceObject* target);
    ~wDragInfo();
    wDragInfo(const wDragInfo&) = delete;
    wDragInfo& operator=(const wDragInfo&) = delete;

    unsigned short Count() const { return count; }
    wWorkplaceObject* Item(unsigned short i) const { return i < count ? items[i] : nullptr; }
    wPointl Position() const { return position; }
    void SetPosition(wPointl pos) { position = pos; }

    wWorkplaceObject** items = nullptr;
    uint16_t count = 0;
    uint32_t ownsItems = 0;
    wPointl position;
};

// One render request as the source sees it; it belongs to the handler.
class wRenderRequest {
public:
    explicit wRenderRequest(DRAGTRANSFER* transfer);
    ~wRenderRequest();
    wRenderRequest(const wRenderRequest&) = delete;
    wRenderRequest& operator=(const wRenderRequest&) = delete;

    wWorkplaceObject* item = nullptr;
    wWorkplaceObject* requester = nullptr;
    wObjectExchange method{"", ""};
    bString renderToName;
    uint32_t ownsItem = 0;
    uint32_t targetInfo = 0;
    uint16_t operation = 0;
};

// Non-zero while a drag started by this process runs.
unsigned short IsAppDragging();
// The pointer handle of the shared shadow icon, 0 when there is none.
unsigned long GetShadowIcon();

// The window layer's hook into the drag conversation (the library's own):
// delivers a drag protocol message to target's operation for it, with the
// wrapper that operation takes.  True, with the reply to the platform in
// reply, when target answered it; false for any other message and for a
// drag message without its record in mp1, which then gets the default
// processing of the caller.
bool DispatchDragMessage(wWorkplaceObject& target, unsigned long msg, void* mp1, void* mp2,
                         long& reply);

#endif
