// The smallest window program of the class library: the application object,
// a thread with a message queue, and a window of its own class that paints
// and closes.  The window closes itself after its first paint, so the
// program ends by itself on the headless display.
#include <tessera/os2.h>
#include <tessera/tessera.h>

#include <cstdio>

class HelloWindow : public wWindow {
public:
    HelloWindow() : wWindow(1) {}

    // Runs between BeginPaint and EndPaint; the first paint asks to close.
    void Paint() override {
        const wRectl& area = GetUpdateRectangle();
        std::printf("hello: painted %ld x %ld pels\n", static_cast<long>(area.xRight - area.xLeft),
                    static_cast<long>(area.yTop - area.yBottom));
        if (++paints == 1) WinPostMsg(GetWindowHandle(), WM_CLOSE, nullptr, nullptr);
    }

    // The default answer (non-zero) ends the thread's message loop.
    long Close(wMessage m) override {
        std::printf("hello: closed\n");
        return wWindow::Close(m);
    }

private:
    int paints = 0;
};

// A thread whose window lives on it: the window object belongs to the thread
// that constructs it, and the thread's message loop delivers its messages.
class HelloThread : public bThread {
public:
    long Run() override {
        HelloWindow window;
        if (!window.CreateWindow(GetDesktopWindow(), 1, wPointl(100, 100), wDimension(320, 200),
                                 WS_VISIBLE))
            return 1;
        Exec();
        return 0;
    }
};

int main() {
    bApp app;
    HAB hab = WinInitialize(0);
    bRegisterThread primary(hab);  // joins the window layer: the desktop window
    HelloThread thread;
    if (thread.Init("hello", nullptr, bMessageQueue, 512 * 1024, &primary) != 0) return 1;
    thread.Wait();
    WinTerminate(hab);
    if (thread.Result() != 0) return 1;
    std::printf("hello: ended\n");
    return 0;
}
