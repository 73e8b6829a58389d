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
    if (count > taken) std::memset(dst + taken, 0, count - taken);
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

// The room to allocate for a text of length bytes that outgrows room: at
// least twice as much, so that a run of appends copies each byte a bounded
// number of times; never more than the 32-bit fields hold.
size_t grownRoom(size_t length, size_t room) {
    if (length <= room) return room;
    return std::min(std::max(length, 2 * room), kMaxBuffer);
}

// putSource at text + base, and the NUL after the count bytes.
void putAt(char* text, size_t base, const char* s, size_t taken, size_t count) {
    putSource(text + base, s, taken, count);
    text[base + count] = 0;
}

}  // namespace

// ---- Representations --------------------------------------------------------

// The plain form: exactly the header, the text and the NUL.
bString::bStringRep* bString::newPlain(uint16_t bits, size_t length) {
    auto* rep = static_cast<bStringRep*>(std::malloc(sizeof(bStringRep) + length + 1));
    rep->header = static_cast<uint16_t>((bits & kOptionMask) | 1);
    return rep;
}

// The buffer form, or a kept plain-form text: room for the larger of
// capacity and room, and the NUL.
bString::BufferRep* bString::newBuffer(uint16_t form, uint16_t bits, size_t capacity, size_t room) {
    room = std::max(capacity, room);
    auto* rep = static_cast<BufferRep*>(std::malloc(sizeof(BufferRep) + room + 1));
    rep->header = static_cast<uint16_t>((bits & kOptionMask) | form | 1);
    rep->capacity = static_cast<uint32_t>(capacity);
    rep->length = 0;
    rep->room = static_cast<uint32_t>(room);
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
    BufferRep* rep = newBuffer(kBufferForm, processOptions(), capacity, kMinimumRoom);
    rep->length = static_cast<uint32_t>(length);
    rep_ = rep;
    char* text = textOf(rep_);
    if (length) std::memcpy(text, s, length);
    text[length] = 0;
}

bString::bStringRep* bString::clone() const {
    if (rep_->header & kBufferForm) {
        auto* old = static_cast<BufferRep*>(rep_);
        BufferRep* rep = newBuffer(kBufferForm, old->header, old->capacity, 0);
        rep->length = old->length;
        std::memcpy(textOf(rep), textOf(old), size_t{old->length} + 1);
        return rep;
    }
    size_t length = Length();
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
    if (!s) s = "";
    size_t count = n < 0 ? std::strlen(s) : static_cast<size_t>(n);
    size_t taken = n < 0 ? count : strnlen(s, count);  // bytes of s before its NUL
    catCounted(target, s, taken, count, copy != 0, replace != 0);
}

void bString::catCounted(bStringRep** target, const char* s, size_t taken, size_t count, bool copy,
                         bool replace) {
    bStringRep* old = *target;
    // The common case first: an append that fits the room of a
    // representation of this string alone (a fixed capacity: within it),
    // where a buffer-form capacity grows to the new length.
    if (!replace && (old->header & kCountMask) == 1 && hasFields(old)) {
        auto* fields = static_cast<BufferRep*>(old);
        const bool buffer = old->header & kBufferForm;
        const size_t total = fields->length + count;
        if (total <=
            ((buffer && (old->header & bStrFixedSize)) ? fields->capacity : fields->room)) {
            putAt(textOf(old), fields->length, s, taken, count);
            fields->length = static_cast<uint32_t>(total);
            if (buffer) fields->capacity = std::max(fields->capacity, fields->length);
            return;
        }
    }
    if (old->header & kBufferForm)
        catBuffer(target, s, taken, count, replace);
    else
        catPlain(target, s, taken, count, copy, replace);
}

// The plain form: appends make a kept text with room to grow; a replacement,
// or a text beyond the 32-bit fields, is exact.  Without copy the caller has
// sized the representation.
void bString::catPlain(bStringRep** target, const char* s, size_t taken, size_t count, bool copy,
                       bool replace) {
    bStringRep* old = *target;
    const bool fields = hasFields(old);
    auto* kept = static_cast<BufferRep*>(old);  // valid when fields
    const size_t base = replace ? 0 : (fields ? kept->length : std::strlen(textOf(old)));
    const size_t total = base + count;
    if (!copy) {
        putAt(textOf(old), base, s, taken, count);
        return;
    }
    bStringRep* rep;
    if (!replace && total <= kMaxBuffer) {
        BufferRep* grown =
            newBuffer(kKeptLength, old->header, 0, grownRoom(total, fields ? kept->room : base));
        grown->length = static_cast<uint32_t>(total);
        rep = grown;
    } else {
        rep = newPlain(old->header, total);
    }
    if (base) std::memcpy(textOf(rep), textOf(old), base);
    putAt(textOf(rep), base, s, taken, count);
    release(old);  // the source may lie in the old text: released only now
    *target = rep;
}

// The buffer form: the capacity grows to the new length unless it is fixed,
// and the text is cut at the capacity; a new representation when the room
// is too small or others share this one.
void bString::catBuffer(bStringRep** target, const char* s, size_t taken, size_t count,
                        bool replace) {
    auto* old = static_cast<BufferRep*>(*target);
    const size_t base = replace ? 0 : old->length;
    count = std::min(count, kMaxBuffer - base);  // the length field is 32 bits
    const size_t newLength = base + count;
    const size_t capacity = old->capacity;
    const size_t newCapacity =
        (newLength > capacity && !(old->header & bStrFixedSize)) ? newLength : capacity;
    const size_t fits = std::min(count, newCapacity - base);
    BufferRep* rep = old;
    if ((old->header & kCountMask) > 1 || newCapacity > old->room) {
        rep = newBuffer(kBufferForm, old->header, newCapacity, grownRoom(newLength, old->room));
        if (base) std::memcpy(textOf(rep), textOf(old), base);
    }
    rep->capacity = static_cast<uint32_t>(newCapacity);
    putAt(textOf(rep), base, s, std::min(taken, fits), fits);
    rep->length = static_cast<uint32_t>(base + fits);
    if (rep != old) {
        release(old);  // the source may lie in the old text: released only now
        *target = rep;
    }
}

// ---- Reading ------------------------------------------------------------------

unsigned long bString::Length() const {
    if (hasFields(rep_)) return static_cast<BufferRep*>(rep_)->length;
    return std::strlen(textOf(rep_));
}

unsigned long bString::BufferSize() const {
    if (rep_->header & kBufferForm) return static_cast<BufferRep*>(rep_)->capacity;
    return Length();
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
        BufferRep* buffer = newBuffer(kBufferForm, rep_->header, grow ? wanted : left->capacity, 0);
        buffer->length = left->length;
        std::memcpy(textOf(buffer), textOf(left), size_t{left->length} + 1);
        rep = buffer;
    } else {
        size_t leftLength = Length();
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
    if (hasFields(rep_)) {
        // The buffer form takes any length up to its capacity, a kept plain
        // text only a cut.
        auto* fields = static_cast<BufferRep*>(rep_);
        if (n > ((rep_->header & kBufferForm) ? fields->capacity : fields->length)) return;
        fields->length = static_cast<uint32_t>(n);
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
        size_t taken = strnlen(s, count);
        putSource(text + pos, s, taken, count);
        // A kept plain text ends where a shorter source ends.
        if ((rep_->header & kKeptLength) && taken < count)
            static_cast<BufferRep*>(rep_)->length = static_cast<uint32_t>(pos + taken);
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
