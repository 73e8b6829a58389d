// Device contexts: opened for a type, memory contexts compatible with
// another device, and the device context of a window.
#include <os2/pmgpi.h>
#include <os2/pmwin.h>
#include <tessera/graphics.h>
#include <tessera/window.h>

#include "anchor.h"

namespace {

// The driver's open data of a memory context: no logical address, the
// display driver, no driver data and no data type.
constexpr long kMemoryOpenItems = 4;

HDC openContext(wGraphicsDevice type, long count, char** data, HDC compatible) {
    return DevOpenDC(tsr::graphics::CallerAnchorBlock(), type, reinterpret_cast<PCSZ>("*"),
                     static_cast<LONG>(count), reinterpret_cast<PDEVOPENDATA>(data), compatible);
}

}  // namespace

wDevice::wDevice(wGraphicsDevice type, long count, char** data)
    : context(openContext(type, count, data, 0)), type(type) {}

wDevice::~wDevice() {
    if (context && !keepOpen) DevCloseDC(context);
}

long wDevice::Escape(long code, long inCount, void* inData, long* outCount, void* outData) {
    LONG out = outCount ? static_cast<LONG>(*outCount) : 0;
    LONG result = DevEscape(context, static_cast<LONG>(code), static_cast<LONG>(inCount),
                            static_cast<PBYTE>(inData), outCount ? &out : nullptr,
                            static_cast<PBYTE>(outData));
    if (outCount) *outCount = out;
    return result;
}

long wDevice::DeviceCaps(long index) {
    LONG value = 0;
    DevQueryCaps(context, static_cast<LONG>(index), 1, &value);
    return value;
}

wMemoryDevice::wMemoryDevice(wDevice* compatible) : wDevice(wMemoryDeviceType, 0u, 0u) {
    char display[] = "DISPLAY";
    char* data[kMemoryOpenItems] = {nullptr, display, nullptr, nullptr};
    context = openContext(wMemoryDeviceType, kMemoryOpenItems, data,
                          compatible ? compatible->GetContext() : 0);
}

wWindowDevice::wWindowDevice(wWindow* window) : wDevice(wWindowDeviceType, 0u, 1u) {
    HWND hwnd = window ? window->GetWindowHandle() : 0;
    context = WinQueryWindowDC(hwnd);
    if (!context) context = WinOpenWindowDC(hwnd);
}

// The context stays with the window.
wWindowDevice::~wWindowDevice() { context = 0; }
