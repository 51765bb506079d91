/*
 * Compiles an operation on a text variable, reading on from wherever the caller left the operand
 * reader. compiletextvarop picks the operation byte; "input" hands the rest of the operands to
 * inputoptions, which collects the bracketed options before writing any of them. For an operator a
 * 16-bit code follows, and a literal text comes behind its code.
 */
#include "converter/script/operands.h"

#include <cstring>

#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/textconv.h"
#include "converter/valueparsers.h"
#include "core/data/containers.h"

namespace {

// The input dialog: options name=value in brackets, written in a fixed order with their
// defaults; names it does not know are ignored.
void inputoptions(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    std::string title, initial;
    SINDEXCOMBI pages;
    int32_t initpage = 0, maxlen = 24, cancelable = 1;
    // A private copy, because the split at "=" below writes a zero into the text.
    std::string buf(text ? text : "");
    char *cursor = skipparen(buf.data());
    while (char *entry = nextfield(cursor, ",)")) {
        char *eq = std::strchr(entry, '=');
        // An option without "=" gets an empty value, which the number parsers receive together
        // with the option's default.
        const char *value = eq ? eq + 1 : "";
        if (eq)
            *eq = 0;
        if (!std::strcmp(entry, "title"))
            title = value;
        else if (!std::strcmp(entry, "dfstr"))
            initial = value;
        else if (!std::strcmp(entry, "pageset"))
            parsenumberlist(pages, value, -1, 0, context.c_str());
        else if (!std::strcmp(entry, "initpage"))
            initpage = parseint(value, 0, context.c_str());
        else if (!std::strcmp(entry, "maxlen"))
            maxlen = parseint(value, 24, context.c_str());
        else if (!std::strcmp(entry, "cable"))
            cancelable = parseint(value, 1, context.c_str());
    }
    // A length of zero or less falls back to the default, so "maxlen=0" stores 24.
    if (maxlen <= 0)
        maxlen = 24;
    addtext(code, title.c_str(), env, context);
    addtext(code, initial.c_str(), env, context);
    pages.write(code);
    add8(code, initpage);
    add16(code, maxlen);
    add8(code, cancelable);
}

} // namespace

void compiletextvarop(SBUFFER &code, SOPREADER &ops, const SCOMPILEENV &env, const std::string &context)
{
    const char *word = ops.plain();
    uint8_t op;
    if (!std::strcmp(word, "print"))
        op = 0xFF;
    else if (!std::strcmp(word, "input"))
        op = 0xFE;
    else
        op = parseopmode(word, context.c_str());
    add8(code, op);
    if (op == 0xFE) {
        inputoptions(code, ops.whole(), env, context);
        return;
    }
    // Bytes from 0x80 up carry no value, which covers "print" as well.
    if (op >= 0x80)
        return;
    const char *value = ops.whole();
    // The star is tested before the word "reset", so "*reset" is the literal text "reset" behind
    // the code -14, while a plain "reset" writes only -4.
    if (*value == '*') {
        add16(code, -14);
        addtext(code, value + 1, env, context);
    } else if (!std::strcmp(value, "reset")) {
        add16(code, -4);
    } else if (!*value) {
        add16(code, 0);
    } else {
        add16(code, typekey(DATATYPE_STRVAR, value, context));
    }
}
