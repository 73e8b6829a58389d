// A set of pels as rectangles: the value behind region handles, update
// regions and clip regions.
#ifndef TESSERA_PLATFORM_COMMON_REGION_H
#define TESSERA_PLATFORM_COMMON_REGION_H

#include <os2/os2def.h>

#include <cstddef>
#include <vector>

namespace tsr {

// Rectangles include their left and bottom edges and exclude their right
// and top edges.  The set is kept canonical (non-overlapping bands, each
// band's rectangles ordered left to right, touching rectangles of a band
// merged, equal neighbouring bands merged), so two regions holding the same
// pels compare equal.  Empty rectangles are ignored.
class Region {
public:
    Region() = default;
    explicit Region(const RECTL& rect);
    Region(const RECTL* rects, size_t count);

    bool Empty() const { return rects_.empty(); }
    // The bounding box; all zero when empty.
    RECTL Box() const;
    // Bands from bottom to top, left to right within a band.
    const std::vector<RECTL>& Rects() const { return rects_; }

    void Clear() { rects_.clear(); }
    void Unite(const Region& other);
    void Intersect(const Region& other);
    void Subtract(const Region& other);
    void Xor(const Region& other);
    void Offset(LONG dx, LONG dy);

    // this <- a op b, keeping this region's storage (a or b may be this);
    // out of memory it throws std::bad_alloc and is left empty.
    enum class SetOp { Unite, Intersect, Subtract, Xor };
    void Assign(SetOp op, const Region& a, const Region& b);

    bool Contains(LONG x, LONG y) const;
    // 0 the rectangle lies outside, 1 partly inside, 2 wholly inside.
    int Overlap(const RECTL& rect) const;

    bool operator==(const Region& other) const;

private:
    std::vector<RECTL> rects_;
};

}  // namespace tsr

#endif
