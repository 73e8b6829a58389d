// National language support: the process's country and code page, case
// mapping, collation weights and double-byte lead-byte ranges.
//
// Nothing here is typed in by hand.  The tables of a code page are derived
// once, on first use, from the C library: iconv converts each byte to its
// character and back, and the wide-character rules of a UTF-8 locale give
// upper-case forms and letter classes.
//
// Collation rule.  Every byte gets a distinct weight 0..255: its rank when
// all 256 bytes are sorted by
//   1. its base: for a letter or digit, its ASCII transliteration's first
//      character, upper-cased (a, A, e-acute and E-grave all have base A or
//      E); for any other ASCII byte, the byte itself; for a letter without
//      an ASCII transliteration (Cyrillic, Greek), the code of its upper-case
//      form after every ASCII base; everything else (symbols, box drawing,
//      bytes without a character, lead bytes) last;
//   2. plain ASCII before national characters of the same base;
//   3. the code of the character's upper-case form (A-grave before A-acute);
//   4. upper case before lower case;
//   5. the byte value.
// So national letters sort beside their base letters, case partners sit
// next to each other, and ASCII controls, digits and punctuation keep their
// ASCII order.
#include "nls.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <mutex>
#include <optional>
#include <string>
#include <wctype.h>

namespace tsr::dos {
namespace {

// ---- Code pages ------------------------------------------------------------

struct CodePageEntry {
    ULONG codePage;
    const char* iconvName;
};

constexpr CodePageEntry kCodePages[] = {
    {437, "IBM437"},  {850, "IBM850"},  {852, "IBM852"},  {855, "IBM855"},  {857, "IBM857"},
    {860, "IBM860"},  {861, "IBM861"},  {862, "IBM862"},  {863, "IBM863"},  {864, "IBM864"},
    {865, "IBM865"},  {866, "IBM866"},  {869, "IBM869"},  {874, "IBM874"},  {1250, "CP1250"},
    {1251, "CP1251"}, {1252, "CP1252"}, {1253, "CP1253"}, {1254, "CP1254"}, {1257, "CP1257"},
    {932, "CP932"},   {943, "IBM943"},  {936, "CP936"},   {949, "CP949"},   {950, "CP950"},
};
constexpr size_t kCodePageCount = sizeof kCodePages / sizeof kCodePages[0];

const CodePageEntry* FindCodePage(ULONG codePage) {
    for (const auto& entry : kCodePages)
        if (entry.codePage == codePage) return &entry;
    return nullptr;
}

// ---- Conversions ----------------------------------------------------------

// One iconv conversion, closed with its owner.
class Converter {
public:
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter() {
        if (ok()) iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // Converts in whole; answers the bytes written, or -1 with errno set.
    long convert(const void* in, size_t inLength, void* out, size_t outLength) {
        char* src = static_cast<char*>(const_cast<void*>(in));
        char* dst = static_cast<char*>(out);
        size_t left = outLength;
        size_t done = iconv(cd_, &src, &inLength, &dst, &left);
        int error = errno;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        if (done == static_cast<size_t>(-1)) {
            errno = error;
            return -1;
        }
        return static_cast<long>(outLength - left);
    }

private:
    iconv_t cd_;
};

// The UTF-8 locale whose wide-character rules and transliterations apply.
locale_t Utf8Locale() {
    static const locale_t locale = [] {
        for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
            locale_t made = newlocale(LC_ALL_MASK, name, static_cast<locale_t>(nullptr));
            if (made) return made;
        }
        return newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    }();
    return locale;
}

// Makes the UTF-8 locale the calling thread's while it lives (iconv takes
// its transliterations from the thread's locale).
class ThreadLocale {
public:
    ThreadLocale() : saved_(Utf8Locale() ? uselocale(Utf8Locale()) : nullptr) {}
    ~ThreadLocale() {
        if (saved_) uselocale(saved_);
    }
    ThreadLocale(const ThreadLocale&) = delete;
    ThreadLocale& operator=(const ThreadLocale&) = delete;

private:
    locale_t saved_;
};

wint_t Upper(wint_t c) { return Utf8Locale() ? towupper_l(c, Utf8Locale()) : c; }
bool IsAlnum(wint_t c) { return Utf8Locale() && iswalnum_l(c, Utf8Locale()); }
bool IsAlpha(wint_t c) { return Utf8Locale() && iswalpha_l(c, Utf8Locale()); }

// What one byte of a code page is.
struct ByteInfo {
    bool lead = false;                 // starts a double-byte character
    std::optional<wchar_t> character;  // the character of a single byte
};

class CodePageConverter {
public:
    explicit CodePageConverter(const char* name)
        : decode_("WCHAR_T", name),
          encode_(name, "WCHAR_T"),
          ascii_("ASCII//TRANSLIT", "WCHAR_T") {}

