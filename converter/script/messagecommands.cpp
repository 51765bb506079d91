// Commands that talk to the player: text (a message window), select and select2 (choice
// windows built cell by cell) and inpnum (a number input).
#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/lines/scanner.h"
#include "converter/script/operands.h"
#include "core/code/evcode.h"
#include "converter/script/statements.h"
#include "converter/textconv.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/basesettings.h"
#include "core/data/slccell.h"

namespace {


// A null text is treated as empty, so callers may hand over an option value without testing it.
SSTR converted(SSTMTCTX &ctx, const char *text)
{
    return converttext(text ? text : "", ctx.env.mapflags, ctx.env.evargs, ctx.context.c_str());
}

int32_t optint(SSTMTCTX &ctx, const char *value, int32_t def)
{
    return parseint(value, def, ctx.context.c_str());
}

// ---- text ----

struct STEXTFIELDS {
    // These defaults reach the code unchanged in mode 0. Mode 3 replaces lwait alone, and only
    // modes 1, 2 and 4 read options that can change the rest.
    int8_t xm = 1;
    int16_t x = 0;
    int8_t ym = 3;
    int16_t y = 0;
    int16_t width = 0;
    int16_t maxheight = 0;
    int16_t minheight = 0;
    int16_t cwait = 0;
    int16_t lwait = -1;
    int16_t swait = 0;
    // -1 is no face, 0 a face key, 1 a member, and 2 to 9 the words listed in parseface. The value
    // decides which of face and faceaction ruletext writes.
    int8_t facekind = -1;
    int16_t face = -1;
    int16_t faceaction = -1;
    int16_t facecans = 8;
    int8_t inneralign = 1;
    int8_t bxmargin = -1;
    int8_t lnmargin = -1;
    int8_t dsp = 3;
    int8_t keyok = 3;
    SSTR select;
    int16_t islc = 0;
    SWINOPTS winopts;

