// bString: the shared, reference-counted string value.
#include <tessera/text.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <strings.h>

namespace {

constexpr uint16_t kOptionMask = bStrFixedSize | bStrNLS | bStrIgnoreCase | bStrDBCS;
constexpr size_t kMinimumRoom = 8;  // text bytes the sized constructor always allocates
constexpr size_t kMaxBuffer = UINT32_MAX;

// Writes count bytes at dst as strncpy would: the bytes of s up to its NUL
// (taken of them), then NUL bytes.  s may lie inside the destination buffer.
void putSource(char* dst, const char* s, size_t taken, size_t count) {
    std::memmove(dst, s, taken);
    std::memset(dst + taken, 0, count - taken);
}

// The options a newly constructed representation takes from the process.
uint16_t processOptions() {
    return static_cast<uint16_t>((fUseNLS ? bStrNLS : 0) | (fDBCS_CP ? bStrDBCS : 0));
}

bool contains(const char* start, size_t length, const char* p) {
    auto base = reinterpret_cast<uintptr_t>(start);
    auto at = reinterpret_cast<uintptr_t>(p);
    return at >= base && at - base < length;
}

short toShort(int value) { return static_cast<short>(std::clamp(value, -SHRT_MAX, +SHRT_MAX)); }

short sign(int value) { return static_cast<short>((value > 0) - (value < 0)); }

}  // namespace

// ---- Representations --------------------------------------------------------

// The plain form: exactly the header, the text and the NUL.
bString::bStringRep* bString::newPlain(uint16_t bits, size_t length) {
    auto* rep = static_cast<bStringRep*>(std::malloc(sizeof(bStringRep) + length + 1));
    rep->header = static_cast<uint16_t>((bits & kOptionMask) | 1);
    return rep;
}

// The buffer form: room for the larger of capacity and room, and the NUL.
bString::BufferRep* bString::newBuffer(uint16_t bits, size_t capacity, size_t room) {
    auto* rep =
        static_cast<BufferRep*>(std::malloc(sizeof(BufferRep) + std::max(capacity, room) + 1));
    rep->header = static_cast<uint16_t>((bits & kOptionMask) | kBufferForm | 1);
    rep->capacity = static_cast<uint32_t>(capacity);
    rep->length = 0;
    return rep;
}

bString::bString() : rep_(newPlain(processOptions(), 0)) { textOf(rep_)[0] = 0; }

bString::bString(const char* s) {
    size_t length = s ? std::strlen(s) : 0;
    rep_ = newPlain(processOptions(), length);
    std::memcpy(textOf(rep_), s ? s : "", length + 1);
}

bString bString::FromText(const char* text, size_t length) {
    bStringRep* rep = newPlain(processOptions(), length);
    char* target = textOf(rep);
    if (length) std::memcpy(target, text, length);
    target[length] = 0;
    return bString(rep, Adopt{});
}

bString::bString(const char* s, unsigned long size) {
    size_t length = s ? std::strlen(s) : 0;
    size_t capacity = std::min<size_t>(s ? std::max<size_t>(size, length + 1) : size, kMaxBuffer);
    length = std::min(length, capacity);
    BufferRep* rep = newBuffer(processOptions(), capacity, kMinimumRoom);
    rep->length = static_cast<uint32_t>(length);
    rep_ = rep;
    char* text = textOf(rep_);
    if (length) std::memcpy(text, s, length);
    text[length] = 0;
}

bString::bStringRep* bString::clone() const {
    if (rep_->header & kBufferForm) {
        auto* old = static_cast<BufferRep*>(rep_);
        BufferRep* rep = newBuffer(old->header, old->capacity, 0);
        rep->length = old->length;
        std::memcpy(textOf(rep), textOf(old), size_t{old->length} + 1);
        return rep;
    }
    size_t length = std::strlen(textOf(rep_));
    bStringRep* rep = newPlain(rep_->header, length);
    std::memcpy(textOf(rep), textOf(rep_), length + 1);
    return rep;
}

bString& bString::operator=(const char* s) {
    cat(&rep_, s, -1, 1, 1);
    return *this;
}

bString& bString::Set(const char* s, long n) {
    cat(&rep_, s, n, 1, 1);
    return *this;
}

// ---- cat --------------------------------------------------------------------