    bool ok() const { return decode_.ok() && encode_.ok() && ascii_.ok(); }

    ByteInfo Decode(UCHAR byte) {
        ByteInfo info;
        wchar_t out[2];
        long written = decode_.convert(&byte, 1, out, sizeof out);
        if (written == static_cast<long>(sizeof(wchar_t)))
            info.character = out[0];
        else
            info.lead = written < 0 && errno == EINVAL;  // incomplete: waits for a trail byte
        return info;
    }

    // The single byte of a character, if the code page has one for it.
    std::optional<UCHAR> Encode(wchar_t c) {
        UCHAR out[4];
        if (encode_.convert(&c, sizeof c, out, sizeof out) != 1) return std::nullopt;
        return out[0];
    }

    // The first character of the ASCII transliteration, 0 when there is none.
    char AsciiBase(wchar_t c) {
        char out[16];
        long written = ascii_.convert(&c, sizeof c, out, sizeof out);
        return written > 0 ? out[0] : 0;
    }

private:
    Converter decode_;
    Converter encode_;
    Converter ascii_;
};

// ---- Derived tables -------------------------------------------------------

// Sort key of one byte under the collation rule above.
struct CollationKey {
    uint32_t base = 0;
    uint32_t national = 0;
    uint32_t upperForm = 0;
    uint32_t lower = 0;
    uint32_t byte = 0;

    auto operator<=>(const CollationKey&) const = default;
};

constexpr uint32_t kLetterBase = 0x10000;  // letters without an ASCII base
constexpr uint32_t kOtherBase = 0x200000;  // everything else

CollationKey KeyOf(UCHAR byte, const ByteInfo& info, CodePageConverter& converter) {
    CollationKey key;
    key.byte = byte;
    if (!info.character) {
        key.base = kOtherBase + byte;
        return key;
    }
    wchar_t c = *info.character;
    wint_t upper = Upper(static_cast<wint_t>(c));
    char base = c < 128 ? static_cast<char>(c) : IsAlnum(c) ? converter.AsciiBase(c) : 0;
    if (std::isalnum(static_cast<unsigned char>(base)))
        key.base = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(base)));
    else if (c < 128)
        key.base = static_cast<uint32_t>(c);
    else if (IsAlpha(c))
        key.base = kLetterBase + static_cast<uint32_t>(upper);
    else
        key.base = kOtherBase + byte;
    key.national = c >= 128 ? 1 : 0;
    key.upperForm = static_cast<uint32_t>(upper);
    key.lower = upper != static_cast<wint_t>(c) ? 1 : 0;
    return key;
}

void DeriveUpper(CodePageTables& tables, const std::array<ByteInfo, 256>& info,
                 CodePageConverter& converter) {
    for (int b = 0; b < 256; ++b) {
        tables.upper[b] = static_cast<UCHAR>(b);
        if (!info[b].character) continue;
        wchar_t c = *info[b].character;
        auto upper = static_cast<wchar_t>(Upper(static_cast<wint_t>(c)));
        if (upper == c) continue;
        std::optional<UCHAR> encoded = converter.Encode(upper);
        // Only a byte that reads back as the upper-case form is taken.
        if (encoded && info[*encoded].character == upper) tables.upper[b] = *encoded;
    }
}

