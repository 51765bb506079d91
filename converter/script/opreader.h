#pragma once
// The operand reader of one statement or one function call: fields separated by "," and closed
// by ")". It remembers whether a field was asked for after the text ran out, so the caller can
// tell missing operands from surplus ones.
#include <string>

#include "core/base/sfgets.h"

class SOPREADER {
public:
    explicit SOPREADER(const char *text = nullptr);
    SOPREADER(const SOPREADER &) = delete;
    SOPREADER &operator=(const SOPREADER &) = delete;

    // The next field read whole: brackets and the separators inside them stay.
    char *whole(const char *seps = ",)");
    // The next field cut at the first separator, brackets not considered.
    char *plain(const char *seps = ",)");
    // True when one more field could still be read.
    bool more() const;
    // True when a field was asked for after the text had run out.
    bool isshort() const { return ran; }
    // The first byte of the separator that ended the last field (0 at the end of the text).
    char lastsep() const { return sep; }
    // Marks the list as short (a caller that saw a missing part by itself).
    void setshort() { ran = true; }
    // The cursor itself, for the record parsers that read their own fields from it.
    char *&cursor() { return tok.cursor; }

private:
    char *take(char *field);

    // The fields are cut in a copy of the text: held in place for the usual short statement
    // (one is read per statement and per function call), in longer only past that.
    char place[192];
    std::string longer;
    SSCTOK tok;
    bool ran = false;
    char sep = 0;
    char empty[1] = {0};
};
