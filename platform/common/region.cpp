// Regions as canonical bands of rectangles.  Every set operation sweeps the
// bands of both operands from the bottom up and, inside each strip where
// neither operand changes, sweeps their spans from left to right.
#include "region.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tsr {
namespace {

bool IsEmpty(const RECTL& rect) { return rect.xLeft >= rect.xRight || rect.yBottom >= rect.yTop; }

// The bands of a canonical rectangle list: rects [begin, end) share their
// bottom and top.
struct Band {
    LONG bottom = 0;
    LONG top = 0;
    size_t begin = 0;
    size_t end = 0;
};

// Walks the bands of a canonical list from the bottom up.
class BandCursor {
public:
    explicit BandCursor(const std::vector<RECTL>& rects) : rects_(rects) { Load(0); }

    bool Done() const { return band_.begin >= rects_.size(); }
    const Band& Current() const { return band_; }
    void Next() { Load(band_.end); }
    // The rectangles of the current band, whose x edges are its spans.
    const RECTL* Begin() const { return rects_.data() + band_.begin; }
    const RECTL* End() const { return rects_.data() + band_.end; }

private:
    void Load(size_t begin) {
        band_.begin = begin;
        band_.end = begin;
        if (begin >= rects_.size()) return;
        band_.bottom = rects_[begin].yBottom;
        band_.top = rects_[begin].yTop;
        while (band_.end < rects_.size() && rects_[band_.end].yBottom == band_.bottom) ++band_.end;
    }

    const std::vector<RECTL>& rects_;
    Band band_;
};

// Appends bands from the bottom up into a canonical list, each band's spans
// from left to right: empty bands are dropped, touching spans of a band
// joined, and a band that continues the previous one with the same spans
// extends it.
class BandWriter {
public:
    explicit BandWriter(std::vector<RECTL>& out) : out_(out) { out_.clear(); }

    void Begin(LONG bottom, LONG top) {
        bottom_ = bottom;
        top_ = top;
        begin_ = out_.size();
    }
    [[gnu::always_inline]] void Span(LONG left, LONG right) {
        if (left >= right) return;
        if (out_.size() > begin_ && out_.back().xRight >= left) {
            out_.back().xRight = std::max(out_.back().xRight, right);
            return;
        }
        out_.push_back(RECTL{left, bottom_, right, top_});
    }
    [[gnu::always_inline]] void End() {
        const size_t count = out_.size() - begin_;
        if (count == 0) return;
        if (bottom_ >= top_) {
            out_.resize(begin_);
            return;
        }
        if (ContinuesLast(count)) {
            for (size_t i = last_; i < begin_; ++i) out_[i].yTop = top_;
            out_.resize(begin_);
            return;
        }
        last_ = begin_;
    }

private:
    bool ContinuesLast(size_t count) const {
        if (last_ == begin_ || out_[last_].yTop != bottom_ || begin_ - last_ != count) return false;
        for (size_t i = 0; i < count; ++i) {
            const RECTL& before = out_[last_ + i];
            const RECTL& now = out_[begin_ + i];
            if (before.xLeft != now.xLeft || before.xRight != now.xRight) return false;
        }
        return true;
    }