void DeriveCollation(CodePageTables& tables, const std::array<ByteInfo, 256>& info,
                     CodePageConverter& converter) {
    std::array<CollationKey, 256> keys;
    for (int b = 0; b < 256; ++b) keys[b] = KeyOf(static_cast<UCHAR>(b), info[b], converter);
    std::sort(keys.begin(), keys.end());
    for (int rank = 0; rank < 256; ++rank)
        tables.collate[keys[rank].byte] = static_cast<UCHAR>(rank);
}

void DeriveLeadBytes(CodePageTables& tables, const std::array<ByteInfo, 256>& info) {
    std::memset(tables.dbcs, 0, sizeof tables.dbcs);
    const ULONG maxRanges = sizeof tables.dbcs / 2 - 1;
    ULONG ranges = 0;
    for (int b = 0; b < 256; ++b) {
        tables.lead[b] = info[b].lead;
        if (!info[b].lead || (b > 0 && info[b - 1].lead)) continue;
        int last = b;
        while (last < 255 && info[last + 1].lead) ++last;
        if (ranges < maxRanges) {
            tables.dbcs[2 * ranges] = static_cast<UCHAR>(b);
            tables.dbcs[2 * ranges + 1] = static_cast<UCHAR>(last);
            ++ranges;
        }
    }
    tables.dbcsLength = 2 * (ranges + 1);
}

// Derives the tables of a code page; false when iconv does not know it.
bool Derive(const CodePageEntry& entry, CodePageTables& tables) {
    ThreadLocale utf8;
    CodePageConverter converter(entry.iconvName);
    if (!converter.ok()) return false;
    std::array<ByteInfo, 256> info;
    for (int b = 0; b < 256; ++b) info[b] = converter.Decode(static_cast<UCHAR>(b));
    DeriveUpper(tables, info, converter);
    DeriveCollation(tables, info, converter);
    DeriveLeadBytes(tables, info);
    return true;
}

struct TableSlot {
    std::once_flag once;
    bool ok = false;
    CodePageTables tables{};
};

std::array<TableSlot, kCodePageCount>& TableSlots() {
    static std::array<TableSlot, kCodePageCount> slots;
    return slots;
}

// ---- Settings -------------------------------------------------------------

// A positive decimal number of at most five digits; 0 for anything else.
ULONG ParseNumber(const char* text) {
    if (!text || !*text || std::strlen(text) > 5) return 0;
    ULONG value = 0;
    for (const char* p = text; *p; ++p) {
        if (*p < '0' || *p > '9') return 0;
        value = value * 10 + static_cast<ULONG>(*p - '0');
    }
    return value;
}

// The locale name the C library would take for LC_CTYPE from the environment.
std::string EnvironmentLocale() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return {};
}

// The codeset of a locale: asked of the C library when the locale is
// installed, else read from the name (language_TERRITORY.codeset@modifier).
std::string LocaleCodeset(const std::string& name) {
    if (name.empty()) return {};
    locale_t locale = newlocale(LC_CTYPE_MASK, name.c_str(), static_cast<locale_t>(nullptr));
    if (locale) {
        std::string codeset = nl_langinfo_l(CODESET, locale);
        freelocale(locale);
        return codeset;
    }
    size_t dot = name.find('.');
    if (dot == std::string::npos) return {};
    return name.substr(dot + 1, name.find('@', dot) - dot - 1);
}

// The two letters of the territory in a locale name, upper-cased.
std::string LocaleTerritory(const std::string& name) {
    size_t underscore = name.find('_');
    if (underscore == std::string::npos) return {};
    size_t end = name.find_first_of(".@", underscore);
    std::string territory =
        name.substr(underscore + 1, end == std::string::npos ? end : end - underscore - 1);
    if (territory.size() != 2) return {};
    for (char& c : territory) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return territory;
}

// Upper case without '-', '_' and spaces: "ibm-850" -> "IBM850".
std::string NormalCodeset(const std::string& codeset) {
    std::string normal;
    for (char c : codeset)
        if (c != '-' && c != '_' && c != ' ')
            normal += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return normal;
}

