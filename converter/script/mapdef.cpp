/*
 * Reads a map's text file into a CFLDMAPINFO, block by block. loadmapfile opens the file, matches
 * each tag line and hands the block behind it to a method of SMAPREADER, which holds the open
 * reader and the key lists those methods share. Event names are resolved through the list that the
 * <event> block loads, so that block has to stand before the cells, characters and modes that name
 * events. The event file itself is compiled last, after all blocks are read. Most errors in a line
 * are reported and reading goes on.
 */
#include "converter/script/mapdef.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/fielddefs.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "converter/numbers.h"
#include "converter/recordline.h"
#include "converter/script/eventfile.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/mapinfo.h"

namespace {

// The most cells a map can hold: the cell count is stored in 16 bits.
constexpr int32_t MAXCELLS = 0x7FFF;

struct SMAPREADER {
    // The map is held by reference and filled in place, so it must outlive the reader.
    SMAPREADER(CFLDMAPINFO &m, std::string c) : map(m), context(std::move(c)) {}

    CFLDMAPINFO &map;
    std::string context;
    // The position in the file is shared: loadmapfile reads the tag from it and the block methods
    // go on from there.
    SFGETSTK reader;
    KEYLIST mapflags;
    KEYLIST mapevents;
    // Set once an <event> block has named a file; until then events() gives an empty list.
    bool hasevents = false;
    std::string eventfile;

    // The pointer belongs to mapevents and is only good until another <event> line replaces that
    // list.
    const char *events() const { return hasevents ? mapevents.c_str() : ""; }
    const char *ctx() const { return context.c_str(); }

    // The lines of the current block, each copied.
    std::vector<std::string> blocklines()
    {
        // Copies are needed because the reader's line is replaced by the next read, while the
        // callers parse within the text and readcells goes over its lines twice.
        std::vector<std::string> lines;
        while (readblockline(reader) == 1)
            lines.emplace_back(reader.line.get() ? reader.line.get() : "");
        return lines;
    }