    // Must run before the options are read, so that an option overrides the preset and not the
    // reverse. Modes 1 and 2 share one window size and differ in cwait (1 against 0) and dsp (7
    // against 3). Modes 0 and 3 keep the defaults.
    void preset(int32_t mode)
    {
        if (mode == 1 || mode == 2) {
            ym = 1;
            width = 56;
            maxheight = 6;
            minheight = 6;
            cwait = mode == 1 ? 1 : 0;
            dsp = mode == 1 ? 7 : 3;
        } else if (mode == 4) {
            maxheight = 16;
            swait = -1;
            lnmargin = 4;
        }
    }
};

void parseface(SSTMTCTX &ctx, STEXTFIELDS &t, const char *value)
{
    // A word's position plus 2 is its facekind: "+head" gives 2 and "+slcenemy" gives 9. The list
    // has no closing null, so the loop bound of 8 must follow its length.
    static const char *const words[] = {"+head", "+select", "+evfch", "+slcfch", "+evbch", "+slcbch", "+nowval",
                                        "+slcenemy"};
    std::string all(value);
    // The value is split at its first colon: "*a:b" names member a with action b. Without a colon
    // the action is empty and faceaction stays -1.
    size_t colon = all.find(':');
    std::string first = all.substr(0, colon);
    std::string action = colon == std::string::npos ? std::string() : all.substr(colon + 1);
    // Both keys are reset first, so a second "face" option leaves nothing behind from an earlier
    // one.
    t.face = -1;
    t.faceaction = -1;
    if (first.empty()) {
        t.facekind = -1;
    } else if (first[0] == '*') {
        t.facekind = 1;
        t.face = int16_t(findkey(typekeys(DATATYPE_MEMBER), ",", first.c_str() + 1, ctx.context.c_str()));
    } else {
        t.facekind = 0;
        for (int i = 0; i < 8; i++)
            if (first == words[i])
                t.facekind = int8_t(2 + i);
        // The kind is still 0 only if none of the words matched, and then the text is looked up as
        // a face key. A "+" word that is not in the list ends up here as well.
        if (t.facekind == 0)
            t.face = int16_t(findkey(typekeys(DATATYPE_FACE), ",", first.c_str(), ctx.context.c_str()));
    }
    if (!action.empty())
        t.faceaction = int16_t(findkey(typekeys(DATATYPE_ACTION), ",", action.c_str(), ctx.context.c_str()));
}

void textoption(SSTMTCTX &ctx, STEXTFIELDS &t, const char *key, const char *value)
{
    struct SINTOPT {
        // Exactly one of wide and narrow is set in each row, and it decides whether the number is
        // cut to 16 or to 8 bits. def is the default handed to parseint, which is -1 for the three
        // waits and 0 for the rest.
        const char *key;
        int16_t STEXTFIELDS::*wide;
        int8_t STEXTFIELDS::*narrow;
        int32_t def;
    };
    static const SINTOPT ints[] = {
        {"x", &STEXTFIELDS::x, nullptr, 0},
        {"y", &STEXTFIELDS::y, nullptr, 0},
        {"w", &STEXTFIELDS::width, nullptr, 0},
        {"mxh", &STEXTFIELDS::maxheight, nullptr, 0},
        {"mnh", &STEXTFIELDS::minheight, nullptr, 0},
        {"cwait", &STEXTFIELDS::cwait, nullptr, -1},
        {"lwait", &STEXTFIELDS::lwait, nullptr, -1},
        {"swait", &STEXTFIELDS::swait, nullptr, -1},
        {"face_cans", &STEXTFIELDS::facecans, nullptr, 0},
        {"islc", &STEXTFIELDS::islc, nullptr, 0},
        {"inneralign", nullptr, &STEXTFIELDS::inneralign, 0},
        {"bxmargin", nullptr, &STEXTFIELDS::bxmargin, 0},
        {"lnmargin", nullptr, &STEXTFIELDS::lnmargin, 0},
        {"dsp", nullptr, &STEXTFIELDS::dsp, 0},
        {"keyok", nullptr, &STEXTFIELDS::keyok, 0},
    };
    for (const SINTOPT &o : ints)
        if (!std::strcmp(o.key, key)) {
            int32_t v = optint(ctx, value, o.def);
            if (o.wide)
                t.*o.wide = int16_t(v);
            else
                t.*o.narrow = int8_t(v);
            return;
        }
    if (!std::strcmp(key, "xm")) {
        // Only "c" gives 1; every other value, the empty one included, gives 0 without a report.
        t.xm = !std::strcmp(value, "c") ? 1 : 0;
    } else if (!std::strcmp(key, "ym")) {
        static const char *const words[] = {"a", "t", "c", "b", nullptr};
        // The stored value is the position plus one: "a" is 1, "t" 2, "c" 3 and "b" 4. The default
        // of 3 is therefore the same as "c".
        t.ym = int8_t(wordindex(words, value) + 1);
    } else if (!std::strcmp(key, "h")) {
        // Sets both limits at once. Options apply in the order written, so a later "mxh" or "mnh"
        // still changes one of them.
        t.maxheight = t.minheight = int16_t(optint(ctx, value, 0));
    } else if (!std::strcmp(key, "face")) {
        parseface(ctx, t, value);
    } else if (!std::strcmp(key, "select")) {
        t.select = converted(ctx, value);
    } else if (!parsewinoption(t.winopts, key, value, ctx.context)) {
        reportundefined("キー", key, ctx.context.c_str());
    }
}

// Gathers everything into STEXTFIELDS first and writes it afterwards, because options may come in
// any order while the code has a fixed one. The mode itself is not written; only its effect on the
// fields reaches the code.
void ruletext(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_TEXT);
    STEXTFIELDS t;
    int32_t mode = readint(ctx, 0);
    t.preset(mode);
    // In mode 3 the next operand is lwait as a plain number, standing where the other
    // option-taking modes have their option field.
    if (mode == 3)
        t.lwait = int16_t(readint(ctx, -1));
    if (mode == 1 || mode == 2 || mode == 4) {
        SOPTIONS options(ctx.ops.whole(",)"));
        while (options.next())
            textoption(ctx, t, options.key(), options.value());
    }
    // The message is the last operand but also the last thing written, so the pointer is kept
    // while the fields go out. No operand may be read in between.
    const char *message = ctx.ops.whole(",)");
    SBUFFER &c = ctx.code;
    add8(c, t.xm);
    add16(c, t.x);
    add8(c, t.ym);
    add16(c, t.y);
    add16(c, t.width);
    add16(c, t.maxheight);
    add16(c, t.minheight);
    add16(c, t.cwait);
    add16(c, t.lwait);
    add16(c, t.swait);
    add8(c, t.facekind);
    // The layout depends on the facekind byte: 0 is followed by the face, 1 by face and action, 2
    // to 7 by the action alone, and -1, 8 and 9 by neither. The reader of the code has to apply
    // the same ranges.
    if (t.facekind == 0 || t.facekind == 1)
        add16(c, t.face);
    if (t.facekind >= 1 && t.facekind <= 7)
        add16(c, t.faceaction);
    add16(c, t.facecans);
    add8(c, t.inneralign);
    add8(c, t.bxmargin);
    add8(c, t.lnmargin);
    add8(c, t.dsp);
    add8(c, t.keyok);
    c.addstring(t.select.c_str());
    add16(c, t.islc);
    addwinopts(c, t.winopts);
    addtext(ctx, message);
}