// The supported code page a codeset names, 0 when none.
ULONG CodePageOfCodeset(const std::string& codeset) {
    std::string normal = NormalCodeset(codeset);
    if (normal == "SJIS" || normal == "SHIFTJIS") return 932;
    for (const char* prefix : {"IBM", "CP", "WINDOWS", "MS"}) {
        size_t length = std::strlen(prefix);
        if (normal.compare(0, length, prefix) != 0) continue;
        ULONG codePage = ParseNumber(normal.c_str() + length);
        return FindCodePage(codePage) ? codePage : 0;
    }
    return 0;
}

ULONG CountryOfTerritory(const std::string& territory) {
    const CountryEntry* entry = territory.empty() ? nullptr : FindTerritory(territory.c_str());
    return entry ? entry->code : 0;
}

struct ProcessState {
    std::atomic<ULONG> country{1};
    std::atomic<ULONG> codePage{437};
    ULONG prepared[2] = {437, 850};

    // Country: TESSERA_COUNTRY, else the locale's territory, else 1.  Code
    // page: TESSERA_CODEPAGE, else the code page the locale's codeset names,
    // else the usual code page of the locale's territory (a UTF-8 or other
    // codeset can carry it), else 437.  Unusable values fall through.
    ProcessState() {
        std::string locale = EnvironmentLocale();
        ULONG localeCountry = CountryOfTerritory(LocaleTerritory(locale));

        ULONG setCountry = ParseNumber(std::getenv("TESSERA_COUNTRY"));
        ULONG chosenCountry = FindCountry(setCountry) ? setCountry
                              : localeCountry         ? localeCountry
                                                      : 1;

        ULONG setCodePage = ParseNumber(std::getenv("TESSERA_CODEPAGE"));
        ULONG chosenCodePage =
            TablesFor(setCodePage) ? setCodePage : CodePageOfCodeset(LocaleCodeset(locale));
        if (!chosenCodePage && localeCountry) chosenCodePage = FindCountry(localeCountry)->codePage;
        if (!TablesFor(chosenCodePage)) chosenCodePage = 437;

        country.store(chosenCountry);
        codePage.store(chosenCodePage);
        prepared[0] = chosenCodePage;
        prepared[1] = chosenCodePage == 850 ? 437 : 850;
    }
};

ProcessState& State() {
    static ProcessState state;
    return state;
}

}  // namespace

const CodePageTables* TablesFor(ULONG codePage) {
    const CodePageEntry* entry = FindCodePage(codePage);
    if (!entry) return nullptr;
    TableSlot& slot = TableSlots()[static_cast<size_t>(entry - kCodePages)];
    std::call_once(slot.once, [&] { slot.ok = Derive(*entry, slot.tables); });
    return slot.ok ? &slot.tables : nullptr;
}

ULONG ProcessCountry() { return State().country.load(); }
ULONG ProcessCodePage() { return State().codePage.load(); }

ULONG PreparedCodePages(ULONG list[2]) {
    list[0] = State().prepared[0];
    list[1] = State().prepared[1];
    return 2;
}

bool SetProcessCodePage(ULONG codePage) {
    ULONG prepared[2];
    ULONG count = PreparedCodePages(prepared);
    if (std::find(prepared, prepared + count, codePage) == prepared + count) return false;
    if (!TablesFor(codePage)) return false;
    State().codePage.store(codePage);
    return true;
}

long TranslateText(ULONG from, ULONG to, const char* text, size_t length, char* out, size_t size) {
    auto charset = [](ULONG codePage) -> const char* {
        if (codePage == kUtf8CodePage) return "UTF-8";
        const CodePageEntry* entry = FindCodePage(codePage);
        return entry ? entry->iconvName : nullptr;
    };
    const char* source = charset(from);
    const char* target = charset(to);
    if (!source || !target) return -1;
    Converter translate(target, source);
    return translate.ok() ? translate.convert(text, length, out, size) : -1;
}

bool EncodeText(ULONG codePage, const char* utf8, char* out, size_t size) {
    if (!utf8 || !out || size == 0) return false;
    long written = TranslateText(kUtf8CodePage, codePage, utf8, std::strlen(utf8), out, size - 1);
    if (written < 0) return false;
    out[written] = '\0';
    return true;
}

