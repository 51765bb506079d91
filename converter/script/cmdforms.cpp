/*
 * Reads operand fields for the command rules and turns them into numbers, operator bytes, display
 * text or window options. Simple fields come straight from the statement's reader, while bracketed
 * ones get a reader of their own over the text behind the opening bracket. SOPTIONS walks such a
 * list entry by entry, and a caller can hand each key and value to parsewinoption, which fills a
 * SWINOPTS. Once the options are gathered, addwinopts writes them as one raw block.
 */
#include "converter/script/cmdforms.h"

#include <cstring>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/script/operands.h"
#include "converter/textconv.h"
#include "converter/valueparsers.h"
#include "core/data/basesettings.h"

namespace cmd {

namespace {

// Accepts null as empty text. Leading blanks go in either case, but just one bracket is removed,
// so nested brackets stay for the reader.
const char *afteropen(const char *field)
{
    const char *p = skipchars(field ? field : "", BLANKS);
    return *p == '(' ? p + 1 : p;
}

std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(BLANKS);
    // Blank-only text must leave here; past this point a non-blank character exists, so the search
    // from the end cannot fail.
    if (a == std::string::npos)
        return std::string();
    size_t b = text.find_last_not_of(BLANKS);
    return text.substr(a, b - a + 1);
}

} // namespace

int32_t readint(SSTMTCTX &ctx, int32_t def)
{
    return parseint(ctx.ops.plain(",)"), def, ctx.context.c_str());
}

int32_t putint(SSTMTCTX &ctx, int size, int32_t def)
{
    int32_t v = readint(ctx, def);
    ctx.code.adddata(uint32_t(v), uint8_t(size));
    // The caller gets the parsed value itself, not one cut to size.
    return v;
}

uint8_t readopmode(SSTMTCTX &ctx)
{
    bool missing = ctx.ops.isshort();
    const char *word = ctx.ops.plain(",)");
    // A field is missing if the reader was short already or ran short on this read. Null then
    // tells parseopmode apart from a field that is present but empty.
    if (!missing && ctx.ops.isshort())
        missing = true;
    return parseopmode(missing ? nullptr : word, ctx.context.c_str());
}

void addtext(SSTMTCTX &ctx, const char *text)
{
    SSTR converted = converttext(text ? text : "", ctx.env.mapflags, ctx.env.evargs, ctx.context.c_str());
    ctx.code.addstring(converted.c_str());
}

SOPTIONS::SOPTIONS(const char *field) : reader(afteropen(field)) {}

bool SOPTIONS::next()
{
    while (reader.more()) {
        std::string entry = trimmed(reader.whole(",)"));
        if (entry.empty()) {
            // An empty entry cut by the closing bracket ends the list, as in "()"; one cut by a
            // comma, as in "(a=1,,b=2)", is skipped.
            if (reader.lastsep() == ')')
                return false;
            continue;
        }
        // Only the first "=" splits, so "a=b=c" gives key "a" and value "b=c". Without one, substr
        // takes the whole entry as the key and the value is empty.
        size_t eq = entry.find('=');
        keytext = trimmed(entry.substr(0, eq));
        valuetext = eq == std::string::npos ? std::string() : trimmed(entry.substr(eq + 1));
        return true;
    }
    return false;
}

bool parsewinoption(SWINOPTS &opts, const char *key, const char *value, const std::string &context)
{
    if (!std::strcmp(key, "frame")) {
        opts.frame = findkeyspecial(consttable.entry(DATATYPE_FRAME).keys.c_str(), ",", value, nullptr, context.c_str());
        return true;
    }
    if (!std::strcmp(key, "cursor")) {
        opts.cursors[0] = findkeyspecial(consttable.entry(DATATYPE_CURSOR).keys.c_str(), ",", value, nullptr, context.c_str());
        return true;
    }
    // An unknown key returns before opts is touched, so the caller can try it as an option of its
    // own.
    if (std::strcmp(key, "boxcol"))
        return false;
    SOPREADER fields(afteropen(value));
    opts.background = findkeyspecial(consttable.entry(DATATYPE_PICTURE).keys.c_str(), ",", fields.plain(",)"), nullptr,
                                     context.c_str());
    for (int32_t &colour : opts.colours) {
        const char *c = fields.plain(",)");
        // "def" becomes -5 and an empty field -2, here and in the two fields below; other text is
        // parsed.
        colour = !std::strcmp(c, "def") ? -5 : !*c ? -2 : parsecolourvalue(c);
    }
    const char *b = fields.plain(",)");
    opts.greyalpha = int8_t(!std::strcmp(b, "def") ? -5 : !*b ? -2 : parseint(b, 0, context.c_str()));
    b = fields.plain(",)");
    opts.tiling = int8_t(!std::strcmp(b, "def") ? -5 : !*b ? -2 : parseint(b, -1, context.c_str()));
    // The shared field check wants the rest of the text: null when fields ran out.
    checkrest(fields.isshort() ? nullptr : fields.more() ? "," : "", (context + "：boxcol指定").c_str());
    return true;
}

void addwinopts(SBUFFER &code, const SWINOPTS &opts)
{
    uint8_t raw[SWINSTYLEHEAD::size];
    opts.toraw(raw);
    code.addbytes(raw, sizeof raw);
}

} // namespace cmd
