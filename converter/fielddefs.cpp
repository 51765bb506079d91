/*
 * Turns the text of field characters and map cells into their records. parsefieldchara reads
 * fields in a fixed order, while parsemapcell reads "key=value" entries over preset defaults; both
 * hand the position part to parseposinfo. mapevents is passed down through all of them to the
 * event references, and in parsefieldchara it also decides whether the line has a map field. Names
 * are looked up in the key lists of their types, which must be filled beforehand.
 */
#include "converter/lines/loadlines.h"
#include "converter/fielddefs.h"

#include <cstring>
#include <string>

#include "converter/battlerdef.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/lines/linecursor.h"
#include "converter/keylist.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/lines/linereader.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/fieldchara.h"
#include "core/data/mapinfo.h"

SLONGVECTOR defmapflags;

bool loadfixedcharas(SFCHARALIST &list)
{
    static const char *FILE = "t_info/solidfch.txt";
    SFGETSTK reader;
    if (!openreport(reader, FILE))
        return false;
    // The null mapevents makes parsefieldchara expect the map field in each line.
    loadlines(reader, list, MAXRECORDS, nullptr,
              [&](int32_t k, char *&cursor) { parsefieldchara(*list.get(k), cursor, nullptr, FILE); });
    return true;
}

// Every read moves the cursor on by one field, so the order of the statements is the file format:
// moving, adding or dropping one shifts all the fields behind it.
void parsefieldchara(SFCHLOAD &chara, char *&cursor, const char *mapevents, const char *context)
{
    SFCHLOAD_C &c = chara.chara;
    char *name = splitfield(cursor, ",");
    // Kept as a copy to label the report of the count check at the end.
    std::string nametext = name ? name : "";
    c.id = int16_t(findkey(typekeys(DATATYPE_CHARA), ",", name, context));
    c.partypos = int16_t(parseint(splitorempty(cursor, ","), -1, context));
    parsepictureset(chara.pictures, cursor, context);
    c.mvpat = int16_t(findkey(keymvpat.c_str(), ",", splitorempty(cursor, ","), context));
    c.leader = int16_t(parseint(splitorempty(cursor, ","), -1, context));
    // Has no field in the line; it starts at -1 for every character.
    c.carrier = -1;
    c.flags = uint16_t(parseflags("ah,ns,dg,am,nd,sd,hs,nomvz", splitorempty(cursor, ","), "|", context));
    parseidlist(chara.moveregions, nextorempty(cursor, ","), typekeys(DATATYPE_REGION), nullptr, context);
    // This field is itself a list of fields, so it is taken whole here and split again by
    // parseposinfo.
    parseposinfo(chara, nextorempty(cursor, ","), mapevents, context);
    c.width = int8_t(parseint(splitorempty(cursor, ","), 0, context));
    c.height = int8_t(parseint(splitorempty(cursor, ","), 0, context));
    // Negative speeds become 0. The test is done on the 32-bit value, before it is narrowed.
    int32_t speed = parseint(splitorempty(cursor, ","), 0, context);
    c.speed = int16_t(speed < 0 ? 0 : speed);
    c.gravity = int16_t(parseint(splitorempty(cursor, ","), 0, context));
    c.visible = uint8_t(parseint(splitorempty(cursor, ","), 0, context));
    // With mapevents set, even to "", no field is read here and map stays -1. Passing the wrong
    // kind of mapevents would make x read the map name, or map read x, and shift all that follows.
    if (!mapevents)
        c.map = int16_t(findkey(typekeys(DATATYPE_MAP), ",", splitorempty(cursor, ","), context));
    else
        c.map = -1;
    c.x = int16_t(parseint(splitorempty(cursor, ","), 0, context));
    c.y = int16_t(parseint(splitorempty(cursor, ","), 0, context));
    c.dir = uint8_t(parsedirection(splitorempty(cursor, ","), context));
    c.baseframe = int16_t(parseint(splitorempty(cursor, ","), 0, context));
    c.basetime = int16_t(parseint(splitorempty(cursor, ","), 0, context));
    c.z = int16_t(parseint(splitorempty(cursor, ","), 0, context));
    // The walking state always starts at rest.
    c.pc = 0;
    c.subx = 0;
    c.suby = 0;
    c.stepspeed = 0;
    c.vspeed = 0;
    c.tmppc = 0;
    c.wait = 0;
    c.lastmove = 0;
    c.tmpmvpat = -1;
    c.member = -1;
    // The last three fields are optional as a group: a line that ends after z gets 0, 0 and the
    // music values -2 and 2. Once there is text left, all three are read, and missing ones among
    // them read as empty.
    if (textleft(cursor)) {
        c.noencounter = uint8_t(parseint(splitorempty(cursor, ","), 0, context));
        c.nostepeffects = uint8_t(parseint(splitorempty(cursor, ","), 0, context));
        char *music = splitorempty(cursor, ",)");
        // A cursor of its own, so that parsing the music does not move the cursor of the line.
        char *mc = music;
        parsemusicset(c.music, mc, context);
    } else {
        c.noencounter = 0;
        c.nostepeffects = 0;
        c.music.music = -2;
        c.music.mode = 2;
    }
    checkrest(cursor, (std::string(context ? context : "") + "「" + nametext + "」").c_str());
}