// ---- select and select2 ----

enum SLCSUB : int8_t {
    // These values are written as the sub-command byte, so existing numbers must not move.
    // SLC_UNKNOWN goes out as -1 after a word that subcommand cannot place.
    SLC_RESET = 0, SLC_ADD = 1, SLC_COND = 2, SLC_OPEN = 3, SLC_COUNT = 4, SLC_SETENABLE = 5, SLC_SETNAME = 6,
    SLC_SETCOMMENT = 7, SLC_SETFOOT = 8, SLC_SETID = 9, SLC_SETEVENT = 10, SLC_SETCOL = 11, SLC_SETFOOTCOL = 12,
    SLC_ADDDTP = 13, SLC_ADDENEGRENEMY = 14, SLC_UPDATE = 15, SLC_CLOSE = 16, SLC_TITLE = 17, SLC_UNKNOWN = -1,
};

const char *const CELLFLAGS = "slcable,light,dspdetail";

// Classifies the whole first field. For "+", "/" and "*" the first character is enough, since the
// rest of the field is the cell name, condition or window title; the other sub-commands must match
// a word exactly.
int8_t subcommand(const char *word)
{
    static const SWORDVALUE words[] = {
        {"count", SLC_COUNT}, {"setenable", SLC_SETENABLE}, {"setname", SLC_SETNAME},
        {"setcomment", SLC_SETCOMMENT}, {"setfoot", SLC_SETFOOT}, {"setid", SLC_SETID},
        {"setevent", SLC_SETEVENT}, {"setcol", SLC_SETCOL}, {"setfootcol", SLC_SETFOOTCOL},
        {"adddtp", SLC_ADDDTP}, {"addenegrenemy", SLC_ADDENEGRENEMY}, {"update", SLC_UPDATE},
        {"close", SLC_CLOSE}, {"title", SLC_TITLE},
    };
    if (!std::strcmp(word, "reset"))
        return SLC_RESET;
    if (word[0] == '+')
        return SLC_ADD;
    if (word[0] == '/')
        return SLC_COND;
    if (word[0] == '*')
        return SLC_OPEN;
    const SWORDVALUE *w = findword(words, word);
    return w ? int8_t(w->value) : int8_t(SLC_UNKNOWN);
}

// The text after the marker up to "(" (leading blanks skipped) and the options behind it.
void splitnamed(const char *field, std::string &name, std::string &options)
{
    // "+ Yes(...)" gives the name "Yes" and the options "(...)", with the bracket kept. The first
    // "(" ends the name, so a name cannot contain one, and blanks just before it stay part of the
    // name.
    std::string all(skipchars(field + 1, BLANKS));
    size_t open = all.find('(');
    name = all.substr(0, open);
    options = open == std::string::npos ? std::string() : all.substr(open);
}

// Reads the reference to the cell and writes it straight away. The set commands call it for that
// write, ahead of their own operands.
int16_t cellid(SSTMTCTX &ctx)
{
    int16_t id = parsetypedref(ctx.ops.plain(",)"), ctx.context.c_str(), true);
    add16(ctx.code, id);
    return id;
}

