// Formatting and building by a mask: the writer of the output text, the
// emit loop that hands each directive to the steps of a date or a time, and
// the buffer that a formatted text is made in.
#ifndef TESSERA_DATETIME_MASKFORMAT_H
#define TESSERA_DATETIME_MASKFORMAT_H

#include <tessera/text.h>

#include <climits>
#include <cstddef>

#include "maskdirective.h"

// Internals: hidden, and called without the procedure linkage table.
#pragma GCC visibility push(hidden)

namespace tsr::datetime {

constexpr size_t kFormatSize = 256;  // format and template buffers

// The output side of formatting and building.  It never writes at or past
// end less one, where the terminator goes, and the text written is always
// terminated; what does not fit marks it full.
class writer {
public:
    writer(char* out, const char* end) : pos_(out), end_(end) { Terminate(); }
    char* Position() const { return pos_; }
    bool Full() const { return full_; }
    void Put(char c) {
        if (Fit(1) == 0) return;
        *pos_ = c;
        Advance(1);
    }
    void Repeat(char c, long count) {
        long fit = Fit(count);
        if (fit <= 0) return;
        for (long i = 0; i < fit; ++i) pos_[i] = c;
        Advance(fit);
    }
    // At least the width's digits (digits without a width), filled with 0 or
    // with blanks when the width began with 0.
    void Number(long value, const Directive& d, long digits) {
        Digits(value, d.hasWidth ? d.width : digits, d.blankFill ? ' ' : '0');
    }
    // Exactly width characters (cut, or blanks after), or the whole name.
    void Name(const char* name, const Directive& d) { Text(name, d.hasWidth ? d.width : -1); }
    // A template run: the width or count characters c.
    void Run(char c, const Directive& d, long count) { Repeat(c, d.hasWidth ? d.width : count); }
    void Terminate() {
        if (pos_ < end_) *pos_ = 0;
    }

private:
    // Room for the characters that still fit before the terminator.
    long Room() const { return pos_ < end_ ? end_ - pos_ - 1 : 0; }
    // How many of count characters fit; fewer mark the writer full.
    long Fit(long count) {
        long room = Room();
        if (count <= room) return count;
        full_ = true;
        return room;
    }
    // Moves past count characters just written and terminates them.
    void Advance(long count) {
        pos_ += count;
        *pos_ = 0;
    }
    // The count characters at text, as many as fit.
    void Append(const char* text, long count) {
        long fit = Fit(count);
        if (fit <= 0) return;
        for (long i = 0; i < fit; ++i) pos_[i] = text[i];
        Advance(fit);
    }
    // value with at least count digits, fill before them.  (The directive's
    // parts come by value: a directive whose address escapes to a function
    // could not be kept in registers by the loops that read it.)
    void Digits(long value, long count, char fill);
    // Exactly width characters of text (cut, or blanks after); the whole of
    // it for a negative width.
    void Text(const char* text, long width);

    char* pos_;
    const char* end_;
    bool full_ = false;
};

// The format and build loop over the directives of Steps, which has
// Step Emit(const Directive&, writer&): 0 at the end of the mask, 1 at an
// unknown directive (mask on it), -1 when the output is full.
template <typename Steps>
int Emit(const char*& mask, writer& out, const char* set, Steps& steps) {
    const char* m = mask;
    while (*m && !out.Full()) {
        if (*m != '%') {
            out.Put(*m == '?' ? set[0] : *m);
            ++m;
            continue;
        }
        Directive d;
        const char* next = ReadDirective(m, d);
        Step step = Step::unknown;
        if (next) {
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

// The nested default mask written in place.
template <typename Steps>
Step EmitNested(writer& out, const char* mask, const char* set, Steps& steps) {
    return Emit(mask, out, set, steps) == 0 ? Step::done : Step::failed;
}

// Runs an emit procedure (format or build) over the public pointers.
template <typename Body>
int EmitInto(char*& out, const char* end, Body body) {
    writer w(out, end);
    int result = body(w);
    out = w.Position();
    return result;
}

// Fills a 256-byte buffer by pass: pass(mask, out, end) answers 0 when
// done, -1 on failure (empty result), 1 when stopped on a '%' that is to be
// skipped and 2 to go on.
template <typename Pass>
bString FormatText(const char* mask, Pass pass) {
    char buffer[kFormatSize];
    char* out = buffer;
    buffer[0] = 0;
    for (;;) {
        int result = pass(mask, out, buffer + sizeof buffer);
        if (result == 0) break;
        if (result < 0) return bString();
        if (result == 1) ++mask;
    }
    return bString::FromText(buffer, static_cast<size_t>(out - buffer));
}

}  // namespace tsr::datetime

#pragma GCC visibility pop

#endif
