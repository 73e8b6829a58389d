// Rendering mechanism and format pairs and their text form "<M,F>,<M,F>".
#include <tessera/dragdrop.h>

#include <cstring>
#include <new>
#include <string>

namespace {

// The element text of a pair: "<", mechanism, ",", format, ">".
bString elementText(const wObjectExchange& pair) {
    bString text("<");
    text += pair.Mechanism();
    text += ",";
    text += pair.Format();
    text += ">";
    return text;
}

}  // namespace

// ---- wObjectExchange ------------------------------------------------------------

wObjectExchange::wObjectExchange(const char* mechanism, const char* format)
    : mechanism(mechanism), format(format) {}

wObjectExchange::~wObjectExchange() = default;

bString* wObjectExchange::BuildElement() { return new (std::nothrow) bString(elementText(*this)); }

// The mechanism ends at the first ">" or ",", whichever comes first; the
// format runs from after the first "," to the first ">" when that follows
// the comma, else to the end of the text.
int wObjectExchange::Parse(const char* text) {
    if (!text || text[0] != '<') return 0;
    const char* close = std::strchr(text, '>');
    const char* comma = std::strchr(text, ',');
    if (!close || !comma) return 0;
    const char* mechanismEnd = close < comma ? close : comma;
    const char* format = comma + 1;
    size_t formatLength = close > comma ? static_cast<size_t>(close - format) : std::strlen(format);
    mechanism = bString::FromText(text + 1, static_cast<size_t>(mechanismEnd - text - 1));
    this->format = bString::FromText(format, formatLength);
    return 1;
}

// ---- wObjectExchangeList --------------------------------------------------------

wObjectExchangeList::wObjectExchangeList() : tDList<wObjectExchange>(0), parsed(0) {}

// The base destructor unlinks what is left without deleting it.
wObjectExchangeList::~wObjectExchangeList() { freeParsed(); }

void wObjectExchangeList::Clear() {
    freeParsed();
    tDList<wObjectExchange>::Clear();
}

void wObjectExchangeList::freeParsed() {
    bIterator at(this);
    bIterator found(&parsed);
    for (First(&at); void* pair = getCurrent(&at); Next(&at))
        if (parsed.Find(pair, &found)) delete static_cast<wObjectExchange*>(pair);
    parsed.Clear();
}

// A new pair at the tail, remembered as one the list frees.
bool wObjectExchangeList::append(const char* mechanism, const char* format) {
    auto* pair = new (std::nothrow) wObjectExchange(mechanism, format);
    if (!pair || !parsed.doInsert(pair)) {
        delete pair;
        return false;
    }
    if (!doInsert(pair)) {
        parsed.RemoveTail();
        delete pair;
        return false;
    }
    return true;
}

// Only "," ends a mechanism and only ">" ends a format; everything between
// the elements is skipped.
int wObjectExchangeList::Parse(const char* text) {
    if (!text) return 1;
    std::string copy(text);
    char* at = copy.data();
    while ((at = std::strchr(at, '<')) != nullptr) {
        char* mechanism = at + 1;
        char* comma = std::strchr(mechanism, ',');
        if (!comma) return 0;
        *comma = 0;
        char* format = comma + 1;
        char* close = std::strchr(format, '>');
        if (!close) return 0;
        *close = 0;
        if (!append(mechanism, format)) return 0;
        at = close + 1;
    }
    return 1;
}

bString* wObjectExchangeList::BuildElementString() {
    bString text;
    for (unsigned long more = First(nullptr), first = 1; more; more = Next(nullptr), first = 0) {
        if (!first) text += ",";
        text += elementText(*static_cast<wObjectExchange*>(getCurrent(nullptr)));
    }
    return new (std::nothrow) bString(text);
}

wObjectExchange* wObjectExchangeList::NativeRMF() {
    return static_cast<wObjectExchange*>(getSubscript(0));
}
