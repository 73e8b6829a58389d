// bUChar and bUCharPtr: characters and character positions.  No byte is
// ever taken as a lead byte, so every character is one byte.
#include <tessera/text.h>

#include <cstring>

namespace {

// The national weight of a byte: the collation weight of its upper case.
int nationalWeight(unsigned char c) { return collTbl[uppTbl[c]]; }

}  // namespace

// Always 0, which makes convertEach step one byte at a time.
int bUChar::IsDoubleByte() const { return 0; }

short bUChar::Compare(bUChar other) const { return Compare(other.bytes_[0]); }

// Different bytes can still compare equal, when their upper cases share a collation weight.
short bUChar::ICompare(bUChar other) const {
    if (bytes_[0] == other.bytes_[0]) return 0;
    return ICompare(other.bytes_[0]);
}

// Both operands are 0 to 255, so the difference always fits a short.
short bUChar::Compare(unsigned char c) const { return static_cast<short>(bytes_[0] - c); }

short bUChar::ICompare(unsigned char c) const {
    return static_cast<short>(nationalWeight(bytes_[0]) - nationalWeight(c));
}

bUChar& bUChar::operator=(char c) {
    bytes_[0] = static_cast<unsigned char>(c);
    return *this;
}

// The low byte becomes the first: 0x4241 stores 0x41, then 0x42.
bUChar& bUChar::operator=(unsigned short value) {
    bytes_[0] = static_cast<unsigned char>(value & 0xFF);
    bytes_[1] = static_cast<unsigned char>(value >> 8);
    return *this;
}

// The table is all zeros until InitNLS fills it; before that, this turns any byte into 0.
void bUChar::SetToUpper() { bytes_[0] = uppTbl[bytes_[0]]; }

void bUChar::SetToLower() { bytes_[0] = lwrTbl[bytes_[0]]; }

bUChar bUChar::ToUpper() const {
    bUChar copy = *this;
    copy.SetToUpper();
    return copy;
}

bUChar bUChar::ToLower() const {
    bUChar copy = *this;
    copy.SetToLower();
    return copy;
}

// Tests whether the case table leaves the byte alone, so a byte without case passes both IsUpper
// and IsLower.
int bUChar::IsUpper() const { return bytes_[0] == uppTbl[bytes_[0]]; }

int bUChar::IsLower() const { return bytes_[0] == lwrTbl[bytes_[0]]; }

bUChar bUCharPtr::operator*() const {
    if (!p_) return bUChar();
    auto first = static_cast<unsigned char>(p_[0]);
    // The following byte is read only when the first is not the NUL, so the read stays within the
    // string.
    return bUChar(first, first ? static_cast<unsigned char>(p_[1]) : 0);
}

bUCharPtr& bUCharPtr::operator+=(long n) {
    p_ += n;  // one byte per character
    return *this;
}

bUCharPtr& bUCharPtr::operator-=(long n) {
    p_ -= n;
    return *this;
}

bUCharPtr bUCharPtr::operator+(long n) const {
    bUCharPtr copy = *this;
    return copy += n;
}

bUCharPtr bUCharPtr::operator-(long n) const {
    bUCharPtr copy = *this;
    return copy -= n;
}

unsigned long bUCharPtr::Length() const { return p_ ? std::strlen(p_) : 0; }

// Steps through operator+=, so it agrees with Length while a character is one byte. A null pointer
// counts 0.
unsigned long bUCharPtr::CharCount() const {
    unsigned long count = 0;
    for (bUCharPtr at = *this; at.p_ && *at.p_; at += 1) ++count;
    return count;
}
