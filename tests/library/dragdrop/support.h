// Helpers of the drag and drop tests: a workplace object that records what
// reaches it, and a fixture with an application object, a queue and plain
// windows whose procedure hands the drag messages to their objects.
#ifndef TESSERA_TEST_DRAGDROP_SUPPORT_H
#define TESSERA_TEST_DRAGDROP_SUPPORT_H

#include <os2/os2.h>
#include <os2/tsrstr.h>
#include <tessera/app.h>
#include <tessera/dragdrop.h>
#include <tessera/window.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace dragtest {

// A workplace object that records its emphasis and conversation calls; a
// hook, when set, replaces the default of its operation.
class Recorder : public wWorkplaceObject {
public:
    explicit Recorder(unsigned long isWindow = 0) : wWorkplaceObject(isWindow) {}

    long Emphasize(unsigned long on, unsigned long kind) override {
        emphasis.emplace_back(on, kind);
        return emphasizeAnswer;
    }
    long GetItemsToDrag(tDList<wWorkplaceObject>* items, wPointl pos) override {
        ++itemRequests;
        return onItems ? onItems(items, pos) : wWorkplaceObject::GetItemsToDrag(items, pos);
    }
    long FormatDragItem(DRAGITEM* item) override {
        long done = wWorkplaceObject::FormatDragItem(item);
        if (done) formatted.push_back(*item);
        return done;
    }
    long DragOver(wDragInfo* info) override {
        return onDragOver ? onDragOver(info) : wWorkplaceObject::DragOver(info);
    }
    long Drop(wDragInfo* info) override {
        return onDrop ? onDrop(info) : wWorkplaceObject::Drop(info);
    }
    long Render(wRenderRequest* request) override {
        return onRender ? onRender(request) : wWorkplaceObject::Render(request);
    }
    void RenderComplete(wWorkplaceObject* item, unsigned short flags) override {
        completions.emplace_back(item, flags);
    }
    long EndConversation(unsigned long itemID) override {
        ended.push_back(itemID);
        return 1;
    }

    std::vector<std::pair<unsigned long, unsigned long>> emphasis;
    long emphasizeAnswer = 1;
    int itemRequests = 0;
    std::vector<DRAGITEM> formatted;  // the records FormatDragItem filled
    std::vector<std::pair<wWorkplaceObject*, unsigned short>> completions;
    std::vector<unsigned long> ended;
    std::function<long(tDList<wWorkplaceObject>*, wPointl)> onItems;
    std::function<long(wDragInfo*)> onDragOver;
    std::function<long(wDragInfo*)> onDrop;
    std::function<long(wRenderRequest*)> onRender;
};

// The text of a string handle.
inline std::string Text(HSTR handle) {
    char buffer[256] = {};
    DrgQueryStrName(handle, sizeof buffer, tsr::Psz(buffer));
    return buffer;
}

inline wPointl Point(int32_t x, int32_t y) {
    wPointl p;
    p.x = x;
    p.y = y;
    return p;
}

// Hands the drag messages to the window's object through the window layer's
// hook, as a window's dispatch does.
inline MRESULT EXPENTRY DragWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    auto* object = static_cast<wWorkplaceObject*>(WinQueryWindowPtr(hwnd, QWL_USER));
    if (!object) return WinDefWindowProc(hwnd, msg, mp1, mp2);
    long result = 0;
    if (msg == WM_BEGINDRAG)
        result = object->BeginDrag(wBeginDragMsg(wMessage(msg, mp1, mp2, nullptr)));
    else if (!DispatchDragMessage(*object, msg, mp1, mp2, result))
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return reinterpret_cast<MRESULT>(static_cast<intptr_t>(result));
}

// An application object and a message queue for the test's thread.
class DragFixture : public testing::Test {
protected:
    static constexpr const char* kClass = "DragTestWindow";

    void SetUp() override {
        hab = WinInitialize(0);
        hmq = WinCreateMsgQueue(hab, 0);
        ASSERT_NE(hmq, 0u);
        ASSERT_TRUE(WinRegisterClass(hab, tsr::Psz(kClass), DragWindowProc, 0, 4));
    }
    void TearDown() override {
        for (HWND hwnd : windows) WinDestroyWindow(hwnd);
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
    }

    // A visible top-level window at (x, y) standing for object.
    HWND WindowFor(wWorkplaceObject& object, LONG x, LONG y, LONG cx = 200, LONG cy = 100) {
        HWND hwnd = WinCreateWindow(HWND_DESKTOP, tsr::Psz(kClass), tsr::Psz(""), WS_VISIBLE, x, y,
                                    cx, cy, 0, HWND_TOP, 0, nullptr, nullptr);
        EXPECT_NE(hwnd, 0u);
        WinSetWindowPtr(hwnd, QWL_USER, &object);
        object.SetWindowHandle(hwnd);
        windows.push_back(hwnd);
        return hwnd;
    }

    // Dispatches what the queue holds now; nothing here waits.
    void Drain() {
        QMSG message{};
        while (WinPeekMsg(hab, &message, 0, 0, 0, PM_REMOVE)) WinDispatchMsg(hab, &message);
    }

    // A DRAGINFO with one item per object, as a source would fill it.
    DRAGINFO* DragOf(std::vector<wWorkplaceObject*> objects) {
        DRAGINFO* info = DrgAllocDraginfo(static_cast<ULONG>(objects.size()));
        for (ULONG i = 0; info && i < objects.size(); ++i) {
            DRAGITEM item{};
            EXPECT_EQ(objects[i]->FormatDragItem(&item), 1);
            EXPECT_TRUE(DrgSetDragitem(info, &item, sizeof item, i));
        }
        return info;
    }

    bool Published() { return AppPointer()->GetObject("__WorkplaceObjectList") != nullptr; }

    bApp app;
    HAB hab = 0;
    HMQ hmq = 0;
    std::vector<HWND> windows;
};

}  // namespace dragtest

#endif
