// The contents of a profile and their text form.
#include <algorithm>
#include <set>
#include <utility>

#include "internal.h"

namespace tsr::prf {
namespace {

// Turns profile text into sections of lines and back, and answers lookups and edits on that form.
// Parse stores a line it can read as key=value under its key and any other nonblank line raw with
// an empty key, so that Serialize can write it back. An empty section name or key therefore marks
// kept text, which the lookups and erasures refuse to match. Values are held as bytes, a text
// value together with its ending NUL.
constexpr std::string_view kBlanks = " \t";
constexpr char kHexDigits[] = "0123456789abcdef";

std::string_view Trim(std::string_view text) {
    size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

void AppendHex(std::string& out, unsigned char byte) {
    out += kHexDigits[byte >> 4];
    out += kHexDigits[byte & 0x0F];
}

int HexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// Two hex digits at text[at] as a byte, or -1.
int HexByte(std::string_view text, size_t at) {
    // Also covers an at beyond the end, which Unescape passes for a text that stops right after
    // "\x".
    if (at + 1 >= text.size()) return -1;
    int high = HexValue(text[at]);
    int low = HexValue(text[at + 1]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// Picks the bytes Parse would lose or take for syntax: control bytes, a newline among them, and a
// space at either end, which Trim would drop. A '#' in front would make a value read as hex and a
// key line as a comment. Only names escape '=' and brackets, since the first '=' of a line ends
// its key.
bool NeedsEscape(std::string_view text, size_t at, bool name) {
    unsigned char c = static_cast<unsigned char>(text[at]);
    if (c < 0x20 || c == 0x7F) return true;
    if (name && (c == '=' || c == '[' || c == ']')) return true;
    if (at == 0 && (c == '#' || c == ';')) return true;
    return c == ' ' && (at == 0 || at + 1 == text.size());
}

std::string Escape(std::string_view text, bool name) {
    std::string out;
    out.reserve(text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] == '\\') {
            out += "\\\\";
        } else if (NeedsEscape(text, at, name)) {
            out += "\\x";
            AppendHex(out, static_cast<unsigned char>(text[at]));
        } else {
            out += text[at];
        }
    }
    return out;
}

// Fails on a backslash that starts neither "\\" nor "\x" with two hex digits; out then holds only
// the part decoded so far.
bool Unescape(std::string_view text, std::string& out) {
    out.clear();
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\\') {
            out += text[at];
        } else if (at + 1 < text.size() && text[at + 1] == '\\') {
            out += '\\';
            at += 1;
        } else if (at + 1 < text.size() && text[at + 1] == 'x' && HexByte(text, at + 2) >= 0) {
            out += static_cast<char>(HexByte(text, at + 2));
            // With the loop's own step this passes the four characters of "\x20".
            at += 3;
        } else {
            return false;
        }
    }
    return true;
}

// A value is written as text when it is bytes without a NUL ended by one NUL.
bool IsText(std::string_view value) {
    return !value.empty() && value.find('\0') == value.size() - 1;
}

// The bytes "hi" and a NUL become hi, the bytes 1 and 2 become #0102, and an empty value becomes a
// lone #. A value that is just one NUL becomes empty text.
std::string FormatValue(std::string_view value) {
    if (IsText(value)) return Escape(value.substr(0, value.size() - 1), false);
    std::string out = "#";
    for (char byte : value) AppendHex(out, static_cast<unsigned char>(byte));
    return out;
}

bool ParseValue(std::string_view text, std::string& value) {
    if (text.empty() || text[0] != '#') {
        if (!Unescape(text, value)) return false;
        // Puts back the NUL that FormatValue left out, so "key=" reads as one NUL, not as an empty
        // value.
        value += '\0';
        return true;
    }
    value.clear();
    for (size_t at = 1; at < text.size(); at += 2) {
        // An odd digit count fails here at the last digit, and Parse then keeps the whole line
        // raw.
        int byte = HexByte(text, at);
        if (byte < 0) return false;
        value += static_cast<char>(byte);
    }
    return true;
}

// The application name of a header line "[name]", or false.
bool ParseHeader(std::string_view line, std::string& name) {
    if (line.size() < 2 || line.front() != '[' || line.back() != ']') return false;
    // Trimming comes before unescaping so that a blank written as \x20 at the edge of a name
    // survives.
    return Unescape(Trim(line.substr(1, line.size() - 2)), name) && !name.empty();
}

bool ParseKeyLine(std::string_view line, std::string& key, std::string& value) {
    // Splitting at the first '=' leaves later ones to the value: "a=b=c" is key a with value b=c.
    size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    return Unescape(Trim(line.substr(0, equals)), key) && !key.empty() &&
           ParseValue(Trim(line.substr(equals + 1)), value);
}

}  // namespace