// Builds the cell in memory from its name and options, then writes the cell followed by its enable
// block. The options may come in any order, and an unknown one is reported without stopping the
// rest.
void addcell(SSTMTCTX &ctx, const char *field)
{
    std::string name, options;
    splitnamed(field, name, options);
    SSLCCELL cell;
    cell.names.add(converted(ctx, name.c_str()).c_str());
    SBUFFER enable;
    const char *context = ctx.context.c_str();
    SOPTIONS opts(options.c_str());
    while (opts.next()) {
        const char *key = opts.key();
        const char *value = opts.value();
        if (!std::strcmp(key, "ic")) {
            // "pt" is no icon key but a fixed word stored as -2, so it is tested before the
            // lookup.
            cell.icon = !std::strcmp(value, "pt") ? -2 : int16_t(findkey(typekeys(DATATYPE_ICON), ",", value, context));
        } else if (!std::strcmp(key, "id")) {
            cell.id = parsetypedref(value, context, true);
        } else if (!std::strcmp(key, "idic")) {
            // One icon key fills both id and icon. A later "id" or "ic" can still replace either.
            cell.id = cell.icon = int16_t(findkey(typekeys(DATATYPE_ICON), ",", value, context));
        } else if (!std::strcmp(key, "col")) {
            cell.colour = parsetextcolour(value);
        } else if (!std::strcmp(key, "com")) {
            cell.text = converted(ctx, value);
        } else if (!std::strcmp(key, "foot")) {
            *cell.sub.names.atgrow(0) = converted(ctx, value);
        } else if (!std::strcmp(key, "event")) {
            parseevref(cell.event, ctx.env.mapevents, value, context);
        } else if (!std::strcmp(key, "en")) {
            // Clearing first makes the last "en" win completely: after an expression, a later
            // plain flag value leaves an empty block, not the old expression.
            enable.clear();
            if (value[0] == '*') {
                // 0xFF in the flags goes with an enable state given by an expression. Its code is
                // kept in enable, because it has to come after the cell, which is written only
                // when all options are read.
                cell.flags = 0xFF;
                compileexprblock(enable, value + 1, ctx.env, ctx.context);
            } else {
                cell.flags = !std::strcmp(value, "0") ? 0 : uint8_t(parseflags(CELLFLAGS, value, "|", context));
            }
        } else if (!std::strcmp(key, "footcol")) {
            cell.subcolour = parsetextcolour(value);
        } else if (!std::strcmp(key, "footalign")) {
            if (!std::strcmp(value, "l"))
                cell.subalign = 0;
            else if (!std::strcmp(value, "c"))
                cell.subalign = 1;
            else if (!*value || !std::strcmp(value, "r"))
                cell.subalign = 2;
            else
                cell.subalign = uint8_t(reportundefinedret("footalign：指定子", value, context, -1));
        } else {
            reportundefined("指定子", key, context);
        }
    }
    // The cell goes first and one block follows in every case. The buffer already holds what
    // compileexprblock produced, so its bytes are appended as they are.
    cell.write(ctx.code);
    // The block of "en" holds its expression; without one it is the empty block.
    if (enable.empty())
        add32(ctx.code, 0);
    else
        ctx.code.addbytes(enable.data(), enable.len());
}

// Values of a window before its options are applied. x and y are kept as text because they are
// compiled as expressions, the default "-1" included; udev and dnev stay text until they are
// compiled as event calls.
struct SWINDOWFIELDS {
    std::string x = "-1", y = "-1";
    int8_t bxmargin = -1, lnmargin = -1;
    int16_t swait = 0, rows = 0, cols = 0, minrows = 0, mincols = 0, maxcolw = -1, mincolw = 2;
    int32_t commaxc = 64, comminw = 0;
    uint8_t cable = 0;
    int16_t cableid = -1;
    uint8_t arrowtest = 0;
    std::string udev, dnev;
    SWINOPTS winopts;
};

