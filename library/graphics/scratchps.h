// A presentation space for the length of one operation of a tool made
// without one.
#ifndef TESSERA_GRAPHICS_SCRATCHPS_H
#define TESSERA_GRAPHICS_SCRATCHPS_H

#include <tessera/graphics.h>
#include <tessera/window.h>

#include <memory>

namespace tsr::graphics {

// The desktop window's cached presentation space while the desktop wrapper
// exists; otherwise a micro presentation space on a memory device
// compatible with the screen, which has the screen's fonts and formats.
class ScratchPresSpace {
public:
    ScratchPresSpace() {
        if (wWindow* desktop = GetDesktopWindow()) {
            ps = std::make_unique<wPresSpace>(desktop, wPelUnits, 0);
            return;
        }
        device = std::make_unique<wMemoryDevice>(nullptr);
        ps = std::make_unique<wPresSpace>(device.get(), wPelUnits, 0, nullptr);
    }
    ScratchPresSpace(const ScratchPresSpace&) = delete;
    ScratchPresSpace& operator=(const ScratchPresSpace&) = delete;

    wPresSpace* get() const { return ps.get(); }

private:
    std::unique_ptr<wMemoryDevice> device;  // outlives the presentation space
    std::unique_ptr<wPresSpace> ps;
};

}  // namespace tsr::graphics

#endif
