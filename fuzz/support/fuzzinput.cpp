/*
 * Feeds the fuzz targets: Input cuts the bytes from front to back, so the order of a target's
 * calls decides which bytes mean what, and a used-up input goes on giving empty texts and zeros.
 * UseCountry switches between settings that Profiles writes once, on first use, by repointing an
 * environment variable for the whole process. The checks of results go through Check, which
 * removes the profile folders and aborts, so code after a check can rely on its condition.
 */
#include "fuzzinput.h"

#include <os2/os2.h>
#include <os2/tsrstr.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace tsrfuzz {

namespace {

constexpr size_t kKeyCount = 14;

// The "PM_National" keys of one prepared country.
struct Country {
    const char* values[kKeyCount];
    bool amountsReadBack;
};

constexpr const char* kKeys[kKeyCount] = {
    "iCountry",  "iDate",     "sDate",     "iTime",    "sTime",   "s1159",  "s2359",
    "sCurrency", "iCurrency", "sThousand", "sDecimal", "iDigits", "iLzero", "sList"};

// Common conventions first, then settings a user may type that no country
// has: separators that are mask characters, digits or nothing, out-of-range
// numbers, long texts.
constexpr Country kCountries[] = {
    {{"1", "0", "/", "0", ":", "AM", "PM", "$", "0", ",", ".", "2", "0", ","}, true},
    {{"49", "1", ".", "1", ":", "", "", "DM", "3", ".", ",", "2", "1", ";"}, true},
    {{"46", "2", "-", "1", ".", "fm", "em", "kr", "2", " ", ",", "2", "1", ";"}, true},
    {{"351", "1", "-", "1", ":", "", "", "$", "4", ".", ",", "2", "0", ";"}, true},
    {{"39", "1", "/", "1", ".", "", "", "Lit.", "2", ".", ",", "0", "0", ";"}, true},
    {{"1", "7", "%", "5", "?", "a", "", "ABCDEFGHIJ", "7", "9", "", "12", "3", "%"}, false},
    {{"0", "-1", "", "1", "", "", "", "", "1", ".", ".", "-3", "0", ""}, false},
    {{"81", "2", "9", "0", "%", "AMAMAMAMAMAMAMAMAMAMAMAMAMAMAMAMAMAM", "P%M", "%s", "2", ",", ",",
      "3", "1", " "},
     false},
};
constexpr size_t kCountryCount = sizeof kCountries / sizeof kCountries[0];

// One profile folder per prepared country under a folder of this process,
// removed when the process ends.
class Profiles {
public:
    Profiles() {
        char pattern[] = "/tmp/tsr-fuzz-XXXXXX";
        if (!mkdtemp(pattern)) return;
        root_ = pattern;
        for (size_t i = 0; i < kCountryCount; ++i) {
            folders_[i] = root_ + "/" + std::to_string(i);
            std::filesystem::create_directory(folders_[i]);
            // Points TESSERA_PROFILE_DIR at this folder before its keys are written; without it
            // the variable would stay the same for every country.
            Select(i);
            for (size_t k = 0; k < kKeyCount; ++k)
                PrfWriteProfileString(HINI_USERPROFILE, tsr::Psz("PM_National"), tsr::Psz(kKeys[k]),
                                      tsr::Psz(kCountries[i].values[k]));
        }
    }
    ~Profiles() { Remove(); }
    void Remove() {
        std::error_code ignored;
        if (!root_.empty()) std::filesystem::remove_all(root_, ignored);
        // An empty root_ makes a second call, such as the destructor's, do nothing, and turns
        // Select off.
        root_.clear();
    }
    void Select(size_t i) {
        if (selected_ == i || root_.empty()) return;
        setenv("TESSERA_PROFILE_DIR", folders_[i].c_str(), 1);
        selected_ = i;
    }

private:
    std::string root_;
    std::string folders_[kCountryCount];
    // One past the last index, so the first Select never takes its country for already selected.
    size_t selected_ = kCountryCount;
};

Profiles& TheProfiles() {
    static Profiles profiles;
    return profiles;
}

}  // namespace

Input::Input(const uint8_t* data, size_t size) : pos_(data), end_(data + size) {
    if (pos_ < end_) choice_ = *pos_++;
}

std::string Input::Next() {
    const uint8_t* start = pos_;
    while (pos_ < end_ && *pos_ != 0) ++pos_;
    std::string text(reinterpret_cast<const char*>(start), static_cast<size_t>(pos_ - start));
    // Steps over the NUL, so the bytes a, 0, 0, b give "a", an empty text and "b".
    if (pos_ < end_) ++pos_;
    return text;
}

uint8_t Input::Byte() { return pos_ < end_ ? *pos_++ : 0; }

char Input::Separator(char fallback) {
    char c = static_cast<char>(Byte());
    return c != 0 ? c : fallback;
}

long Input::Number24() {
    long high = Byte();
    long middle = Byte();
    // Bytes 1, 2, 3 give 65536 + 512 + 3 = 66051. The first two are read in statements of their
    // own because | does not fix the order of its operands.
    return high << 16 | middle << 8 | Byte();
}

void Input::DateSeparators(char (&set)[kDateSeparatorSize]) {
    const char separator = Separator('/');
    const char filled[kDateSeparatorSize] = {separator, separator, '-', '/', '.', '?', 0};
    std::memcpy(set, filled, sizeof set);
}

void Input::TimeSeparators(char (&set)[kTimeSeparatorSize]) {
    const char separator = Separator(':');
    const char filled[kTimeSeparatorSize] = {0, separator, separator, '.', '?', 0};
    std::memcpy(set, filled, sizeof set);
}

bool UseCountry(uint8_t choice) {
    // With eight countries the remainder is the low three bits, apart from bit 3 that MaskOf
    // tests: choice 13 is country 5 with the default mask.
    size_t i = choice % kCountryCount;
    TheProfiles().Select(i);
    return kCountries[i].amountsReadBack;
}

// The run ends without destructors: the profile folders go first.
void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "invariant broken: %s\n", what);
    TheProfiles().Remove();
    std::abort();
}

void CheckText(const bString& text, size_t max, const char* what) {
    const char* s = text;
    Check(s != nullptr, what);
    size_t length = std::strlen(s);
    Check(length == text.Length() && length <= max, what);
}

Buffer::Buffer(size_t size) : data_(static_cast<char*>(std::malloc(size))), size_(size) {
    // The filling is nonzero, so a terminator found later was written, not left over from the
    // allocation.
    std::memset(data_, 'Z', size_);
}

Buffer::~Buffer() { std::free(data_); }

void Buffer::CheckWritten(const char* out, const char* what) const {
    Check(out >= data_ && out < data_ + size_, what);
    // Testing *out first guarantees strlen a zero to stop at; the lengths then differ if an
    // earlier zero cut the text.
    Check(*out == 0 && std::strlen(data_) == static_cast<size_t>(out - data_), what);
}

}  // namespace tsrfuzz