    void readmap();
    void readevent();
    void readdefflag();
    void readflagsw();
    void readpicture();
    void readcells();
    void readcharas();
    void readmodes();
    void readmode(char *entry);
};

// Each line overwrites the grid file, so the last line of the block counts.
void SMAPREADER::readmap()
{
    for (std::string &line : blocklines()) {
        char *cursor = line.data();
        map.gridfile = nextorempty(cursor);
    }
}

// Loads only the event names here, so that later blocks can refer to events by name. Compiling
// waits until the end of loadmapfile. With several lines the last one replaces both the file and
// its names.
void SMAPREADER::readevent()
{
    for (std::string &line : blocklines()) {
        char *cursor = line.data();
        eventfile = std::string("t_info/map/") + nextorempty(cursor);
        mapevents = headerkeylist(eventfile.c_str());
        hasevents = true;
    }
}

// Each line is a flag name and a value. The names come from the fixed list keydefmapflag, not from
// the map's own flags, and a line with an unknown name changes nothing.
void SMAPREADER::readdefflag()
{
    for (std::string &line : blocklines()) {
        char *cursor = line.data();
        const char *name = nextorempty(cursor);
        int32_t index = findkey(keydefmapflag.c_str(), ",", name, ctx());
        if (index < 0)
            continue;
        const char *value = nextorempty(cursor);
        // An empty value or a number is read as an integer, with 0 as the default; any other text
        // is resolved as a typed reference.
        int32_t v =
            !*value || checknumber(value, nullptr) ? parseint(value, 0, ctx()) : parsetypedref(value, ctx(), true);
        map.flags.set(index, v);
    }
}

// Sets or clears single bits of map flags through named switches. The name is looked up first and
// its entry must have the form "*inmap:flag,bit"; the value that follows the name on the line then
// decides the state of that bit.
void SMAPREADER::readflagsw()
{
    for (std::string &line : blocklines()) {
        char *cursor = line.data();
        const char *name = nextorempty(cursor);
        std::string entryctx = context + "：t_info/evflagsw.txtの指定";
        SSTR entry = switchentrytext(name, ctx());
        std::string text(entry.c_str() ? entry.c_str() : "");
        // The entry is split within this copy, so text has to live as long as flag and entrycursor
        // are used.
        char *entrycursor = text.data();
        const char *flag = splitorempty(entrycursor, ",)");
        static const char prefix[] = "*inmap:";
        // sizeof counts the closing zero as well; less one, it compares the 7 characters of the
        // prefix, and the same length skips them below.
        if (std::strncmp(flag, prefix, sizeof prefix - 1)) {
            cvreport(entryctx + "：マップフラグのみ指定可能です。", CAPTION_ERROR);
            continue;
        }
        int32_t index = findkey(mapflags.c_str(), ",", flag + sizeof prefix - 1, entryctx.c_str());
        if (index < 0)
            continue;
        int32_t bit = parseint(splitorempty(entrycursor, ",)"), 0, entryctx.c_str());
        // Flags are 32 bits wide, and shifting by a number outside 0 to 31 would be undefined.
        if (bit < 0 || bit > 31) {
            cvreport(context + "：ビット番号には0～31を外れる値は指定できません。", CAPTION_ERROR);
            continue;
        }
        // Without a value the bit stays as it was, which is not the same as giving 0.
        const char *value = nextorempty(cursor);
        if (!*value)
            continue;
        // Only the one bit changes. With bit 3 and a flag of 5, the value 1 gives 13, and the
        // value 0 turns 13 back into 5.
        uint32_t word = uint32_t(map.flags.get(index));
        if (parseint(value, 0, ctx()))
            word |= 1u << bit;
        else
            word &= ~(1u << bit);
        map.flags.set(index, int32_t(word));
    }
}

// Takes the picture file, colour and number from each line. An empty colour is stored as -1, and a
// later line overwrites an earlier one.
void SMAPREADER::readpicture()
{
    for (std::string &line : blocklines()) {
        char *cursor = line.data();
        map.picturefile = nextorempty(cursor);
        const char *colour = nextorempty(cursor);
        map.settings.picturecolour = *colour ? parsecolourvalue(colour) : -1;
        map.settings.picturenumber = int16_t(parseint(nextorempty(cursor), 0, ctx()));
    }
}

// Works in two passes: the first checks the numbers and finds the highest, the second parses the
// cells into an array that already has its final size. The numbers need be neither sorted nor
// complete.
void SMAPREADER::readcells()
{
    std::vector<std::string> lines = blocklines();
    int32_t count = 0;
    // Marks the numbers already met, for the duplicate warning; it grows along with the highest
    // number.
    std::vector<bool> seen;
    std::vector<int32_t> numbers;
    // Where each line goes on behind its number: the cells are read in a second pass, once the
    // count is known.
    std::vector<char *> rests;
    for (std::string &line : lines) {
        char *cursor = line.data();
        int32_t n = parseint(nextorempty(cursor), 0, ctx());
        numbers.push_back(n);
        // This pointer leads into the text held by lines, so that vector must not be changed
        // before the second pass is over.
        rests.push_back(cursor);
        if (n < 0) {
            cvreport(context + "マップセルの番号に負の数は指定できません。", CAPTION_ERROR);
            continue;
        }
        if (n >= MAXCELLS) {
            // Guards the 16-bit cell count and the memory of a mistyped number.
            cvreport(context + "マップセルの番号が大きすぎます。" + std::to_string(MAXCELLS - 1) +
                         "までしか指定できません。",
                     CAPTION_ERROR);
            // Marks the line as rejected, so that the second pass skips it just like one with a
            // negative number.
            numbers.back() = -1;
            continue;
        }
        // The count is the highest number plus one: lines for cells 0 and 5 give 6 cells, and 1 to
        // 4 stay as resize leaves them.
        count = std::max(count, n + 1);
        if (seen.size() <= size_t(n))
            seen.resize(size_t(n) + 1);
        // A duplicate only draws a warning. Both lines are parsed into the same cell, in the order
        // of the file.
        if (seen[size_t(n)])
            cvreport(context + "マップセル「" + std::to_string(n) + "」が被ってます。", CAPTION_WARNING);
        seen[size_t(n)] = true;
    }
    // Cleared first so that no cell from an earlier <mapcell> block or from the caller's map
    // remains.
    map.cells.clear();
    map.cells.resize(count);
    for (size_t i = 0; i < lines.size(); i++) {
        char *cursor = rests[i];
        int32_t n = numbers[i];
        if (n < 0)
            continue;
        SMAPCELL *cell = map.cells.get(n);
        if (!cell) {
            cvreport(context + "マップセルの読出しになぜか失敗しました。", CAPTION_ERROR);
            continue;
        }
        char number[16];
        std::snprintf(number, sizeof(number), "%d", int(n));
        const CONTEXTTEXT cellctx(context.c_str(), "マップセル「", number, "」");
        parsemapcell(*cell, cursor, int16_t(n), events(), cellctx.c_str());
    }
}

// Characters carry no number: the position of the line in the block is the index. At most 0x7FFF
// lines are taken, and a second block replaces the first.
void SMAPREADER::readcharas()
{
    std::vector<std::string> lines = blocklines();
    size_t count = std::min(lines.size(), size_t(0x7FFF));
    map.charas.clear();
    map.charas.resize(int(count));
    for (size_t i = 0; i < count; i++) {
        char *cursor = lines[i].data();
        parsefieldchara(*map.charas.get(int(i)), cursor, events(), ctx());
    }
}

// The lines are joined with nothing between them, so an entry may run over a line end. Entries are
// separated by a comma or a semicolon.
void SMAPREADER::readmodes()
{
    SSTR joined = readblocktext(reader, "");
    std::string text(joined.c_str() ? joined.c_str() : "");
    char *cursor = text.data();
    while (char *entry = nextfield(cursor, ",;"))
        readmode(entry);
}

// An event reference of a bracketed list; word (when given) stands for the index -2.
void readevref(SEVREF &ref, char *&cursor, const char *events, const char *word, const char *context)
{
    // When the list has run out the reference keeps its former value. An empty field does not
    // count as run out and goes on to parseevref.
    const char *text = nextfield(cursor, ",)");
    if (!text)
        return;
    if (word && !std::strcmp(text, word)) {
        ref.index = -2;
        return;
    }
    parseevref(ref, events, text, context);
}

// Splits one "key=value" entry in place and stores the value in the setting, list or event
// reference that the key names. An unknown key is reported and changes nothing.
void SMAPREADER::readmode(char *entry)
{
    char *value = entry;
    // Goes forward by whole characters, so that no byte inside a multi-byte character is compared
    // with '='.
    while (*value && *value != '=')
        value += cvcharlen(value);
    // Ends the key at the '='. Without one, value stays at the closing zero and the entry is a key
    // with an empty value.
    if (*value)
        *value++ = 0;
    std::string key(entry);
    while (!key.empty() && std::strchr(BLANKS, key.back()))
        key.pop_back();
    value = skipchars(value, BLANKS);
    // list and value lead into the same text, list past an opening bracket. Each branch uses just
    // one of them: value where a helper parses the whole, list where fields are taken one by one.
    char *list = skipparen(value);
    CFLDMAPINFO_C &s = map.settings;
    // Reads a colour and a number and checks that nothing is left over. For holcircle the number
    // goes into the radius.
    auto colourdepth = [&](int32_t &colour, int16_t &depth) {
        colour = parsecolourvalue(nextorempty(list, ",)"));
        depth = int16_t(parseint(nextfield(list, ",)"), 0, ctx()));
        checkrest(list, ctx());
    };
    // Keys that name one event only pick their target here; the reference is parsed in one place
    // at the end.
    SEVREF *single = nullptr;
    if (key == "bgm") {
        // A short list leaves the remaining music sets as they were, and entries beyond the last
        // set are left for checkrest to see.
        for (SMUSICSET &m : s.music) {
            char *item = nextfield(list, ",)");
            if (!item)
                break;
            parsemusicset(m, item, ctx());
        }
        checkrest(list, ctx());
    } else if (key == "btfo") {
        parsetransition(s.battlefadeout, value, ctx());
    } else if (key == "btfi") {
        parsetransition(s.battlefadein, value, ctx());
    } else if (key == "mainfade") {
        colourdepth(s.mainfadecolour, s.mainfadedepth);
    } else if (key == "btlmainfade") {
        colourdepth(s.btlmainfadecolour, s.btlmainfadedepth);
    } else if (key == "holcircle") {
        colourdepth(s.holcirclecolour, s.holcircleradius);
    } else if (key == "sclbend") {
        for (int32_t &v : s.scrollbend)
            v = parseint(nextfield(list, ",)"), 0, ctx());
        checkrest(list, ctx());
    } else if (key == "dspout") {
        for (uint8_t &v : s.displayout)
            v = uint8_t(parseint(nextfield(list, ",)"), 0, ctx()));
        checkrest(list, ctx());
    } else if (key == "defblock") {
        // The list has no fixed length; its position gives the index into map.edges. For example
        // "border,loop,3" stores -1, -2 and 3.
        int i = 0;
        while (const char *item = nextfield(list, ",)")) {
            int16_t mode;
            // The kinds of edge are negative so that they cannot clash with a number, which has to
            // start with a digit here. An empty item counts as "border", and an unknown word is
            // reported and stored as -10.
            if (!*item || !std::strcmp(item, "border"))
                mode = -1;
            else if (!std::strcmp(item, "loop"))
                mode = -2;
            else if (!std::strcmp(item, "mirror"))
                mode = -3;
            else if (*item >= '0' && *item <= '9')
                mode = int16_t(parseint(item, 0, ctx()));
            else
                mode = int16_t(reportundefinedret("キー", item, ctx(), -10));
            map.edges.setat(i++, mode, 0);
        }
    } else if (key == "back") {
        parseidlist(map.backlayers, value, consttable.entry(DATATYPE_BATTLEFIELD).keys.c_str(), nullptr, ctx());
    } else if (key == "front") {
        parseidlist(map.frontlayers, value, consttable.entry(DATATYPE_BATTLEFIELD).keys.c_str(), nullptr, ctx());
    } else if (key == "chdmg") {
        parseidlist(map.damageconds, value, consttable.entry(DATATYPE_COND).keys.c_str(), keycondflag.c_str(), ctx());
    } else if (key == "init") {
        single = &map.initevent;
    } else if (key == "frame") {
        single = &map.frameevent;
    } else if (key == "won") {
        single = &map.wonevent;
    } else if (key == "lost") {
        single = &map.lostevent;
    } else if (key == "esc") {
        single = &map.escevent;
    } else if (key == "enc") {
        single = &map.encevent;
    } else if (key == "flst") {
        single = &map.flstevent;
    } else if (key == "load") {
        single = &map.loadevent;
    } else if (key == "outevent") {
        // Takes one reference per edge in order, with "*loop" stored as index -2. keyevent below
        // does the same with "*none".
        for (SEVREF &ref : map.edgeevents)
            readevref(ref, list, events(), "*loop", ctx());
        checkrest(list, ctx());
    } else if (key == "keyevent") {
        for (SEVREF &ref : map.keyevents)
            readevref(ref, list, events(), "*none", ctx());
        checkrest(list, ctx());
    } else {
        reportundefined("<mapmode>キー", key.c_str(), ctx());
    }
    // Only the keys that picked a target get here with a pointer; the others have stored their
    // values already.
    if (single)
        parseevref(*single, events(), value, ctx());
}

} // namespace

