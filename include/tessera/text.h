// Text: string utilities and compare functions, national case and collation
// tables with two-byte character values, and the string class bString.
#ifndef TESSERA_TEXT_H
#define TESSERA_TEXT_H

#include <cstdint>
#include <cstdlib>
#include <cstring>

// ---- Compare functions ------------------------------------------------------
// Each takes pointers to the two values and answers a negative, zero or
// positive int as the first orders before, with or after the second.
extern "C" {

int cmp_STRING(const void* a, const void* b);    // bytewise, unsigned: -1, 0 or 1
int cmpi_STRING(const void* a, const void* b);   // case-insensitive (ASCII)
int cmpn_STRING(const void* a, const void* b);   // 0 when a is a prefix of b
int cmpni_STRING(const void* a, const void* b);  // the same, case-insensitive
int cmp_SHORT(const void* a, const void* b);     // int16_t
int cmp_USHORT(const void* a, const void* b);    // uint16_t
int cmp_LONG(const void* a, const void* b);      // int32_t, wrapping difference
int cmp_INT(const void* a, const void* b);       // int32_t, wrapping difference
int cmp_ULONG(const void* a, const void* b);     // uint32_t, wrapping difference
int cmp_UINT(const void* a, const void* b);      // uint32_t, wrapping difference
int cmp_CHAR(const void* a, const void* b);      // signed bytes
int cmp_UCHAR(const void* a, const void* b);     // unsigned bytes
int cmpi_CHAR(const void* a, const void* b);     // a-z folded to A-Z, 255 counts as -1
int cmp_BOOL(const void* a, const void* b);      // uint32_t truth values: false first
int cmp_PTR(const void* a, const void* b);       // the addresses themselves
int cmp_FLOAT(const void* a, const void* b);     // difference truncated to int
int cmp_DOUBLE(const void* a, const void* b);    // difference truncated to int

// ---- String utilities ---------------------------------------------------------
// Character classes of strval and strisc (fixed ASCII rules).
enum {
    strWhite = 0x01,
    strDigit = 0x02,
    strUpper = 0x04,
    strLower = 0x08,
    strHexDigit = 0x10,
    strControl = 0x20,
    strPunct = 0x40,
    strBlank = 0x80
};

int strblank(const char* s);
char* strins(char* dst, const char* text);
int strlist(const char* const* table, const char* s, int count);
char* strnccp(char* dst, const char* src, long count);
char* strccpy(char* dst, const char* src, char stop);
char* strcpytok(char* dst, const char* src, const char* delimiters);
char* strpad(char* s, long width);
char* strsetn(char* buffer, char byte, long count);
char* strstrip(char* s);
char* strestrip(char* s);
char* strzstrip(char* s);
char* strcstrp(char* s, char c);
int strval(const char* s, int mask);
long strisc(const char* s, int mask);
long strcnt(const char* s, char c);
char* strdel(char* s, long count);
char* strend(char* s);
long stridx(const char* s, char c);
long stridxs(const char* s, const char* set);
char* strchrn(char* s, char c, long n);
char* strtoken(char** cursor, const char* delimiters);
char* __strstr(const char* s, const char* pattern);

// ---- National case and collation tables -------------------------------------
extern unsigned char uppTbl[256];   // upper-case form of each byte
extern unsigned char lwrTbl[256];   // lower-case form of each byte
extern unsigned char collTbl[256];  // collation weight of each byte
extern uint32_t fUseNLS;            // 1 when the process code page is not 437
extern uint32_t fDBCS_CP;           // 1 on a double-byte code page

// (Re)builds the tables and flags for the process's country and code page.
void InitNLS(void);
char* _nlsStrlwr(char* s);
char* _nlsStrupr(char* s);

}  // extern "C"

// ---- Characters -----------------------------------------------------------------

// A character of two bytes: the character (or lead byte) and the byte after it.
class bUChar {
public:
    bUChar() = default;
    explicit bUChar(unsigned char first, unsigned char second = 0) : bytes_{first, second} {}

