// The exported allocation functions: blocks of the array allocator with
// sizes of 16 bits.
//
// A size that does not fit in 16 bits is refused (null) rather than cut to
// its low 16 bits: a caller handed a smaller block than it asked for would
// write past its end.
#include <tessera/app.h>

#include <cstring>
#include <new>

namespace {

constexpr size_t kLargest = 0xFFFF;

char* NewBlock(size_t size) { return size <= kLargest ? new (std::nothrow) char[size] : nullptr; }

}  // namespace

char* _cpp_strdup(const char* text) {
    if (!text) return nullptr;
    size_t size = std::strlen(text) + 1;
    char* copy = new (std::nothrow) char[size];
    if (copy) std::memcpy(copy, text, size);
    return copy;
}

void* _cpp_malloc(size_t size) { return NewBlock(size); }

void* _cpp_calloc(size_t count, size_t size) {
    if (size && count > kLargest / size) return nullptr;
    char* block = NewBlock(count * size);
    if (block) std::memset(block, 0, count * size);
    return block;
}

void _cpp_free(void* block) { delete[] static_cast<char*>(block); }
