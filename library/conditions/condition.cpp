// Conditions: the argument buffer, its stream operators and the terminator.
#include <tessera/conditions.h>
#include <tessera/thread.h>

#include <cstdio>
#include <cstring>
#include <new>

namespace {

// What the argument pointers past the last argument point at.
char emptyArgument[1] = {0};

// Capacity and length are stored in 16 bits, so a larger buffer could not be described.
constexpr unsigned maxCapacity = 0xFFFF;

}  // namespace

bCondition::bCondition(unsigned short ident, unsigned long classMask, long conditionCode,
                       unsigned int size)
    : mask(static_cast<uint32_t>(classMask)), code(static_cast<int32_t>(conditionCode)), id(ident) {
    allocate(size);
}

bCondition::bCondition(unsigned int size) : bCondition(0, 0, 0, size) {}

bCondition::~bCondition() { delete[] buffer; }

// The old contents are lost, and length and count are left for the caller to set. A failed
// allocation gives capacity 0, which makes AddArgument refuse everything.
void bCondition::allocate(unsigned int size) {
    delete[] buffer;
    if (size > maxCapacity) size = maxCapacity;
    buffer = size ? new (std::nothrow) char[size] : nullptr;
    capacity = buffer ? static_cast<uint16_t>(size) : 0;
}

bCondition& bCondition::operator=(const bCondition& other) {
    if (&other == this) return *this;
    // The buffer only grows; a larger one is kept for reuse.
    if (capacity < other.capacity) allocate(other.capacity);
    mask = other.mask;
    code = other.code;
    id = other.id;
    location = other.location;
    line = other.line;
    std::memcpy(file, other.file, fileSize);
    // Without a buffer large enough (allocation failed) no argument is kept.
    bool fits = other.length <= capacity;
    count = fits ? other.count : 0;
    length = fits ? other.length : 0;
    // The arguments lie end to end with their terminators, so one copy carries them all.
    if (length) std::memcpy(buffer, other.buffer, length);
    return *this;
}

void bCondition::clearLocation() {
    location = 0;
    line = 0;
    file[0] = 0;
}

void bCondition::Set(unsigned short ident, unsigned long classMask, long conditionCode) {
    id = ident;
    mask = static_cast<uint32_t>(classMask);
    code = static_cast<int32_t>(conditionCode);
    clearLocation();
    length = 0;
    count = 0;
    if (buffer) buffer[0] = 0;
}

bCondition* bCondition::GetNext() const {
    return link.next ? static_cast<bCondition*>(link.next->data) : nullptr;
}

// The caller must ensure that length + size + 1 does not exceed capacity. After "ab" and "c",
// length is 3 and then 5, because terminators count.
void bCondition::append(const char* text, size_t size) {
    std::memcpy(buffer + length, text, size);
    buffer[length + size] = 0;
    length = static_cast<uint16_t>(length + size + 1);
    ++count;
}

unsigned long bCondition::AddArgument(const char* text) {
    if (length >= capacity) return 0;
    if (!text) text = "";
    size_t room = capacity - length;
    size_t size = std::strlen(text);
    // Text that does not fit is cut to leave space for its terminator. With 3 bytes of room
    // "hello" is stored as "he", and the next call returns 0.
    append(text, size < room ? size : room - 1);
    return 1;
}

bCondition& bCondition::operator<<(const char* text) {
    AddArgument(text);
    return *this;
}

bCondition& bCondition::operator<<(long value) {
    // The longest 64-bit value takes 20 characters with its sign, plus the terminator.
    char digits[24];
    std::snprintf(digits, sizeof digits, "%ld", value);
    AddArgument(digits);
    return *this;
}

bCondition& bCondition::operator<<(int value) { return *this << static_cast<long>(value); }

// Ends a chain of stream operators. The thread is notified only for condDispatch and only if one
// is set; otherwise the result is 0.
unsigned long bCondition::operator<<(bCondTerminator terminator) {
    if (terminator != condDispatch || !thread) return 0;
    return thread->ConditionNotify(mask, 1);
}

void bCondition::SetLocation(unsigned short number, unsigned short lineNumber) {
    // Clearing first means a number and a file name are never both kept.
    clearLocation();
    location = number;
    line = lineNumber;
}

void bCondition::SetFileLocation(const char* name, unsigned short lineNumber) {
    clearLocation();
    line = lineNumber;
    if (!name) return;
    size_t size = strnlen(name, fileSize - 1);
    std::memcpy(file, name, size);
    file[size] = 0;
}

// The table needs room for n entries. Its pointers lead into the buffer, so they last only until
// it is refilled or replaced. Entries past count get an empty string, never null.
char** bCondition::ArgPointers(char** table, unsigned short n) const {
    if (!table) return table;
    char* next = buffer;
    for (unsigned short i = 0; i < n; ++i) {
        if (i < count) {
            table[i] = next;
            next += std::strlen(next) + 1;
        } else {
            table[i] = emptyArgument;
        }
    }
    return table;
}
