// Resource scripts, a subset of the platform's resource language:
//
//   #define NAME number
//   CODEPAGE 850
//   STRINGTABLE [options] BEGIN id, "text" ... END
//   RCDATA id [options] BEGIN 1, 2L, "bytes" ... END
//   BITMAP id [options] file      (also POINTER and ICON)
//   RESOURCE type id [options] file
//
// BEGIN and END may be written { and }; comments are // and /* */.  Strings
// take the C escapes (\n \t \r \a \b \f \v \\ \" \' \ooo \xHH) and "" for a
// quote; adjacent strings join.  In RCDATA a number is 16 bits unless it
// ends in L (32 bits), little-endian; strings are their bytes without a NUL.
// String tables are stored as the platform stores them: bundles of sixteen
// ids (bundle number id / 16 + 1), each a 16-bit code page followed by
// sixteen entries of a length byte (text and NUL) and the text with its NUL;
// a missing id is an empty entry (length 1).
//
// A BITMAP file must be a bitmap file or bitmap array that the graphics'
// reader reads whole (every entry of an array); a POINTER or ICON file a
// pointer or icon file or an array of them that the window manager's
// reader reads whole, or a PNG image (what the platform also loads
// pointers from).  Error messages show the script's unprintable bytes
// as \xHH.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>

#include "pmgpi/bitmapfile.h"
#include "pmwin/pointerfile.h"
#include "rc.h"

namespace tsr::rc {
namespace {

// A type number is half of the key a resource is stored under, so "BITMAP 7 a.bmp" and "RESOURCE 2
// 7 b.bmp" collide and the second is reported as a duplicate.
constexpr uint32_t kPointer = 1, kBitmap = 2, kString = 5, kRcData = 9;
constexpr uint32_t kDefaultCodePage = 850;
constexpr size_t kMaxStringBytes = 254;  // the length byte counts the NUL too

enum class Kind { Word, Number, String, Comma, Begin, End, Eof };

// A default token is Eof. The lexer and Parser::Fail both rely on this: handing out a fresh token
// is how they stop the parser's loops.
struct Token {
    Kind kind = Kind::Eof;
    std::string text;     // word, or the bytes of a string
    int64_t value = 0;    // number
    bool isLong = false;  // number ended in L
    int line = 0;
};

// A failure at a line of the script.
struct Failure {
    int line;
    std::string message;
};

// Bytes of the script as they may be shown in a message: printable ASCII as
// it is, every other byte as \xHH.
std::string Printable(const std::string& bytes) {
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (char c : bytes) {
        unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            text += c;
        } else {
            text += "\\x";
            text += kHex[byte >> 4];
            text += kHex[byte & 0xF];
        }
    }
    return text;
}

// What is wrong with the contents of a file whose leading bytes are right,
// or null.
using ContentCheck = const char* (*)(const std::vector<uint8_t>& data);

const char* CheckBitmap(const std::vector<uint8_t>& data) {
    gpi::BitmapImage image;
    return gpi::ReadBitmapFile(data.data(), data.size(), 0, 0, image);
}

const std::string kPngSignature("\x89PNG\r\n\x1a\n");

bool StartsWith(const std::vector<uint8_t>& data, const std::string& signature) {
    return data.size() >= signature.size() &&
           std::equal(signature.begin(), signature.end(), data.begin(),
                      [](char s, uint8_t d) { return static_cast<uint8_t>(s) == d; });
}

// A PNG is taken as its signature says (the platform's loader decodes it);
// the platform's own files are read whole (every entry of an array).
const char* CheckPointer(const std::vector<uint8_t>& data) {
    if (StartsWith(data, kPngSignature)) return nullptr;
    win::PointerFileImage image;
    return win::ReadPointerFile(data.data(), data.size(), 32, 32, image);
}

// The images a file statement may embed, told by their leading bytes.
struct ImageKind {
    const char* name;
    std::vector<std::string> signatures;
    ContentCheck check = nullptr;