// Serves both characters and map cells through their common base. An empty text returns before
// anything is written, so the caller's values stay.
void parseposinfo(SPOSINFO0 &pos, const char *text, const char *mapevents, const char *context)
{
    if (isempty(text))
        return;
    std::string here = std::string(context ? context : "") + "：地点情報";
    const char *ctx = here.c_str();
    // text is const, while the readers need a modifiable text and a cursor, so the work is done on
    // a copy. With ")" among the separators, the closing bracket ends the last field.
    LINECOPY w(text);
    w.skipopen();
    char *&cursor = w.cursor;
    parseidlist(pos.regions, nextorempty(cursor, ",)"), typekeys(DATATYPE_REGION), nullptr, ctx);
    parseevref(pos.event, mapevents, nextorempty(cursor, ",)"), ctx);
    pos.pos.flags = uint8_t(parseflags("tk,ht,sr,ov,hl,av,vc,", splitorempty(cursor, ",)"), "|", ctx));
    pos.pos.priority = uint8_t(parseint(splitorempty(cursor, ",)"), 0, ctx));
    pos.pos.height = int16_t(parseint(splitfield(cursor, ",)"), 0, ctx));
}

// Sets the defaults first and then lets each entry replace its own value. Without entries, the
// cell shows the picture of its own number and has that number as bdtype too. When a key is
// repeated, the later plain number wins.
void parsemapcell(SMAPCELL &cell, char *&cursor, int16_t cellnumber, const char *mapevents, const char *context)
{
    SMAPCELL_C &c = cell.cell;
    cell.pictures.setsingle(cellnumber);
    c.ani = 0;
    c.ans = 8;
    c.bdtype = cellnumber;
    c.blh = 1;
    while (char *entry = nextfield(cursor, ",")) {
        // The key is cut off at "=", and the branches then read the value from the same cursor,
        // which stands just behind it.
        char *ec = entry;
        const char *key = splitorempty(ec, "=");
        if (!std::strcmp(key, "pic")) {
            parsenumberlist(cell.pictures, nextorempty(ec, ","), cellnumber, cellnumber, context);
        } else if (!std::strcmp(key, "cans")) {
            c.ans = int16_t(parseint(splitfield(ec, ","), 0, context));
        } else if (!std::strcmp(key, "cani")) {
            c.ani = int16_t(parseint(splitorempty(ec, ","), 0, context));
        } else if (!std::strcmp(key, "canw")) {
            c.anw = int16_t(parseint(splitorempty(ec, ","), 0, context));
        } else if (!std::strcmp(key, "bdtype")) {
            c.bdtype = int16_t(parseint(splitorempty(ec, ","), cellnumber, context));
        } else if (!std::strcmp(key, "bdmode")) {
            // Uses bdtype as it is at this moment, so a bdtype entry has to come before bdmode to
            // count. For cell 7, "bdtype=3,bdmode=self" sets the mode to 3, while
            // "bdmode=self,bdtype=3" sets it to 7.
            const char *value = nextorempty(ec, ",");
            if (!std::strcmp(value, "self"))
                cell.bdmodes.setsingle(c.bdtype);
            else
                parsenumberlist(cell.bdmodes, value, c.bdtype, c.bdtype, context);
        } else if (!std::strcmp(key, "blh")) {
            c.blh = uint8_t(parseint(splitfield(ec, ","), 1, context));
        } else if (!std::strcmp(key, "posinfo")) {
            parseposinfo(cell, nextorempty(ec, ","), mapevents, context);
        } else if (!std::strcmp(key, "chdmg")) {
            parseidlist(cell.conds, nextorempty(ec, ","), typekeys(DATATYPE_COND), keycondflag.c_str(), context);
        } else if (!std::strcmp(key, "btf")) {
            parseidlist(cell.battlefields, nextorempty(ec, ","), typekeys(DATATYPE_BATTLEFIELD), nullptr, context);
        } else if (!std::strcmp(key, "btfrefc")) {
            parseidlist(cell.battlefieldref, nextorempty(ec, ","), typekeys(DATATYPE_BATTLEFIELD), nullptr, context);
        } else if (!std::strcmp(key, "encount")) {
            c.encount = int16_t(parseint(splitorempty(ec, ","), 0, context));
        } else if (!std::strcmp(key, "enegr")) {
            parsekeytable(cell.enemygroups, nextorempty(ec, ","), -1, typekeys(DATATYPE_ENEMYGROUP), nullptr, &usedgroups, warnduplicates,
                          context);
        } else if (!std::strcmp(key, "enegrref")) {
            parsenumberlist(cell.groupref, nextorempty(ec, ","), cellnumber, cellnumber, context);
        } else {
            // An unknown key is reported and only its own entry is lost; the loop goes on with the
            // next one.
            reportundefined("キー", key, context);
        }
    }
    // Checked after the loop because "pic" and "cani" may come in either order. With three
    // pictures 0 to 2 pass. The check only reports: the value stays in the cell.
    if (c.ani < 0 || c.ani >= cell.pictures.count())
        cvreport(std::string(context ? context : "") + "マップアニメ番号の指定が不正です。", CAPTION_ERROR);
}