// Sections without a name hold the lines before the first header and the
// lines under a header that could not be read: all of them are kept lines.
ProfileData ProfileData::Parse(std::string_view text) {
    ProfileData data;
    data.sections_.push_back(Section{});
    // An index, not a pointer, because adding a section may move the others.
    size_t current = 0;
    // The first of two equal keys in a section wins; the later line is kept raw.
    std::set<std::pair<size_t, std::string>> seen;  // (section, key) already read
    std::string name, key, value;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view raw = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
        std::string_view line = raw;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = Trim(line);
        if (line.empty()) continue;
        Section* section = &data.sections_[current];
        if (line[0] == '[') {
            if (ParseHeader(line, name)) {
                // A repeated header continues the earlier section, so its keys are merged there
                // and written under one header.
                Section* found = data.FindSection(name);
                if (!found) {
                    data.sections_.push_back(Section{name, {}});
                    found = &data.sections_.back();
                }
                current = static_cast<size_t>(found - data.sections_.data());
                continue;
            }
            // A fresh unnamed section keeps the lines that follow from being read as keys of the
            // previous application. The bad header becomes its first line and has the same effect
            // when the written text is parsed again.
            data.sections_.push_back(Section{});
            current = data.sections_.size() - 1;
            section = &data.sections_.back();
        } else if (line[0] != ';' && line[0] != '#' && !section->name.empty() &&
                   ParseKeyLine(line, key, value) && seen.emplace(current, key).second) {
            section->lines.push_back(Line{key, value});
            continue;
        }
        // Stores raw rather than the trimmed line, so indentation and a carriage return are
        // written back.
        section->lines.push_back(Line{std::string(), std::string(raw)});
    }
    return data;
}

std::string ProfileData::Serialize() const {
    std::string out;
    for (const Section& section : sections_) {
        // A header with nothing under it is dropped at the next write.
        if (section.lines.empty()) continue;
        if (!out.empty()) out += '\n';
        if (!section.name.empty()) out += '[' + Escape(section.name, true) + "]\n";
        for (const Line& line : section.lines) {
            if (line.key.empty())
                out += line.value;
            else
                out += Escape(line.key, true) + '=' + FormatValue(line.value);
            out += '\n';
        }
    }
    return out;
}

ProfileData::Section* ProfileData::FindSection(std::string_view app) {
    return const_cast<Section*>(std::as_const(*this).FindSection(app));
}

const ProfileData::Section* ProfileData::FindSection(std::string_view app) const {
    // Without this an empty name would match the first unnamed section.
    if (app.empty()) return nullptr;
    for (const Section& section : sections_)
        if (section.name == app) return &section;
    return nullptr;
}

bool ProfileData::HasKeys(const Section& section) {
    return std::any_of(section.lines.begin(), section.lines.end(),
                       [](const Line& line) { return !line.key.empty(); });
}

// The answer points into this object and holds only until its sections or lines change.
const std::string* ProfileData::Find(std::string_view app, std::string_view key) const {
    const Section* section = FindSection(app);
    if (!section || key.empty()) return nullptr;
    for (const Line& line : section->lines)
        if (line.key == key) return &line.value;
    return nullptr;
}

std::vector<std::string> ProfileData::AppNames() const {
    std::vector<std::string> names;
    for (const Section& section : sections_)
        if (!section.name.empty() && HasKeys(section)) names.push_back(section.name);
    return names;
}

bool ProfileData::HasApp(std::string_view app) const {
    const Section* section = FindSection(app);
    return section && HasKeys(*section);
}

// Appends to names without clearing it. An application with only kept lines counts as not found,
// as in AppNames.
bool ProfileData::KeyNames(std::string_view app, std::vector<std::string>& names) const {
    const Section* section = FindSection(app);
    if (!section || !HasKeys(*section)) return false;
    for (const Line& line : section->lines)
        if (!line.key.empty()) names.push_back(line.key);
    return true;
}

// Both app and key must be nonempty: an empty key would match a kept line and overwrite it.
bool ProfileData::Set(std::string_view app, std::string_view key, std::string_view value) {
    Section* section = FindSection(app);
    if (!section) {
        sections_.push_back(Section{std::string(app), {}});
        section = &sections_.back();
    }
    for (Line& line : section->lines) {
        if (line.key != key) continue;
        // Reporting no change lets Update leave the file alone.
        if (line.value == value) return false;
        line.value = value;
        return true;
    }
    section->lines.push_back(Line{std::string(key), std::string(value)});
    return true;
}

bool ProfileData::Erase(std::string_view app, std::string_view key) {
    Section* section = FindSection(app);
    if (!section) return false;
    auto found = std::find_if(section->lines.begin(), section->lines.end(),
                              [&](const Line& line) { return line.key == key; });
    // The empty key is refused because find_if would have matched a kept line with it.
    if (key.empty() || found == section->lines.end()) return false;
    section->lines.erase(found);
    // A section that still has comments stays, though AppNames no longer lists it once its keys
    // are gone.
    if (section->lines.empty()) EraseApp(app);
    return true;
}

// Takes the section's kept lines, comments included, along with its keys.
bool ProfileData::EraseApp(std::string_view app) {
    const Section* section = FindSection(app);
    if (!section) return false;
    sections_.erase(sections_.begin() + (section - sections_.data()));
    return true;
}

}  // namespace tsr::prf