    bool Holds(const std::vector<uint8_t>& data) const {
        for (const std::string& signature : signatures)
            if (StartsWith(data, signature)) return true;
        return false;
    }
};

const ImageKind kBitmapImage{"a bitmap (bitmap file or bitmap array)", {"BM", "BA"}, CheckBitmap};
const ImageKind kPointerImage{"a pointer or icon (pointer, icon, bitmap array or PNG file)",
                              {"PT", "CP", "IC", "CI", "BA", kPngSignature},
                              CheckPointer};

class Lexer {
public:
    explicit Lexer(const std::string& text) : text_(text) {}

    // Answers the next token; fills *failure and answers Eof on a bad one.
    Token Next(std::optional<Failure>* failure) {
        SkipBlanks();
        Token token;
        token.line = line_;
        if (pos_ >= text_.size()) return token;
        char c = text_[pos_];
        if (c == ',') {
            ++pos_;
            token.kind = Kind::Comma;
        } else if (c == '{' || c == '}') {
            ++pos_;
            token.kind = c == '{' ? Kind::Begin : Kind::End;
        } else if (c == '"') {
            if (!ReadString(&token, failure)) return Token{};
        } else if (isdigit(static_cast<unsigned char>(c)) || c == '-') {
            if (!ReadNumber(&token, failure)) return Token{};
        } else if (IsWordChar(c) || c == '#') {
            token.kind = Kind::Word;
            size_t start = pos_++;
            while (pos_ < text_.size() && IsWordChar(text_[pos_])) ++pos_;
            token.text = text_.substr(start, pos_ - start);
            if (token.text == "BEGIN") token.kind = Kind::Begin;
            if (token.text == "END") token.kind = Kind::End;
        } else {
            *failure =
                Failure{line_, "unexpected character '" + Printable(std::string(1, c)) + "'"};
            return Token{};
        }
        return token;
    }

    // The rest of the current line (for directives).
    std::string RestOfLine() {
        size_t end = text_.find('\n', pos_);
        if (end == std::string::npos) end = text_.size();
        std::string rest = text_.substr(pos_, end - pos_);
        pos_ = end;
        return rest;
    }

private:
    // Path characters belong to words so that file names can stand unquoted. Comments are
    // recognized only between tokens, so the slashes in "art//logo.bmp" stay part of the name.
    static bool IsWordChar(char c) {
        return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/' ||
               c == '\\' || c == '-';
    }