void bString::cat(bStringRep** target, const char* s, long n, unsigned long copy,
                  unsigned long replace) const {
    bStringRep* old = *target;
    if (!s) s = "";
    size_t count = n < 0 ? std::strlen(s) : static_cast<size_t>(n);

    if (!(old->header & kBufferForm)) {
        size_t base = replace ? 0 : std::strlen(textOf(old));
        size_t total = base + count;
        bStringRep* rep = old;
        if (copy) {
            rep = newPlain(old->header, total);
            if (base) std::memcpy(textOf(rep), textOf(old), base);
        }
        char* text = textOf(rep);
        putSource(text + base, s, strnlen(s, count), count);
        text[total] = 0;
        if (copy) {
            release(old);
            *target = rep;
        }
        return;
    }

    auto* buffer = static_cast<BufferRep*>(old);
    size_t base = replace ? 0 : buffer->length;
    count = std::min(count, kMaxBuffer - base);  // the length field is 32 bits
    size_t newLength = base + count;
    size_t capacity = buffer->capacity;
    bool fixed = old->header & bStrFixedSize;
    bool shared = (old->header & kCountMask) > 1;

    if (!shared && (newLength <= capacity || fixed)) {
        size_t fits = std::min(count, capacity - base);
        char* text = textOf(old);
        putSource(text + base, s, strnlen(s, fits), fits);
        buffer->length = static_cast<uint32_t>(base + fits);
        text[base + fits] = 0;
        return;
    }
    // A new representation: grown to the new length unless the capacity is fixed.
    size_t newCapacity = (newLength > capacity && !fixed) ? newLength : capacity;
    BufferRep* rep = newBuffer(old->header, newCapacity, 0);
    char* text = textOf(rep);
    if (base) std::memcpy(text, textOf(old), base);
    size_t fits = std::min(count, newCapacity - base);
    putSource(text + base, s, strnlen(s, fits), fits);
    rep->length = static_cast<uint32_t>(base + fits);
    text[base + fits] = 0;
    release(old);  // the source may lie in the old text: released only now
    *target = rep;
}

// ---- Reading ------------------------------------------------------------------

unsigned long bString::Length() const {
    if (rep_->header & kBufferForm) return static_cast<BufferRep*>(rep_)->length;
    return std::strlen(textOf(rep_));
}

unsigned long bString::BufferSize() const {
    if (rep_->header & kBufferForm) return static_cast<BufferRep*>(rep_)->capacity;
    return std::strlen(textOf(rep_));
}

unsigned long bString::CharCount() const {
    unsigned long length = Length();
    if (!(rep_->header & bStrDBCS)) return length;
    const char* text = textOf(rep_);
    unsigned long count = 0;
    for (unsigned long i = 0; i < length;
         i += bUChar(static_cast<unsigned char>(text[i])).IsDoubleByte() ? 2 : 1)
        ++count;
    return count;
}

bUChar bString::operator[](int i) const {
    if (i < 0 || static_cast<unsigned long>(i) >= CharCount()) return bUChar();
    bUCharPtr at = bUCharPtr(textOf(rep_)) + i;
    const char* p = at;
    return bUChar(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]));
}

int bString::IsBlank() const { return strblank(textOf(rep_)); }

int bString::GetOption(bStringOpt o) const { return (rep_->header & o & kOptionMask) ? 1 : 0; }

char* bString::CopyTo(char* dst, long n, unsigned long terminate) const {
    if (!dst) return dst;
    const char* text = textOf(rep_);
    if (n < 0) return std::strcpy(dst, text);
    auto count = static_cast<size_t>(n);
    putSource(dst, text, strnlen(text, count), count);
    if (terminate && count >= 1) dst[count - 1] = 0;
    return dst;
}

bString bString::GetSubString(const char* from, long n) const {
    const char* text = textOf(rep_);
    size_t length = Length();
    bString result;
    if (n == 0 || !from || !contains(text, length, from)) return result;
    size_t rest = length - static_cast<size_t>(from - text);
    result.Set(from, static_cast<long>(n < 0 ? rest : std::min(rest, static_cast<size_t>(n))));
    return result;
}

bString bString::GetSubString(unsigned long pos, unsigned long n) const {
    if (pos >= Length()) return bString();
    return GetSubString(textOf(rep_) + pos, n > LONG_MAX ? -1 : static_cast<long>(n));
}

// ---- Comparison -------------------------------------------------------------

short bString::Compare(const char* s, short n) const {
    const char* text = textOf(rep_);
    if (!s) s = "";
    if (!(rep_->header & bStrNLS)) {
        if (n < 0) return sign(std::strcmp(text, s));
        return n == 0 ? 0 : sign(std::strncmp(text, s, static_cast<size_t>(n)));
    }
    for (long i = 0; n < 0 || i < n; ++i) {
        short difference = bUChar(static_cast<unsigned char>(text[i]))
                               .Compare(bUChar(static_cast<unsigned char>(s[i])));
        if (difference) return difference;
        if (!text[i]) break;
    }
    return 0;
}