// Returns false only if the file cannot be opened, with the map left untouched. Errors found later
// are reported but the result is still true, so true does not mean that the file was free of
// errors.
bool loadmapfile(CFLDMAPINFO &map, const char *file)
{
    std::string path = std::string("t_info/map/") + (file ? file : "");
    SMAPREADER r(map, std::string("マップ情報「") + (file ? file : "") + "」");
    if (!openctx(r.reader, path.c_str(), r.ctx()))
        return false;
    // The flag names are gathered from the file before the main pass, so <flagsw> can find them
    // even if it stands ahead of <flag>.
    r.mapflags = blockkeylist(path.c_str(), "flag", keydefmapflag.c_str());
    // The defaults must be in place before the loop, because <defflag>, <flag> and <flagsw> change
    // single flags on top of them.
    map.flags = defmapflags;
    while (char *line = r.reader.nextline()) {
        // The tag has to match the whole line exactly. The blocks are handled in the order of the
        // file, so where two of them set the same flag, the later one counts.
        std::string tag(line);
        if (tag == "<map>")
            r.readmap();
        else if (tag == "<event>")
            r.readevent();
        else if (tag == "<defflag>")
            r.readdefflag();
        else if (tag == "<flag>")
            readflaglist(r.reader, map.flags, countkeys(keydefmapflag.c_str(), ","), r.ctx());
        else if (tag == "<flagsw>")
            r.readflagsw();
        else if (tag == "<mappicture>")
            r.readpicture();
        else if (tag == "<mapcell>")
            r.readcells();
        else if (tag == "<fieldchara>")
            r.readcharas();
        else if (tag == "<mapmode>")
            r.readmodes();
        else
            reportundefined((r.context + "マップ情報タグ").c_str(), line, r.ctx());
    }
    // Only the last file named by <event> is compiled, with the event names loaded from that same
    // file and the flag names of this map. A map without an <event> block skips this step.
    if (!r.eventfile.empty())
        compileeventfile(r.eventfile.c_str(), map.events, r.mapevents.c_str(), r.mapflags.c_str());
    return true;
}