    // Newlines are counted here, also inside block comments, and nowhere else; any new code that
    // steps over a newline must count it too. A block comment left open runs to the end of the
    // text.
    void SkipBlanks() {
        while (pos_ < text_.size()) {
            if (text_[pos_] == '\n') {
                ++line_;
                ++pos_;
            } else if (isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (text_.compare(pos_, 2, "//") == 0) {
                while (pos_ < text_.size() && text_[pos_] != '\n') ++pos_;
            } else if (text_.compare(pos_, 2, "/*") == 0) {
                size_t end = text_.find("*/", pos_ + 2);
                end = end == std::string::npos ? text_.size() : end + 2;
                for (; pos_ < end; ++pos_)
                    if (text_[pos_] == '\n') ++line_;
            } else {
                return;
            }
        }
    }

    // Base 0 lets strtoll take 0x as hexadecimal and a leading 0 as octal, so 0x10 is 16 and 010
    // is 8. Values too large for 64 bits come back clamped to the limit, and the range checks in
    // Id and RcData then reject them.
    bool ReadNumber(Token* token, std::optional<Failure>* failure) {
        const char* start = text_.c_str() + pos_;
        char* end = nullptr;
        long long value = strtoll(start, &end, 0);
        if (end == start || (*start == '-' && end == start + 1)) {
            *failure = Failure{line_, "malformed number"};
            return false;
        }
        pos_ += static_cast<size_t>(end - start);
        token->kind = Kind::Number;
        token->value = value;
        if (pos_ < text_.size() && (text_[pos_] == 'L' || text_[pos_] == 'l')) {
            token->isLong = true;
            ++pos_;
        }
        return true;
    }

    // One string, and the strings that follow it directly.
    bool ReadString(Token* token, std::optional<Failure>* failure) {
        token->kind = Kind::String;
        while (pos_ < text_.size() && text_[pos_] == '"') {
            if (!ReadQuoted(&token->text, failure)) return false;
            // Only spaces and tabs may separate strings that join; one on the next line becomes a
            // token of its own. The gap matters as well: "a" "b" gives ab, while "a""b" is one
            // string holding a quote between the letters.
            size_t after = text_.find_first_not_of(" \t", pos_);
            if (after == std::string::npos || text_[after] != '"') break;
            pos_ = after;
        }
        return true;
    }

    // Appends to *out instead of replacing it, which is what lets ReadString join pieces. A raw
    // newline fails the string, so line_ needs no update in here.
    bool ReadQuoted(std::string* out, std::optional<Failure>* failure) {
        ++pos_;  // opening quote
        while (true) {
            if (pos_ >= text_.size() || text_[pos_] == '\n') {
                *failure = Failure{line_, "unterminated string"};
                return false;
            }
            char c = text_[pos_++];
            if (c == '"') {
                if (pos_ < text_.size() && text_[pos_] == '"') {
                    out->push_back('"');
                    ++pos_;
                    continue;
                }
                return true;
            }
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            if (!ReadEscape(out)) {
                *failure = Failure{line_, "unknown escape in string"};
                return false;
            }
        }
    }

    bool ReadEscape(std::string* out) {
        if (pos_ >= text_.size()) return false;
        char c = text_[pos_++];
        static const std::string kPlain = "ntrabfv\\\"'";
        static const std::string kMeaning = "\n\t\r\a\b\f\v\\\"'";
        if (size_t at = kPlain.find(c); at != std::string::npos) {
            out->push_back(kMeaning[at]);
            return true;
        }
        bool hex = c == 'x';
        if (!hex && (c < '0' || c > '7')) return false;
        if (!hex) --pos_;
        int value = 0, digits = 0;
        while (digits < (hex ? 2 : 3) && pos_ < text_.size()) {
            char d = text_[pos_];
            int v =
                hex && isxdigit(static_cast<unsigned char>(d))
                    ? (isdigit(static_cast<unsigned char>(d)) ? d - '0' : (tolower(d) - 'a' + 10))
                    : (!hex && d >= '0' && d <= '7' ? d - '0' : -1);
            if (v < 0) break;
            value = value * (hex ? 16 : 8) + v;
            ++digits;
            ++pos_;
        }
        if (digits == 0 || value > 255) return false;
        out->push_back(static_cast<char>(value));
        return true;
    }

    // Held by reference, so the text must outlive the lexer. Compile meets this by using its
    // parser within a single expression.
    const std::string& text_;
    size_t pos_ = 0;
    int line_ = 1;
};

// Emits the low byte first: 0x1234 in two bytes gives 34 12. Higher bits are dropped, which is how
// -2, passed as 0xFFFFFFFE, becomes FE FF.
void PutLittleEndian(std::vector<uint8_t>& data, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) data.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class Parser {
public:
    Parser(const std::string& text, const std::string& baseDir) : lexer_(text), baseDir_(baseDir) {}

    std::optional<Failure> Run(Compiled* out) {
        Advance();
        while (!failure_ && token_.kind != Kind::Eof) Statement();
        if (!failure_) Finish(out);
        return failure_;
    }

private:
    using Bundle = std::map<uint32_t, std::string>;  // entry 0..15 -> text

    // Does nothing after a failure, so the parser cannot move on. A bad token sets failure_
    // directly through the lexer.
    void Advance() {
        if (!failure_) token_ = lexer_.Next(&failure_);
    }

    // The first failure wins: when the lexer has already reported a bad token, the "expected ..."
    // that follows from the Eof token is ignored. Resetting token_ comes last because its line is
    // needed for the message.
    void Fail(const std::string& message) {
        if (!failure_) failure_ = Failure{token_.line, message};
        token_ = Token{};
    }

    // The end of a block, or of the script before the block was closed.
    bool AtEnd() const { return token_.kind == Kind::End || token_.kind == Kind::Eof; }

    void Statement() {
        if (token_.kind != Kind::Word) return Fail("expected a statement");
        std::string keyword = token_.text;
        Advance();
        if (keyword == "#define") return Define();
        if (keyword == "CODEPAGE") return CodePage();
        if (keyword == "STRINGTABLE") return StringTable();
        if (keyword == "RCDATA") return RcData();
        if (keyword == "BITMAP") return FileResource(kBitmap, &kBitmapImage);
        if (keyword == "POINTER" || keyword == "ICON")
            return FileResource(kPointer, &kPointerImage);
        if (keyword == "RESOURCE") {
            uint32_t type = Id("resource type");
            if (!failure_) FileResource(type);
            return;
        }
        Fail("unknown statement '" + Printable(keyword) + "'");
    }

    void Define() {
        if (token_.kind != Kind::Word) return Fail("expected a name after #define");
        std::string name = token_.text;
        Advance();
        if (token_.kind != Kind::Number) return Fail("expected a number for " + Printable(name));
        defines_[name] = token_.value;
        Advance();
    }

    void CodePage() { codePage_ = Id("code page"); }

    // A number or a defined name, 0 to 65535.
    uint32_t Id(const char* what) {
        int64_t value = 0;
        if (token_.kind == Kind::Number) {
            value = token_.value;
        } else if (token_.kind == Kind::Word && defines_.count(token_.text)) {
            value = defines_[token_.text];
        } else {
            Fail(std::string("expected a ") + what);
            return 0;
        }
        if (value < 0 || value > 0xFFFF) {
            Fail(std::string(what) + " out of range");
            return 0;
        }
        Advance();
        return static_cast<uint32_t>(value);
    }

    void SkipOptions() {
        static const std::set<std::string> kOptions = {
            "LOADONCALL", "PRELOAD", "DISCARDABLE", "MOVEABLE", "FIXED", "PURE", "IMPURE"};
        while (token_.kind == Kind::Word && kOptions.count(token_.text)) Advance();
    }

    bool Expect(Kind kind, const char* what) {
        if (token_.kind != kind) {
            Fail(std::string("expected ") + what);
            return false;
        }
        Advance();
        return true;
    }

    // Tables add to shared bundles, so ids of one bundle may be spread over several STRINGTABLE
    // blocks. Each string is filed under its bundle and entry: id 33 goes to bundle 33 / 16 + 1 =
    // 3, entry 33 % 16 = 1.
    void StringTable() {
        SkipOptions();
        if (!Expect(Kind::Begin, "BEGIN")) return;
        while (!failure_ && !AtEnd()) {
            // Kept because the string may stand on a later line than its id, and a duplicate
            // should be reported at the id. For the same reason failure_ is set directly below
            // instead of through Fail.
            int line = token_.line;
            uint32_t id = Id("string id");
            if (failure_) return;
            if (token_.kind == Kind::Comma) Advance();
            if (token_.kind != Kind::String) return Fail("expected a string");
            if (token_.text.size() > kMaxStringBytes)
                return Fail("string " + std::to_string(id) + " is longer than 254 bytes");
            Bundle& bundle = bundles_[id / 16 + 1];
            if (!bundle.emplace(id % 16, token_.text).second) {
                failure_ = Failure{line, "string id " + std::to_string(id) + " defined twice"};
                return;
            }
            Advance();
        }
        Expect(Kind::End, "END");
    }

    void RcData() {
        int line = token_.line;
        uint32_t id = Id("resource id");
        SkipOptions();
        if (failure_ || !Expect(Kind::Begin, "BEGIN")) return;
        std::vector<uint8_t> data;
        while (!failure_ && !AtEnd()) {
            if (token_.kind == Kind::Number) {
                // Each width accepts its signed and its unsigned range, so both -1 and 65535 pass
                // as 16-bit items and both are stored as FF FF.
                int64_t low = token_.isLong ? INT32_MIN : INT16_MIN;
                int64_t high = token_.isLong ? UINT32_MAX : UINT16_MAX;
                if (token_.value < low || token_.value > high) return Fail("number out of range");
                PutLittleEndian(data, static_cast<uint32_t>(token_.value), token_.isLong ? 4 : 2);
            } else if (token_.kind == Kind::String) {
                data.insert(data.end(), token_.text.begin(), token_.text.end());
            } else if (token_.kind != Kind::Comma) {
                return Fail("expected a number or a string");
            }
            Advance();
        }
        if (Expect(Kind::End, "END")) AddOnce(kRcData, id, std::move(data), line);
    }

    // A resource of a file's bytes; an image statement checks that the file
    // holds an image of its kind.
    void FileResource(uint32_t type, const ImageKind* image = nullptr) {
        int line = token_.line;
        uint32_t id = Id("resource id");
        SkipOptions();
        if (failure_) return;
        if (token_.kind != Kind::String && token_.kind != Kind::Word)
            return Fail("expected a file name");
        std::string path = token_.text;
        if (!path.empty() && path[0] != '/') path = baseDir_ + "/" + path;
        std::ifstream in(path, std::ios::binary);
        if (!in) return Fail("cannot read " + Printable(token_.text));
        std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
        if (image && !image->Holds(data))
            return Fail(Printable(token_.text) + " is not " + image->name);
        if (const char* fault = image && image->check ? image->check(data) : nullptr)
            return Fail(Printable(token_.text) + " is not a readable image: " + fault);
        inputs_.push_back(path);
        Advance();
        if (!failure_) AddOnce(type, id, std::move(data), line);
    }

    void AddOnce(uint32_t type, uint32_t id, std::vector<uint8_t> data, int line) {
        if (!Add(type, id, std::move(data)))
            failure_ = Failure{line, "resource " + std::to_string(type) + "/" + std::to_string(id) +
                                         " defined twice"};
    }

    // Answers false and keeps the earlier resource when the key is taken; data is given up either
    // way.
    bool Add(uint32_t type, uint32_t id, std::vector<uint8_t> data) {
        return resources_.emplace(std::make_pair(type, id), std::move(data)).second;
    }

    void Finish(Compiled* out) {
        for (const auto& [number, bundle] : bundles_) {
            std::vector<uint8_t> data;
            PutLittleEndian(data, codePage_, 2);
            for (uint32_t entry = 0; entry < 16; ++entry) {
                auto found = bundle.find(entry);
                std::string text = found == bundle.end() ? std::string() : found->second;
                data.push_back(static_cast<uint8_t>(text.size() + 1));
                data.insert(data.end(), text.begin(), text.end());
                data.push_back(0);
            }
            Add(kString, number, std::move(data));
        }
        for (auto& [key, data] : resources_)
            out->resources.push_back(Resource{key.first, key.second, data});
        out->inputs = inputs_;
    }

    Lexer lexer_;
    std::string baseDir_;
    Token token_;
    std::optional<Failure> failure_;
    std::map<std::string, int64_t> defines_;
    uint32_t codePage_ = kDefaultCodePage;
    std::map<uint32_t, Bundle> bundles_;
    // Keyed by type, then id; walking the map in Finish is what gives Compiled::resources its
    // promised order.
    std::map<std::pair<uint32_t, uint32_t>, std::vector<uint8_t>> resources_;
    std::vector<std::string> inputs_;
};

}  // namespace

// *out is cleared at the start and again on failure, so a caller never sees half a result. *error
// is written only on failure.
bool Compile(const std::string& text, const std::string& scriptName, const std::string& baseDir,
             Compiled* out, std::string* error) {
    *out = Compiled{};
    std::optional<Failure> failure = Parser(text, baseDir).Run(out);
    if (!failure) return true;
    *error = scriptName + ":" + std::to_string(failure->line) + ": " + failure->message;
    *out = Compiled{};
    return false;
}

}  // namespace tsr::rc