APIRET ResolveCountryCode(const COUNTRYCODE* pcc, ULONG* country, ULONG* codePage,
                          const CodePageTables** tables) {
    if (!pcc) return ERROR_INVALID_PARAMETER;
    ULONG code = pcc->country ? pcc->country : ProcessCountry();
    if (!FindCountry(code)) return ERROR_NLS_NO_CTRY_CODE;
    ULONG page = pcc->codepage ? pcc->codepage : ProcessCodePage();
    const CodePageTables* found = TablesFor(page);
    if (!found) return ERROR_INVALID_CODE_PAGE;
    if (country) *country = code;
    if (codePage) *codePage = page;
    if (tables) *tables = found;
    return NO_ERROR;
}

}  // namespace tsr::dos

using tsr::dos::CodePageTables;
using tsr::dos::ResolveCountryCode;

extern "C" {

// The process's code page, then the prepared ones, as many as fit: a buffer
// of one entry is the usual way to ask for the current code page.  Only a
// buffer without room for that one is refused.
APIRET APIENTRY DosQueryCp(ULONG cb, PULONG arCP, PULONG pcCP) {
    if (!arCP || !pcCP) return ERROR_INVALID_PARAMETER;
    ULONG list[3] = {tsr::dos::ProcessCodePage()};
    ULONG count = 1 + tsr::dos::PreparedCodePages(list + 1);
    ULONG fits = std::min<ULONG>(count, cb / sizeof(ULONG));
    std::memcpy(arCP, list, fits * sizeof(ULONG));
    *pcCP = fits * static_cast<ULONG>(sizeof(ULONG));
    return fits ? NO_ERROR : ERROR_CPLIST_TOO_SMALL;
}

APIRET APIENTRY DosSetProcessCp(ULONG cp) {
    return tsr::dos::SetProcessCodePage(cp) ? NO_ERROR : ERROR_INVALID_CODE_PAGE;
}

APIRET APIENTRY DosQueryCollate(ULONG cb, PCOUNTRYCODE pcc, PCHAR pch, PULONG pcch) {
    if (!pch || !pcch) return ERROR_INVALID_PARAMETER;
    const CodePageTables* tables = nullptr;
    APIRET rc = ResolveCountryCode(pcc, nullptr, nullptr, &tables);
    if (rc != NO_ERROR) return rc;
    ULONG length = std::min<ULONG>(cb, sizeof tables->collate);
    std::memcpy(pch, tables->collate, length);
    *pcch = length;
    return length < sizeof tables->collate ? ERROR_NLS_TABLE_TRUNCATED : NO_ERROR;
}

// The buffer is cleared and receives whole first/last pairs, always followed
// by the closing 0, 0 pair when there is room for it.
APIRET APIENTRY DosQueryDBCSEnv(ULONG cb, PCOUNTRYCODE pcc, PCHAR pBuf) {
    if (!pBuf) return ERROR_INVALID_PARAMETER;
    const CodePageTables* tables = nullptr;
    APIRET rc = ResolveCountryCode(pcc, nullptr, nullptr, &tables);
    if (rc != NO_ERROR) return rc;
    std::memset(pBuf, 0, cb);
    if (cb >= tables->dbcsLength) {
        std::memcpy(pBuf, tables->dbcs, tables->dbcsLength);
        return NO_ERROR;
    }
    if (cb >= 2) std::memcpy(pBuf, tables->dbcs, (cb / 2 - 1) * 2);
    return ERROR_NLS_TABLE_TRUNCATED;
}

// Upper-cases cb bytes in place; a double-byte character is left as it is.
APIRET APIENTRY DosMapCase(ULONG cb, PCOUNTRYCODE pcc, PCHAR pch) {
    if (!pch && cb) return ERROR_INVALID_PARAMETER;
    const CodePageTables* tables = nullptr;
    APIRET rc = ResolveCountryCode(pcc, nullptr, nullptr, &tables);
    if (rc != NO_ERROR) return rc;
    auto* bytes = reinterpret_cast<UCHAR*>(pch);
    for (ULONG i = 0; i < cb; ++i) {
        if (tables->lead[bytes[i]] && i + 1 < cb)
            ++i;
        else
            bytes[i] = tables->upper[bytes[i]];
    }
    return NO_ERROR;
}

}  // extern "C"
