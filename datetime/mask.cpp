// Directives, the reader and writer, and the parse and emit loops.
#include "mask.h"

#include <cstring>

namespace tsr::datetime {

namespace {

// Numbers and widths stop growing here: far beyond any field and any buffer.
constexpr long kSaturation = 1'000'000'000L;

long AddDigit(long value, char digit) {
    return value >= kSaturation ? kSaturation : value * 10 + (digit - '0');
}

long ReadDigits(const char*& s) {
    long value = 0;
    while (IsDigit(*s)) value = AddDigit(value, *s++);
    return value;
}

// A literal of the mask against a character of the text: the same
// character, or any separator against any separator.
bool Matches(char text, char mask, const char* set) {
    return text == mask || (InSet(text, set) && InSet(mask, set));
}

}  // namespace

bool InSet(char c, const char* set) { return c != 0 && std::strchr(set, c) != nullptr; }

bool ReadDirective(const char*& mask, Directive& d) {
    const char* s = mask + 1;
    d = Directive{};
    if (*s == '+' || *s == '-') d.flag = *s++;
    if (IsDigit(*s)) {
        d.hasWidth = true;
        d.blankFill = *s == '0';
        d.width = ReadDigits(s);
    }
    d.letter = *s;
    if (d.letter == 0) return false;
    ++s;
    if (d.letter == 'r' || d.letter == 'R') {
        if (*s == 0) return false;
        d.argument = *s++;
    } else if (d.letter == 'p') {
        d.window = ReadDigits(s);
    }
    mask = s;
    return true;
}

bool reader::Number(const Directive& d, long& value) {
    value = 0;
    long count = 0;
    while (IsDigit(*pos_) && (!d.hasWidth || count < d.width)) {
        value = AddDigit(value, *pos_++);
        ++count;
    }
    return !d.hasWidth || count == d.width;
}

bool reader::Fraction(const Directive& d, long& hundredths) {
    hundredths = 0;
    long count = 0;
    while (IsDigit(*pos_) && (!d.hasWidth || count < d.width)) {
        if (count == 0) hundredths = (*pos_ - '0') * 10;
        if (count == 1) hundredths += *pos_ - '0';
        ++pos_;
        ++count;
    }
    return !d.hasWidth || count == d.width;
}

void reader::Letters(const Directive& d, const char*& start, long& count) {
    start = pos_;
    count = 0;
    while (IsLetter(*pos_) && (!d.hasWidth || count < d.width)) {
        ++pos_;
        ++count;
    }
    if (d.hasWidth && count < d.width) count = 0;
}

void writer::Put(char c) {
    if (pos_ + 1 >= end_) {
        full_ = true;
        return;
    }
    *pos_++ = c;
    *pos_ = 0;
}

void writer::Repeat(char c, long count) {
    for (long i = 0; i < count && !full_; ++i) Put(c);
}

void writer::Number(long value, const Directive& d, long digits) {
    char text[24];
    int length = 0;
    bool negative = value < 0;
    unsigned long magnitude = static_cast<unsigned long>(value);
    if (negative) magnitude = 0UL - magnitude;
    do {
        text[length++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (negative) Put('-');
    Repeat(d.blankFill ? ' ' : '0', (d.hasWidth ? d.width : digits) - length);
    while (length > 0) Put(text[--length]);
}

void writer::Name(const char* name, const Directive& d) {
    long length = static_cast<long>(std::strlen(name));
    if (!d.hasWidth) {
        for (long i = 0; i < length; ++i) Put(name[i]);
        return;
    }
    for (long i = 0; i < d.width && i < length && !full_; ++i) Put(name[i]);
    Repeat(' ', d.width - length);
}

void writer::Run(char c, const Directive& d, long count) { Repeat(c, d.hasWidth ? d.width : count); }

void writer::Terminate() {
    if (pos_ < end_) *pos_ = 0;
}

int Parse(const char*& text, const char*& mask, const char* set, ParseSteps& steps,
          ParseReport* report) {
    ParseReport ignored;
    if (!report) report = &ignored;
    reader in(text);
    const char* m = mask;
    for (;;) {
        in.SkipWhite();
        SkipWhite(m);
        if (*m == 0 || in.AtEnd()) break;
        if (*m != '%') {
            if (!Matches(in.Peek(), *m, set)) {
                text = in.Position();
                return -1;
            }
            in.Advance();
            ++m;
            continue;
        }
        mask = m;
        Directive d;
        const char* next = m;
        Step step = Step::unknown;
        if (ReadDirective(next, d)) {
            if (d.letter != '%') {
                step = steps.Parse(d, in);
            } else if (in.Peek() == '%') {
                in.Advance();
                step = Step::done;
            } else {
                step = Step::failed;
            }
        }
        if (step != Step::done) {
            text = in.Position();
            return step == Step::unknown ? 1 : -1;
        }
        report->took = true;
        m = next;
    }
    text = in.Position();
    report->stop = m;
    if (!steps.Valid()) return -1;
    return *m == 0 && in.AtEnd() ? 0 : 1;
}

Step ParseNested(reader& in, const char* mask, const char* set, ParseSteps& steps) {
    const char* text = in.Position();
    ParseReport report;
    int result = Parse(text, mask, set, steps, &report);
    in.SetPosition(text);
    return result >= 0 && report.stop && *report.stop == 0 ? Step::done : Step::failed;
}

int Emit(const char*& mask, writer& out, const char* set, EmitSteps& steps) {
    const char* m = mask;
    while (*m && !out.Full()) {
        if (*m != '%') {
            out.Put(*m == '?' ? set[0] : *m);
            ++m;
            continue;
        }
        Directive d;
        const char* next = m;
        Step step = Step::unknown;
        if (ReadDirective(next, d)) {
            if (d.letter == '%') {
                out.Put('%');
                step = Step::done;
            } else {
                step = steps.Emit(d, out);
            }
        }
        if (step != Step::done) {
            mask = m;
            return step == Step::unknown ? 1 : -1;
        }
        m = next;
    }
    mask = m;
    return out.Full() ? -1 : 0;
}

Step EmitNested(writer& out, const char* mask, const char* set, EmitSteps& steps) {
    return Emit(mask, out, set, steps) == 0 ? Step::done : Step::failed;
}

}  // namespace tsr::datetime