    std::vector<RECTL>& out_;
    LONG bottom_ = 0, top_ = 0;
    size_t begin_ = 0;  // the band being written
    size_t last_ = 0;   // the band before it
};

// Which pels of a strip a set operation keeps, by whether they lie in the
// first and in the second operand.
using Op = Region::SetOp;

template <Op op>
bool Keeps(bool inA, bool inB) {
    switch (op) {
        case Op::Unite:
            return inA || inB;
        case Op::Intersect:
            return inA && inB;
        case Op::Subtract:
            return inA && !inB;
        case Op::Xor:
            return inA != inB;
    }
    return false;
}

// The spans of one operand in a strip: the x edges of a band's rectangles,
// or none.
struct SpanRange {
    const RECTL* begin = nullptr;
    const RECTL* end = nullptr;
};

// Combines two sorted, disjoint span lists into out.  Each edge of either
// list is an event; between events nothing changes.
template <Op op>
void CombineSpans(SpanRange a, SpanRange b, BandWriter& out) {
    // A strip of one operand alone keeps its spans whole or drops them.
    if (a.begin == a.end || b.begin == b.end) {
        const bool onlyA = b.begin == b.end;
        const SpanRange& only = onlyA ? a : b;
        if (Keeps<op>(onlyA, !onlyA))
            for (const RECTL* rect = only.begin; rect != only.end; ++rect)
                out.Span(rect->xLeft, rect->xRight);
        return;
    }
    const RECTL* pa = a.begin;
    const RECTL* pb = b.begin;
    bool inA = false, inB = false, kept = false;
    LONG start = 0;
    while (pa != a.end || pb != b.end) {
        const LONG xa = pa != a.end ? (inA ? pa->xRight : pa->xLeft) : 0;
        const LONG xb = pb != b.end ? (inB ? pb->xRight : pb->xLeft) : 0;
        const bool takeA = pa != a.end && (pb == b.end || xa <= xb);
        const bool takeB = pb != b.end && (pa == a.end || xb <= xa);
        const LONG x = takeA ? xa : xb;
        if (takeA) {
            if (inA) ++pa;
            inA = !inA;
        }
        if (takeB) {
            if (inB) ++pb;
            inB = !inB;
        }
        const bool keeps = Keeps<op>(inA, inB);
        if (keeps == kept) continue;
        if (keeps)
            start = x;
        else
            out.Span(start, x);
        kept = keeps;
    }
}

// out <- a op b; out is neither operand.
template <Op op>
void CombineAs(const std::vector<RECTL>& a, const std::vector<RECTL>& b, std::vector<RECTL>& out) {
    BandCursor ca(a), cb(b);
    BandWriter writer(out);
    // y is the bottom of the strip not yet handled.
    LONG y = std::numeric_limits<LONG>::min();
    while (!ca.Done() || !cb.Done()) {
        // Skip bands wholly below y.
        if (!ca.Done() && ca.Current().top <= y) {
            ca.Next();
            continue;
        }
        if (!cb.Done() && cb.Current().top <= y) {
            cb.Next();
            continue;
        }
        LONG bottom = std::numeric_limits<LONG>::max();
        if (!ca.Done()) bottom = std::min(bottom, std::max(y, ca.Current().bottom));
        if (!cb.Done()) bottom = std::min(bottom, std::max(y, cb.Current().bottom));
        bool inA = !ca.Done() && ca.Current().bottom <= bottom;
        bool inB = !cb.Done() && cb.Current().bottom <= bottom;
        // The strip ends where a band in it ends or one above it starts.
        LONG top = std::numeric_limits<LONG>::max();
        if (!ca.Done()) top = std::min(top, inA ? ca.Current().top : ca.Current().bottom);
        if (!cb.Done()) top = std::min(top, inB ? cb.Current().top : cb.Current().bottom);
        const SpanRange sa = inA ? SpanRange{ca.Begin(), ca.End()} : SpanRange{};
        const SpanRange sb = inB ? SpanRange{cb.Begin(), cb.End()} : SpanRange{};
        writer.Begin(bottom, top);
        CombineSpans<op>(sa, sb, writer);
        writer.End();
        y = top;
    }
}

// out <- a op b, with the operation compiled into the sweep.
void Combine(Op op, const std::vector<RECTL>& a, const std::vector<RECTL>& b,
             std::vector<RECTL>& out) {
    switch (op) {
        case Op::Unite:
            return CombineAs<Op::Unite>(a, b, out);
        case Op::Intersect:
            return CombineAs<Op::Intersect>(a, b, out);
        case Op::Subtract:
            return CombineAs<Op::Subtract>(a, b, out);
        case Op::Xor:
            return CombineAs<Op::Xor>(a, b, out);
    }
}

// The canonical form of any rectangles: for each strip between consecutive
// edges, the union of the spans of the rectangles that cover it.
void Canonical(const RECTL* rects, size_t count, std::vector<RECTL>& out) {
    std::vector<const RECTL*> live;
    std::vector<LONG> edges;
    for (size_t i = 0; i < count; ++i) {
        if (IsEmpty(rects[i])) continue;
        live.push_back(&rects[i]);
        edges.push_back(rects[i].yBottom);
        edges.push_back(rects[i].yTop);
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    std::sort(live.begin(), live.end(),
              [](const RECTL* l, const RECTL* r) { return l->xLeft < r->xLeft; });
    BandWriter writer(out);
    for (size_t e = 0; e + 1 < edges.size(); ++e) {
        writer.Begin(edges[e], edges[e + 1]);
        for (const RECTL* rect : live)
            if (rect->yBottom <= edges[e] && rect->yTop >= edges[e + 1])
                writer.Span(rect->xLeft, rect->xRight);
        writer.End();
    }
}

LONG Clamp(int64_t value) {
    return static_cast<LONG>(std::clamp<int64_t>(value, std::numeric_limits<LONG>::min(),
                                                 std::numeric_limits<LONG>::max()));
}

}  // namespace

Region::Region(const RECTL& rect) {
    if (!IsEmpty(rect)) rects_.push_back(rect);
}

Region::Region(const RECTL* rects, size_t count) {
    if (rects && count) Canonical(rects, count, rects_);
}

RECTL Region::Box() const {
    if (rects_.empty()) return RECTL{0, 0, 0, 0};
    RECTL box{rects_.front().xLeft, rects_.front().yBottom, rects_.front().xRight,
              rects_.back().yTop};
    for (const RECTL& rect : rects_) {
        box.xLeft = std::min(box.xLeft, rect.xLeft);
        box.xRight = std::max(box.xRight, rect.xRight);
    }
    return box;
}

void Region::Assign(SetOp op, const Region& a, const Region& b) {
    if (this != &a && this != &b) {
        try {
            Combine(op, a.rects_, b.rects_, rects_);
        } catch (...) {
            rects_.clear();  // out of memory: empty, never half a result
            throw;
        }
        return;
    }
    std::vector<RECTL> out;
    out.reserve(a.rects_.size() + b.rects_.size());
    Combine(op, a.rects_, b.rects_, out);
    rects_.swap(out);
}

void Region::Unite(const Region& other) { Assign(Op::Unite, *this, other); }

void Region::Intersect(const Region& other) { Assign(Op::Intersect, *this, other); }

void Region::Subtract(const Region& other) { Assign(Op::Subtract, *this, other); }

void Region::Xor(const Region& other) { Assign(Op::Xor, *this, other); }

// Edges pushed past the coordinate range stop at its end; rectangles that
// lose all their pels there drop out.
void Region::Offset(LONG dx, LONG dy) {
    bool clamped = false;
    auto shift = [&clamped](LONG value, LONG by) {
        int64_t moved = int64_t{value} + by;
        clamped = clamped || moved != Clamp(moved);
        return Clamp(moved);
    };
    for (RECTL& rect : rects_)
        rect = RECTL{shift(rect.xLeft, dx), shift(rect.yBottom, dy), shift(rect.xRight, dx),
                     shift(rect.yTop, dy)};
    if (!clamped) return;
    std::vector<RECTL> moved;
    moved.swap(rects_);
    Canonical(moved.data(), moved.size(), rects_);
}

bool Region::Contains(LONG x, LONG y) const {
    // The first rectangle whose band lies above y, then back through y's band.
    auto above =
        std::upper_bound(rects_.begin(), rects_.end(), y,
                         [](LONG value, const RECTL& rect) { return value < rect.yBottom; });
    for (auto it = above; it != rects_.begin();) {
        --it;
        if (it->yTop <= y) return false;
        if (it->xLeft <= x && x < it->xRight) return true;
    }
    return false;
}

int Region::Overlap(const RECTL& rect) const {
    Region part(rect);
    if (part.Empty()) return 0;
    part.Intersect(*this);
    if (part.Empty()) return 0;
    return part == Region(rect) ? 2 : 1;
}

bool Region::operator==(const Region& other) const {
    return std::equal(rects_.begin(), rects_.end(), other.rects_.begin(), other.rects_.end(),
                      [](const RECTL& l, const RECTL& r) {
                          return l.xLeft == r.xLeft && l.yBottom == r.yBottom &&
                                 l.xRight == r.xRight && l.yTop == r.yTop;
                      });
}

}  // namespace tsr
