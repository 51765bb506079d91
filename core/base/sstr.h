#pragma once
// SSTR: the string type of all programs, an owned NUL-terminated Shift-JIS text that can also be
// absent. No text and the empty text are equal for every comparison and test. Lengths are bytes.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/base/svoid.h"

// The longest text a value grows to, in bytes: far above any message or name a game holds, far
// below what would exhaust memory when a script keeps doubling a text.
inline constexpr size_t SSTRMAXLENGTH = size_t(1) << 20;

class SSTR : public SVOID {
public:
    SSTR() = default;
    SSTR(const SSTR &other);
    SSTR(SSTR &&other) noexcept = default;
    SSTR(const char *text);           // null gives no text
    SSTR(const char *text, size_t n); // at most n bytes, stopping at a NUL; null gives no text
    explicit SSTR(int32_t value);     // "%d"
    explicit SSTR(int64_t value);     // decimal
    ~SSTR() override = default;

    SSTR &operator=(const SSTR &other);
    SSTR &operator=(SSTR &&other) noexcept = default;
    SSTR &operator=(const char *text);
    void clear();

    // The text, or null for no text; c_str() gives "" for no text.
    char *get() const { return text.get(); }
    const char *c_str() const { return text ? text.get() : ""; }

    bool operator==(const SSTR &other) const { return *this == other.get(); }
    bool operator==(const char *other) const;
    size_t length() const;
    bool notempty() const { return text && text[0]; }

    SSTR operator+(const SSTR &other) const;
    SSTR operator+(const char *other) const;
    SSTR operator+(int32_t value) const;
    SSTR operator+(int64_t value) const;
    SSTR &operator+=(const SSTR &other);
    SSTR &operator+=(const char *other);
    SSTR &operator+=(int32_t value);

    // Appending keeps the text whole up to SSTRMAXLENGTH and cuts it there (boundtextlength).
    void addchar(char c);
    void addmbchar(const char *text); // the first character of text
    void addsep(const char *text);    // text only when this is not empty
    void addwithsep(const char *separator, const char *text);

    // Keeps the longest run of whole characters of at most n bytes; an empty run is no text.
    void truncate(int n);
    void chop(); // drops the last character
    SSTR left(int n) const;

    // Replaces occurrences on character boundaries: count (a signed byte) 0 none, > 0 at most that many,
    // < 0 all. Searching resumes behind each inserted replacement. Null replacement deletes.
    void replace(const char *pattern, const char *replacement, int count);

    // SVOID protocol: no text is written as the empty text; a string read back has a text.
    void copy(const SVOID &source) override;
    void write(SBUFFER &target) const override;
    void read(const SBUFFER &source, uint32_t &cursor) override;

private:
    void append(const char *more, size_t n);

    std::unique_ptr<char[]> text;
};

// The one bound of growing texts: the bytes of a text of n bytes to keep, at most SSTRMAXLENGTH
// and on a whole character. The first cut of a run is reported ("警告"); a script that passes the
// bound once passes it at every turn of its loop.
size_t boundtextlength(const char *text, size_t n);
// The next cut is reported again, as at the start of a run.
void rearmtextbound();

// Appends a line feed (when target is not empty) and text; nothing for a null target or empty text.
void addline(SSTR *target, const char *text);

// printf-style formatting in the C locale into results of at most 31, 99 and 79 bytes (cut there).
SSTR strformatint(const char *format, int32_t value);
SSTR strformat(const char *format, ...) __attribute__((format(printf, 1, 2)));
SSTR strformatreal(const char *format, double value);

// Decimal digits with "," in front of every run of n digits from the right. n counts as its low
// byte taken signed; 0 or a negative size groups nothing.
SSTR groupednumber(int64_t value, int n);
// "+" and groupednumber for a positive value; groupednumber alone otherwise.
SSTR signednumber(int64_t value, int n);

bool beginswith(const char *text, const char *prefix);
// Moves the cursor past prefix when the text there begins with it.
bool skipprefix(const char *&cursor, const char *prefix);
bool skipprefix(char *&cursor, const char *prefix);

// Copies the first n bytes of text into field (n + 1 bytes), NUL-filled, NUL at n; cut by bytes.
// With a name, an over-long text is reported first as name「text」文字数の限界を超えています.
char *copybounded(char *field, const char *text, int n, const SSTR *name);

// Each byte of text as its full-width two-byte form, then a NUL; destination holds 2 * len + 1.
// A byte without a full-width form ends the text there.
char *tofullwidth(char *destination, const char *text);
