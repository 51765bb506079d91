// The fields of a statement: integers, operators, keys, word tables, texts and option lists.
#include "converter/script/operands.h"

#include <cstring>

#include "converter/consttable.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/textconv.h"
#include "converter/valueparsers.h"
#include "core/code/evcode.h"
#include "core/data/basesettings.h"

namespace {

// Steps over the blanks in front and at most one '(', so "(a,b)" and "a,b" read alike. Null is
// taken as an empty text, so the result can be read without a check.
const char *afteropen(const char *field)
{
    const char *p = skipchars(field ? field : "", BLANKS);
    return *p == '(' ? p + 1 : p;
}

// Cuts BLANKS off both ends. A text of nothing but blanks gives an empty string, which
// SOPTIONS::next relies on to spot empty entries.
std::string trimmed(const std::string &text)
{
    size_t a = text.find_first_not_of(BLANKS);
    if (a == std::string::npos)
        return std::string();
    size_t b = text.find_last_not_of(BLANKS);
    return text.substr(a, b - a + 1);
}

} // namespace

int32_t readint(SOPREADER &ops, int32_t def, const std::string &context)
{
    return parseint(ops.plain(",)"), def, context.c_str());
}

// Writes the number in 1 or 2 bytes, or in 4 for any other size. The returned value is the one
// read, before it is narrowed for the code.
int32_t putint(SSTMTCTX &ctx, int size, int32_t def)
{
    int32_t v = readint(ctx, def);
    if (size == 1)
        add8(ctx.code, v);
    else if (size == 2)
        add16(ctx.code, v);
    else
        add32(ctx.code, v);
    return v;
}

// A field that is not there reaches parseopmode as null, an empty one as an empty word. The reader
// is asked both before and after the read, since reading the field can itself show that the fields
// have run out.
uint8_t readopmode(SSTMTCTX &ctx)
{
    bool missing = ctx.ops.isshort();
    const char *word = ctx.ops.plain(",)");
    if (!missing && ctx.ops.isshort())
        missing = true;
    return parseopmode(missing ? nullptr : word, ctx.context.c_str());
}

uint8_t opbyte(SOPREADER &ops, const std::string &context)
{
    return parseopmode(ops.plain(",)"), context.c_str());
}

// Unlike opbyte, an empty field is accepted here: it gives OP_UNKNOWN and parseopmode is not
// called.
uint8_t optopbyte(SOPREADER &ops, const std::string &context)
{
    const char *word = ops.plain(",)");
    return *word ? parseopmode(word, context.c_str()) : uint8_t(OP_UNKNOWN);
}

// A negative sub is reported and still takes up its code byte, as 0xFF. The false result tells the
// caller to write no data behind it.
bool addsubcode(SBUFFER &code, int32_t sub, const std::string &context)
{
    if (sub < 0) {
        reportundefinedhere(context.c_str());
        add8(code, 0xFF);
        return false;
    }
    add8(code, sub);
    return true;
}

std::string subcontext(const std::string &context, const char *word)
{
    return context + "：サブコマンド「" + word + "」";
}

// Only reads the operator; addop is the one that also writes it to the code.
uint8_t SSUBCTX::op(bool emptyok)
{
    return emptyok ? optopbyte(ops, context) : opbyte(ops, context);
}

uint8_t SSUBCTX::addop()
{
    uint8_t value = op(false);
    add8(code, value);
    return value;
}

void SSUBCTX::expr()
{
    compileexprblock(code, whole(), env, context);
}

int16_t typekey(int32_t type, const char *name, const std::string &context)
{
    return int16_t(findkey(typekeys(type), ",", name, context.c_str()));
}

// The index found is used as a code value, so the order of a word table must follow its enum. The
// table ends at null. An empty entry matches an empty word, so callers with such a table test for
// the empty word first.
int32_t wordindex(const char *const *words, const char *word)
{
    for (int32_t i = 0; words[i]; i++)
        if (!std::strcmp(words[i], word))
            return i;
    return -1;
}

const SWORDVALUE *findword(const SWORDVALUE *table, size_t count, const char *word)
{
    for (size_t i = 0; i < count; i++)
        if (!std::strcmp(table[i].word, word))
            return &table[i];
    return nullptr;
}

void addtext(SBUFFER &code, const char *text, const SCOMPILEENV &env, const std::string &context)
{
    SSTR converted = converttext(text ? text : "", env.mapflags, env.evargs, context.c_str());
    code.addstring(converted.c_str());
}

SOPTIONS::SOPTIONS(const char *field) : reader(afteropen(field)) {}

// Gives one "key=value" entry per call: "(a=1,,b = 2)" yields a with 1, then b with 2. An entry
// without '=' becomes a key with an empty value.
bool SOPTIONS::next()
{
    while (reader.more()) {
        std::string entry = trimmed(reader.whole(",)"));
        if (entry.empty()) {
            // An empty entry closed by ')' is the end of the list; one closed by a comma is just
            // passed over.
            if (reader.lastsep() == ')')
                return false;
            continue;
        }
        size_t eq = entry.find('=');
        keytext = trimmed(entry.substr(0, eq));
        valuetext = eq == std::string::npos ? std::string() : trimmed(entry.substr(eq + 1));
        return true;
    }
    return false;
}

// Returns false with opts untouched when the key is none of the three, so that the caller can try
// the word as an option of its own.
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
    if (std::strcmp(key, "boxcol"))
        return false;
    SOPREADER fields(afteropen(value));
    opts.background = findkeyspecial(consttable.entry(DATATYPE_PICTURE).keys.c_str(), ",", fields.plain(",)"), nullptr,
                                     context.c_str());
    // In boxcol "def" becomes -5 and an empty field -2, which keeps both apart from a given value.
    // The same two marks are used for greyalpha and tiling below.
    for (int32_t &colour : opts.colours) {
        const char *c = fields.plain(",)");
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