    unsigned char First() const { return bytes_[0]; }
    unsigned char Second() const { return bytes_[1]; }

    int IsDoubleByte() const;
    short Compare(bUChar other) const;
    short ICompare(bUChar other) const;
    short Compare(unsigned char c) const;
    short ICompare(unsigned char c) const;
    bUChar& operator=(char c);
    bUChar& operator=(unsigned short value);
    void SetToUpper();
    void SetToLower();
    bUChar ToUpper() const;
    bUChar ToLower() const;
    int IsUpper() const;
    int IsLower() const;

private:
    unsigned char bytes_[2] = {0, 0};
};

// A position at a character boundary of a NUL-terminated string.
class bUCharPtr {
public:
    explicit bUCharPtr(const char* p = nullptr) : p_(p) {}

    operator const char*() const { return p_; }
    bUChar operator*() const;

    bUCharPtr& operator+=(long n);
    bUCharPtr& operator-=(long n);
    bUCharPtr operator+(long n) const;
    bUCharPtr operator-(long n) const;
    unsigned long Length() const;
    unsigned long CharCount() const;

private:
    const char* p_;
};

// ---- Strings ----------------------------------------------------------------------

class bModule;

enum bStringOpt {
    bStrFixedSize = 0x0800,
    bStrNLS = 0x1000,
    bStrIgnoreCase = 0x2000,
    bStrDBCS = 0x4000
};

// A string value: one pointer to a shared, reference-counted representation.
// Copies share; changes through cat give the string a representation of its
// own.  Shared strings belong to one thread at a time.
class bString {
protected:
    // Header word, then (buffer form) capacity and length, then the text.
    struct bStringRep {
        uint16_t header;
    };

public:
    bString();
    bString(const char* s);
    bString(const char* s, unsigned long size);
    // Entry id of a string table of the module (then of the program, then of
    // the library); empty when none has it.
    bString(unsigned short id, bModule* module);
    // Message msgNumber of a message file (null: the current message file)
    // with the inserts, at most bufferSize characters; empty when there is no text.
    bString(unsigned short msgNumber, unsigned short bufferSize, const char** inserts,
            unsigned short insertCount, const char* fileName);
    bString(const bString& other) : rep_(other.share()) {}
    // The first length characters of text, which holds no zero among them:
    // the string of bString(const char*) without measuring the text again.
    static bString FromText(const char* text, size_t length);
    ~bString() { release(rep_); }

    bString& operator=(const bString& other) {
        if (other.rep_ != rep_) {
            bStringRep* shared = other.share();
            release(rep_);
            rep_ = shared;
        }
        return *this;
    }
    bString& operator=(const char* s);
    bString& Set(const char* s, long n);

    operator const char*() const { return textOf(rep_); }
    operator bUCharPtr() const { return bUCharPtr(textOf(rep_)); }
    unsigned long Length() const;
    unsigned long BufferSize() const;
    unsigned long CharCount() const;
    bUChar operator[](int i) const;
    int IsBlank() const;
    int GetOption(bStringOpt o) const;
    char* CopyTo(char* dst, long n, unsigned long terminate) const;
    bString GetSubString(const char* from, long n) const;
    bString GetSubString(unsigned long pos, unsigned long n) const;
    // A literal position such as 0 would also fit the pointer overload.
    bString GetSubString(int pos, unsigned long n) const {
        return pos < 0 ? bString() : GetSubString(static_cast<unsigned long>(pos), n);
    }

    short Compare(const char* s, short n) const;
    short ICompare(const char* s, short n) const;
    bool operator==(const char* s) const { return relate(s) == 0; }
    bool operator!=(const char* s) const { return relate(s) != 0; }
    bool operator<(const char* s) const { return relate(s) < 0; }
    bool operator<=(const char* s) const { return relate(s) <= 0; }
    bool operator>(const char* s) const { return relate(s) > 0; }
    bool operator>=(const char* s) const { return relate(s) >= 0; }
    bool operator==(const bString& s) const { return relate(s) == 0; }
    bool operator!=(const bString& s) const { return relate(s) != 0; }
    bool operator<(const bString& s) const { return relate(s) < 0; }
    bool operator<=(const bString& s) const { return relate(s) <= 0; }
    bool operator>(const bString& s) const { return relate(s) > 0; }
    bool operator>=(const bString& s) const { return relate(s) >= 0; }