short bString::ICompare(const char* s, short n) const {
    const char* text = textOf(rep_);
    if (!s) s = "";
    if (!(rep_->header & bStrNLS)) {
        if (n < 0) return toShort(strcasecmp(text, s));
        return n == 0 ? 0 : toShort(strncasecmp(text, s, static_cast<size_t>(n)));
    }
    for (long i = 0; n < 0 || i < n; ++i) {
        short difference = bUChar(static_cast<unsigned char>(text[i]))
                               .ICompare(bUChar(static_cast<unsigned char>(s[i])));
        if (difference) return difference;
        if (!text[i] || !s[i]) break;  // equal weights: stop at the end of either text
    }
    return 0;
}

short bString::relate(const char* s) const {
    return (rep_->header & bStrIgnoreCase) ? ICompare(s, -1) : Compare(s, -1);
}

extern "C" int cmp_BSTRING(const void* a, const void* b) {
    return static_cast<const bString*>(a)->Compare(*static_cast<const bString*>(b), -1);
}

extern "C" int cmpi_BSTRING(const void* a, const void* b) {
    return static_cast<const bString*>(a)->ICompare(*static_cast<const bString*>(b), -1);
}

// ---- Changing -----------------------------------------------------------------

bString& bString::operator+=(const char* s) {
    cat(&rep_, s, -1, 1, 0);
    return *this;
}

bString& bString::operator+=(const bString& s) {
    cat(&rep_, s, static_cast<long>(s.Length()), 1, 0);
    return *this;
}

bString bString::operator+(const char* s) const { return concat(s, s ? std::strlen(s) : 0); }

bString bString::operator+(const bString& s) const { return concat(s, s.Length()); }

// A copy of this representation with room for length more bytes, to which
// cat then appends s in place.
bString bString::concat(const char* s, unsigned long length) const {
    bStringRep* rep;
    if (rep_->header & kBufferForm) {
        auto* left = static_cast<BufferRep*>(rep_);
        size_t wanted = std::min<size_t>(size_t{left->length} + length, kMaxBuffer);
        bool grow = wanted > left->capacity && !(rep_->header & bStrFixedSize);
        BufferRep* buffer = newBuffer(rep_->header, grow ? wanted : left->capacity, 0);
        buffer->length = left->length;
        std::memcpy(textOf(buffer), textOf(left), size_t{left->length} + 1);
        rep = buffer;
    } else {
        size_t leftLength = std::strlen(textOf(rep_));
        rep = newPlain(rep_->header, leftLength + length);
        std::memcpy(textOf(rep), textOf(rep_), leftLength + 1);
    }
    cat(&rep, s, static_cast<long>(length), 0, 0);
    return bString(rep, Adopt{});
}

void bString::SetToUpper() {
    char* text = textOf(rep_);
    if (rep_->header & bStrNLS) {
        _nlsStrupr(text);
        return;
    }
    for (; *text; ++text)
        if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

void bString::SetToLower() {
    char* text = textOf(rep_);
    if (rep_->header & bStrNLS) {
        _nlsStrlwr(text);
        return;
    }
    for (; *text; ++text)
        if (*text >= 'A' && *text <= 'Z') *text = static_cast<char>(*text - 'A' + 'a');
}

void bString::AdjustLength(unsigned long n) const {
    char* text = textOf(rep_);
    if (rep_->header & kBufferForm) {
        auto* buffer = static_cast<BufferRep*>(rep_);
        if (n > buffer->capacity) return;
        buffer->length = static_cast<uint32_t>(n);
        text[n] = 0;
        return;
    }
    if (strnlen(text, n) >= n) text[n] = 0;
}

void bString::SetOption(bStringOpt o, unsigned long on) {
    auto bits = static_cast<uint16_t>(o & kOptionMask);
    rep_->header = static_cast<uint16_t>(on ? (rep_->header | bits) : (rep_->header & ~bits));
}

bString& bString::ReplaceSubString(unsigned long pos, const char* s, long n) {
    if ((rep_->header & kCountMask) > 1) cat(&rep_, "", 0, 1, 0);
    if (!s) s = "";
    size_t count = n < 0 ? std::strlen(s) : static_cast<size_t>(n);
    size_t length = Length();
    if (count == 0 || pos >= length) return *this;
    char* text = textOf(rep_);
    if (count <= length - pos) {
        putSource(text + pos, s, strnlen(s, count), count);
        return *this;
    }
    // The text is cut at pos before the append: a source inside it is copied first.
    bString source;
    if (contains(text, length + 1, s)) {
        source.Set(s, static_cast<long>(count));
        s = source;
    }
    text[pos] = 0;
    AdjustLength(pos);
    cat(&rep_, s, static_cast<long>(count), 1, 0);
    return *this;
}

bString& bString::ReplaceSubString(char* at, const char* s, long n) {
    const char* text = textOf(rep_);
    if (!at || !contains(text, Length() + 1, at)) return *this;
    return ReplaceSubString(static_cast<unsigned long>(at - text), s, n);
}