// Writes the title at once, then collects the options in SWINDOWFIELDS and writes them in a fixed
// order. Nothing but reports may happen in the option loop, or bytes would land between the title
// and the fields.
void openwindow(SSTMTCTX &ctx, const char *field)
{
    std::string title, options;
    splitnamed(field, title, options);
    addtext(ctx, title.c_str());
    SWINDOWFIELDS w;
    const char *context = ctx.context.c_str();
    // "def" stands for 32 here and for 64 in comwidth below. Column widths are cut to 16 bits, the
    // comment widths stay 32 bits wide.
    auto colwidth = [&](const char *v) { return int16_t(!std::strcmp(v, "def") ? 32 : parseint(v, 0, context)); };
    auto comwidth = [&](const char *v) { return !std::strcmp(v, "def") ? 64 : parseint(v, 0, context); };
    SOPTIONS opts(options.c_str());
    while (opts.next()) {
        const char *key = opts.key();
        const char *value = opts.value();
        struct SSHORTOPT {
            const char *key;
            int16_t SWINDOWFIELDS::*field;
            int32_t def;
        };
        static const SSHORTOPT shorts[] = {
            {"swait", &SWINDOWFIELDS::swait, -1}, {"rows", &SWINDOWFIELDS::rows, 0},
            {"cols", &SWINDOWFIELDS::cols, 0},    {"minrows", &SWINDOWFIELDS::minrows, 0},
            {"mincols", &SWINDOWFIELDS::mincols, 0},
        };
        // The flag is needed because a continue inside the inner loop would only go on to the next
        // table row, and the key would then run into the chain below and be reported as unknown.
        bool done = false;
        for (const SSHORTOPT &o : shorts)
            if (!std::strcmp(o.key, key)) {
                w.*o.field = int16_t(parseint(value, o.def, context));
                done = true;
            }
        if (done)
            continue;
        if (!std::strcmp(key, "x"))
            w.x = value;
        else if (!std::strcmp(key, "y"))
            w.y = value;
        else if (!std::strcmp(key, "bxmargin"))
            w.bxmargin = int8_t(parseint(value, 0, context));
        else if (!std::strcmp(key, "lnmargin"))
            w.lnmargin = int8_t(parseint(value, 0, context));
        else if (!std::strcmp(key, "maxcolw"))
            w.maxcolw = colwidth(value);
        else if (!std::strcmp(key, "mincolw"))
            w.mincolw = colwidth(value);
        else if (!std::strcmp(key, "commaxc"))
            w.commaxc = comwidth(value);
        else if (!std::strcmp(key, "comminw"))
            w.comminw = comwidth(value);
        else if (!std::strcmp(key, "cable"))
            w.cable = uint8_t(parseint(value, 0, context));
        else if (!std::strcmp(key, "cid")) {
            // Naming a cable id also switches cable on, since the id is written only when cable is
            // not zero.
            w.cable = 1;
            w.cableid = parsetypedref(value, context, true);
        } else if (!std::strcmp(key, "arrowtest")) {
            w.arrowtest = 1;
            w.cableid = parsetypedref(value, context, true);
        } else if (!std::strcmp(key, "udev"))
            w.udev = value;
        else if (!std::strcmp(key, "dnev"))
            w.dnev = value;
        else if (!parsewinoption(w.winopts, key, value, ctx.context))
            reportundefined("指定子", key, context);
    }
    SBUFFER &c = ctx.code;
    compileexprblock(c, w.x.c_str(), ctx.env, ctx.context);
    compileexprblock(c, w.y.c_str(), ctx.env, ctx.context);
    add8(c, w.bxmargin);
    add8(c, w.lnmargin);
    add16(c, w.swait);
    add16(c, w.rows);
    add16(c, w.cols);
    add16(c, w.minrows);
    add16(c, w.mincols);
    add16(c, w.maxcolw);
    add16(c, w.mincolw);
    add32(c, w.commaxc);
    add32(c, w.comminw);
    add8(c, w.cable);
    // The id is present only after a non-zero cable byte. With "cable" set to 1 and no id given,
    // -1 is written.
    if (w.cable)
        add16(c, w.cableid);
    add8(c, w.arrowtest);
    // Both calls write a buffer, an empty one if the option was not given, so dnev is always the
    // second block.
    for (const std::string *call : {&w.udev, &w.dnev}) {
        SBUFFER block;
        if (!call->empty())
            compileeventcall(block, call->c_str(), ctx.env, ctx.context);
        block.write(c);
    }
    addwinopts(c, w.winopts);
}