    // Inline, so that the length of a literal is known where it is appended.
    bString& operator+=(const char* s) {
        const size_t length = s ? std::strlen(s) : 0;
        catCounted(&rep_, s ? s : "", length, length, true, false);
        return *this;
    }
    bString& operator+=(const bString& s);
    bString operator+(const char* s) const;
    bString operator+(const bString& s) const;
    void SetToUpper();
    void SetToLower();
    void AdjustLength(unsigned long n) const;
    void SetOption(bStringOpt o, unsigned long on);
    bString& ReplaceSubString(unsigned long pos, const char* s, long n);
    bString& ReplaceSubString(char* at, const char* s, long n);
    bString& ReplaceSubString(int pos, const char* s, long n) {
        return pos < 0 ? *this : ReplaceSubString(static_cast<unsigned long>(pos), s, n);
    }

protected:
    void cat(bStringRep** target, const char* s, long n, unsigned long copy,
             unsigned long replace) const;

private:
    static constexpr uint16_t kCountMask = 0x03FF;
    // A plain-form text that appends made: kept in the layout of the buffer
    // form, with its length and room, so that the next appends grow it in
    // place.  It still answers as the plain form.
    static constexpr uint16_t kKeptLength = 0x0400;
    static constexpr uint16_t kBufferForm = 0x8000;

    struct BufferRep : bStringRep {
        uint32_t capacity;  // buffer form only: the capacity it answers and keeps to
        uint32_t length;
        uint32_t room;  // text bytes allocated (the NUL aside), at least the capacity
    };

    struct Adopt {};
    bString(bStringRep* rep, Adopt) : rep_(rep) {}

    // New representations with a count of 1 and the option bits of bits.
    static bStringRep* newPlain(uint16_t bits, size_t length);
    // form: kBufferForm, or kKeptLength for a kept plain-form text.
    static BufferRep* newBuffer(uint16_t form, uint16_t bits, size_t capacity, size_t room);

    static bool hasFields(const bStringRep* rep) {
        return (rep->header & (kBufferForm | kKeptLength)) != 0;
    }
    static char* textOf(bStringRep* rep) {
        return reinterpret_cast<char*>(rep) +
               (hasFields(rep) ? sizeof(BufferRep) : sizeof(bStringRep));
    }
    static void release(bStringRep* rep) {
        if ((--rep->header & kCountMask) == 0) std::free(rep);
    }
    // The representation for one more sharer: this one while its count has
    // room, else a private copy.
    bStringRep* share() const {
        if ((rep_->header & kCountMask) == kCountMask) return clone();
        ++rep_->header;
        return rep_;
    }
    bStringRep* clone() const;
    // cat for count bytes of s, of which taken come before its NUL.
    static void catCounted(bStringRep** target, const char* s, size_t taken, size_t count,
                           bool copy, bool replace);
    // The two forms' parts of cat, for the bytes of s of which taken come
    // before its NUL.
    static void catPlain(bStringRep** target, const char* s, size_t taken, size_t count, bool copy,
                         bool replace);
    static void catBuffer(bStringRep** target, const char* s, size_t taken, size_t count,
                          bool replace);
    bString concat(const char* s, unsigned long length) const;
    short relate(const char* s) const;

    bStringRep* rep_;
};

extern "C" {
// Compare functions over two bString objects.
int cmp_BSTRING(const void* a, const void* b);   // a->Compare(b, -1)
int cmpi_BSTRING(const void* a, const void* b);  // a->ICompare(b, -1)
}

#endif
