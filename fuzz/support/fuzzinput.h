// What every fuzz target shares: the input cut into its parts, the country
// settings an input selects, and the checks of the results.
#ifndef TESSERA_FUZZ_FUZZINPUT_H
#define TESSERA_FUZZ_FUZZINPUT_H

#include <tessera/datetime.h>
#include <tessera/text.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace tsrfuzz {

// The input bytes: a first byte of choices (bits 0 to 2 select the country
// settings, bit 3 asks for the default mask), then the target's texts parted
// by NUL bytes, then the target's single bytes (sizes, separators).
class Input {
public:
    Input(const uint8_t* data, size_t size);
    // The choice byte (0 when the input is empty).
    uint8_t Choice() const { return choice_; }
    // The next text, empty once the input is used up.
    std::string Next();
    // The next byte of the input as a number, 0 once it is used up.
    uint8_t Byte();
    // The next three bytes as one number, the first byte the highest.
    long Number24();
    // The mask text asks for: text, or the default mask (null) when the
    // choice byte says so.
    const char* MaskOf(const std::string& text) const {
        return (choice_ & 8) ? nullptr : text.c_str();
    }
    // The separator set of the low-level date (time) parser and builder,
    // its separator the next byte.
    void DateSeparators(char (&set)[kDateSeparatorSize]);
    void TimeSeparators(char (&set)[kTimeSeparatorSize]);

private:
    // The next byte as a separator character: the country settings never
    // give the zero character (it would end the text), fallback stands in.
    char Separator(char fallback);

    const uint8_t* pos_;
    const uint8_t* end_;
    uint8_t choice_ = 0;
};

// Selects one of the prepared country settings by the choice byte; answers
// true when amounts formatted under it must read back as the same amount
// (long symbols and digits or marks among the settings can prevent it).
bool UseCountry(uint8_t choice);

// Stops the run (a crash for the fuzzer, a failure for the replay) when a
// condition does not hold, naming it.
void Check(bool condition, const char* what);
// A string result: its text as long as its length and at most max bytes.
void CheckText(const bString& text, size_t max, const char* what);

// An output buffer of exactly size bytes on the heap, so that the address
// sanitizer sees every byte written past it.
class Buffer {
public:
    explicit Buffer(size_t size);
    ~Buffer();
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    char* Begin() const { return data_; }
    const char* End() const { return data_ + size_; }
    // out stands inside the buffer on a terminator that ends the text written.
    void CheckWritten(const char* out, const char* what) const;

private:
    char* data_;
    size_t size_;
};

// Runs the low-level parser of Value (bDate or bTime) over text and mask
// with the separator set.
template <class Value, size_t N>
void CheckParse(const std::string& text, const std::string& mask, char (&set)[N]) {
    Value parsed;
    const char* t = text.c_str();
    const char* m = mask.c_str();
    int result = parsed.parse(t, m, set);
    Check(result >= -1 && result <= 1, "parse answers -1, 0 or 1");
    Check(t >= text.c_str() && t <= text.c_str() + text.size(), "parse stays inside the text");
    Check(m >= mask.c_str() && m <= mask.c_str() + mask.size(), "parse stays inside the mask");
    Check(set[N - 1] == 0, "parse keeps the separator set terminated");
}

// Runs a low-level writer, write(out, mask, set, end) as the builders of
// bDate and bTime take it, over mask into a buffer of the input's size.
template <typename Write>
void CheckWrite(Input& input, const std::string& mask, char* set, Write write) {
    Buffer buffer(input.Byte() % 64 + 1);
    char* out = buffer.Begin();
    const char* m = mask.c_str();
    int result = write(out, m, set, buffer.End());
    Check(result >= -1 && result <= 1, "a writer answers -1, 0 or 1");
    Check(m >= mask.c_str() && m <= mask.c_str() + mask.size(), "a writer stays inside the mask");
    buffer.CheckWritten(out, "a writer stays inside its buffer and terminates it");
}

}  // namespace tsrfuzz

#endif