// Writes the data type, the set number, an id list if the set is -1, and the flags. A leading "-"
// on the type sets flag 0x40 and is skipped before the key lookup.
void adddatatype(SSTMTCTX &ctx)
{
    const char *context = ctx.context.c_str();
    const char *typeword = ctx.ops.plain(",)");
    uint8_t flags = 0;
    if (*typeword == '-') {
        flags = 0x40;
        typeword++;
    }
    int32_t type = findkey(typekeys(DATATYPE_DATATYPE), ",", typeword, context);
    add16(ctx.code, type);
    const char *filter = ctx.ops.whole(",)");
    int16_t set = -1;
    // "**prvsk" must be tested before the single "*", which would otherwise take it for the key of
    // an id set.
    if (!std::strcmp(filter, "**prvsk"))
        set = -11;
    else if (filter[0] == '*')
        set = int16_t(findkey(typekeys(DATATYPE_IDSET), ",", filter + 1, context));
    add16(ctx.code, set);
    // -1 means that no set was chosen and the filter is a list of ids, which follows in the code.
    // With any other number no list is written.
    if (set == -1) {
        SINDEXARRAY ids;
        // A negative type has no key list, so an empty one is passed instead of using it as an
        // index.
        parseidlist(ids, filter, type >= 0 ? typekeys(type) : "", nullptr, context);
        // Listed ids are marked as used one by one, as parseidlist is given no tracker to do it.
        for (int16_t id : ids.ids())
            markused(type, id);
        ids.write(ctx.code);
    }
    const char *words = ctx.ops.plain(",)");
    // An empty field gives the default 0x0C, while "0" adds no flags at all. The bits are added
    // with OR to keep the 0x40 from above: "-" with an empty field ends as 0x4C.
    if (!*words)
        flags |= 0x0C;
    else if (std::strcmp(words, "0"))
        flags |= uint8_t(parseflags("t2col,t3col,slcable,dspall,dspunk,nosound", words, "|", context));
    add8(ctx.code, flags);
}

void ruleselect(SSTMTCTX &ctx)
{
    // Index 6 is the character after "select", either "2" or the closing null. Both registered
    // words are long enough for this; a shorter one must not be bound to this handler.
    addid(ctx.code, ctx.word[6] == '2' ? EV_SELECT2 : EV_SELECT);
    // The field is kept beyond the choice of sub-command, because "+", "/" and "*" carry their
    // content in it. The other sub-commands read further operands.
    const char *field = ctx.ops.whole(",)");
    int8_t sub = subcommand(field);
    add8(ctx.code, sub);
    const char *context = ctx.context.c_str();
    switch (sub) {
    case SLC_RESET: {
        const char *scope = ctx.ops.plain(",)");
        // Gives 3 for "all", 2 for "pos" and 1 for "list". Anything else, an empty field included,
        // is reported and written as -1.
        int8_t code = !std::strcmp(scope, "all") ? 3 : !std::strcmp(scope, "pos") ? 2 : !std::strcmp(scope, "list") ? 1
                                                                                                                : -1;
        if (code < 0)
            reportundefined("指定子", scope, context);
        add8(ctx.code, code);
        break;
    }
    case SLC_ADD:
        addcell(ctx, field);
        break;
    case SLC_COND:
        // A bare "/" writes only 0. With text behind it, 1 is written and then the compiled
        // condition, so the byte tells whether a block follows.
        if (field[1]) {
            add8(ctx.code, 1);
            compileexprblock(ctx.code, field + 1, ctx.env, ctx.context);
        } else {
            add8(ctx.code, 0);
        }
        break;
    case SLC_OPEN:
        openwindow(ctx, field);
        break;
    case SLC_COUNT:
        add8(ctx.code, readopmode(ctx));
        putint(ctx, 2, 0);
        break;
    case SLC_SETENABLE: {
        cellid(ctx);
        const char *words = ctx.ops.plain(",)");
        // "nowres" is stored as -1 and "0" as no flags; both are handled before parseflags, which
        // sees only real flag words.
        int32_t v = !std::strcmp(words, "nowres") ? -1 : !std::strcmp(words, "0") ? 0
                                                                                   : int32_t(parseflags(CELLFLAGS, words, "|", context));
        add8(ctx.code, v);
        break;
    }
    case SLC_SETNAME:
    case SLC_SETCOMMENT:
    case SLC_SETFOOT:
        cellid(ctx);
        compiletextvarop(ctx.code, ctx.ops, ctx.env, ctx.context);
        break;
    case SLC_SETID:
        cellid(ctx);
        add16(ctx.code, parsetypedref(ctx.ops.plain(",)"), context, true));
        break;
    case SLC_SETEVENT: {
        cellid(ctx);
        SEVREF ref;
        parseevref(ref, ctx.env.mapevents, ctx.ops.whole(",)"), context);
        ref.write(ctx.code);
        break;
    }
    case SLC_SETCOL:
    case SLC_SETFOOTCOL:
        cellid(ctx);
        add32(ctx.code, parsetextcolour(ctx.ops.plain(",)")));
        break;
    case SLC_ADDDTP:
        adddatatype(ctx);
        break;
    case SLC_ADDENEGRENEMY:
        compileexprblock(ctx.code, ctx.ops.whole(",)"), ctx.env, ctx.context);
        break;
    case SLC_UPDATE:
    case SLC_CLOSE:
        break;
    case SLC_TITLE:
        compiletextvarop(ctx.code, ctx.ops, ctx.env, ctx.context);
        break;
    default:
        // The -1 byte is already written at this point, and no operands are read or added after
        // it.
        reportundefined("モード", field, context);
        break;
    }
}

// ---- inpnum ----

int64_t boundvalue(SSTMTCTX &ctx, const char *value)
{
    // A leading "*" makes the rest a typed reference, anything else is a 64-bit number. Both come
    // back as one plain number, with no mark of which it was.
    if (value[0] == '*')
        return parsetypedref(value + 1, ctx.context.c_str(), true);
    return parseint64(value, 0, ctx.context.c_str());
}

// Writes the prompt, the digit count and then the options in a fixed order. Defaults are set
// before the option field is looked at, so leaving it out still gives a complete record.
void ruleinpnum(SSTMTCTX &ctx)
{
    addid(ctx.code, EV_INPNUM);
    addtext(ctx, ctx.ops.whole(",)"));
    int32_t digits = readint(ctx, 2);
    // A count of zero or less is reported, yet it is still written and the rest is compiled, so
    // later problems are found in the same run.
    if (digits <= 0)
        cvreport(ctx.context + "：桁数に非正の値は指定できません。", CAPTION_ERROR);
    add8(ctx.code, digits);
    int16_t x = -1, y = -1, source = -1;
    int64_t rate = 0, min = 0, max = -1, init = 0;
    int8_t mode = 0;
    uint8_t cable = 1;
    const char *context = ctx.context.c_str();
    // The option field may be left out.
    const char *field = ctx.ops.more() ? ctx.ops.whole(",)") : "";
    if (*field) {
        SOPTIONS opts(field);
        while (opts.next()) {
            const char *key = opts.key();
            const char *value = opts.value();
            if (!std::strcmp(key, "x")) {
                x = int16_t(parseint(value, 0, context));
            } else if (!std::strcmp(key, "y")) {
                y = int16_t(parseint(value, 0, context));
            } else if (!std::strcmp(key, "rate")) {
                rate = parseint64(value, 0, context);
            } else if (!std::strcmp(key, "min")) {
                min = boundvalue(ctx, value);
            } else if (!std::strcmp(key, "max")) {
                max = boundvalue(ctx, value);
            } else if (!std::strcmp(key, "init")) {
                // The two fixed words become -3 and -7. They have to be tested before boundvalue,
                // which would read their "*" as the start of a typed reference.
                init = !std::strcmp(value, "*selected") ? -3 : !std::strcmp(value, "*nowval") ? -7
                                                                                              : boundvalue(ctx, value);
            } else if (!std::strcmp(key, "mode")) {
                static const char *const modes[] = {"buy", "sell", "bkget", "bkput", nullptr};
                int32_t found = wordindex(modes, value);
                // Stored as position plus one, "buy" being 1 and "bkput" 4, which leaves 0 for an
                // input without a mode. An unknown word is reported and gives -1.
                mode = found < 0 ? int8_t(-1) : int8_t(found + 1);
                if (found < 0)
                    reportundefined("キー", value, context);
            } else if (!std::strcmp(key, "cable")) {
                cable = uint8_t(parseint(value, 0, context));
            } else if (!std::strcmp(key, "dt")) {
                // Only "gdbank" is accepted, as -2. Any other value is reported and leaves the
                // source at -1, the same as no "dt" at all.
                source = !std::strcmp(value, "gdbank") ? -2 : int16_t(reportundefinedret("キー", value, context, -1));
            } else {
                reportundefined("キー", key, context);
            }
        }
    }
    // All nine values are written whether or not an option set them, so their positions never
    // depend on the source text. The four in the middle take 64 bits each.
    add16(ctx.code, x);
    add16(ctx.code, y);
    add64(ctx.code, rate);
    add64(ctx.code, min);
    add64(ctx.code, max);
    add64(ctx.code, init);
    add8(ctx.code, mode);
    add8(ctx.code, cable);
    add16(ctx.code, source);
}

} // namespace

// Both select words share one handler, which tells them apart by ctx.word. The null pair ends the
// table and must stay last.
const SSTMTCMD messagecommands[] = {
    {"text", ruletext},
    {"select", ruleselect},
    {"select2", ruleselect},
    {"inpnum", ruleinpnum},
    {nullptr, nullptr},
};
