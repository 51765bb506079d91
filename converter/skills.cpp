/*
 * Turns the text of a skill definition into a skill record. loadskill takes one list line, hands
 * its specification field to parseskillspec and leaves what lies before and after it to the record
 * helpers. parseskillspec walks a private copy of the text with a single cursor, so the order of
 * its calls is the field order of the format. It gathers the head fields in a local copy and
 * writes them back at the end, while the other results go straight into the record.
 */
#include "converter/skills.h"

#include <cstring>
#include <string>

#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/effectspec.h"
#include "converter/equation.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/infoclasses.h"
#include "core/data/skillrecords.h"

namespace {

// The effect's event reference lives in its two 16-bit values and its argument vector.
void storeevent(SKOUKA0 &effect, const SEVREF &ev)
{
    effect.value1 = ev.kind;
    effect.value2 = ev.index;
    effect.args = ev.args;
}

// Inverse of storeevent: both must agree on which value holds which part of the reference.
SEVREF eventof(const SKOUKA0 &effect)
{
    SEVREF ev(effect.value1, effect.value2);
    ev.args = effect.args;
    return ev;
}

// Recoil entries are stored in the value-pair list as two 32-bit words: the two point-value
// ids in the first, the value in the second.
void storerecoil(SVALPAIRLIST &pairs, const SFLATARRAY<SRECOIL> &recoil)
{
    pairs.clear();
    for (const SRECOIL &r : recoil.items)
        pairs.add(r.topair());
}

} // namespace

int32_t parseeffectkind(const char *word, const char *context)
{
    // A missing word counts as kind 0 and is not reported.
    if (!word || !*word)
        return 0;
    // The position in this list is the stored number, so "attk" gives 2. Reordering the words
    // would break the match with the cases in parseskillspec.
    int32_t kind = findkey("none,recv,attk,wait,escp,event,dlgev,popup,", ",", word, nullptr);
    if (kind < 0) {
        reportundefined("技効果フラグ", word, context);
        return 0;
    }
    return kind;
}

int32_t parsecosts(SEQLIST &list, const char *text, const char *context)
{
    // Emptied first, so that the resize below builds fresh entries and no old equation survives in
    // one without text.
    list.entries.clear();
    LINECOPY f(text);
    int32_t n = countkeys(f.cursor, ",)");
    if (n > int32_t(omra::ser::MAXCOUNT))
        n = int32_t(omra::ser::MAXCOUNT);
    list.entries.resize(size_t(n));
    for (SEQENTRY &entry : list.entries) {
        char *fc = nextorempty(f.cursor, ",)");
        // For "a:x+1" the kind is looked up from "a", and "x+1" behind the colon goes to the
        // equation compiler.
        entry.kind = int16_t(findkey(typekeys(DATATYPE_CDP), ",", splitfield(fc, ":"), context));
        char *rest = splitorempty(fc, "");
        if (*rest)
            compileequation(entry.equation, rest, context);
        checkrest(fc, context);
    }
    return 1;
}

int32_t parseskillspec(SSKILLINFO0 &skill, const char *text, int16_t owner, const char *context)
{
    // A working copy: nothing set in it reaches the record before sethead, so every path has to
    // run on to that call.
    SKOUKA1::HEAD head = skill.head();
    // Kinds 0 and 4 to 7 read neither targets nor count and keep these values.
    head.targets = 0;
    head.count = 1;
    head.visual = -1;
    skill.sk0head.set16(2, -1);
    LINECOPY f(text);

    if (textleft(f.cursor))
        head.kind = uint8_t(parseeffectkind(nextorempty(f.cursor, ",)"), context));
    if (textleft(f.cursor))
        skill.sk0head.set8(0, int32_t(parseflags("j,", nextorempty(f.cursor, ",)"), "|", context)));
    parseidlist(skill.skillids, nextorempty(f.cursor, ",)"), keyustime.c_str(), nullptr, context);
    parseidlists(skill.skillsets, nextorempty(f.cursor, ",)"), typekeys(DATATYPE_JOB), keyjobflag.c_str(),
                 (std::string(context ? context : "") + "：使用可能ジョブ指定").c_str());
    head.visual = int16_t(findkey(typekeys(DATATYPE_EFFECT), ",", nextorempty(f.cursor, ",)"), context));
    head.action = int16_t(findkey(typekeys(DATATYPE_ACTION), ",", nextorempty(f.cursor, ",)"), context));
    {
        // Starts from the reference already in the record, not from a blank one, and writes the
        // result back into the same places.
        SEVREF ev = eventof(skill);
        parseevref(ev, nullptr, nextorempty(f.cursor, ",)"), context);
        storeevent(skill, ev);
    }

    // The kind decides which fields come next. Kind 0 has none and goes straight on to the closing
    // steps.
    switch (head.kind) {
    case 1:
    case 2:
    case 3: {
        char *field = nextorempty(f.cursor, ",)");
        if (*field) {
            // The six values land at byte offsets 0, 4, 8, 12, 16 and 20 of the body; an empty
            // field leaves the body as it was.
            int32_t block[6] = {};
            parsebasiceffect(block, skill.skillpoints, field, context, true);
            for (int i = 0; i < 6; i++)
                skill.sk0body.set32(size_t(4 * i), block[i]);
        }
        field = nextorempty(f.cursor, ",)");
        if (*field)
            parseeffectspec(skill, field, context);
        warnzerostate(skill, false, context, skill.sk0body.get32(0));
        head.targets = uint8_t(parsetargetflags(nextorempty(f.cursor, ",)"), context));
        int32_t count = parseint(nextorempty(f.cursor, ",)"), 1, context);
        if (count < 1) {
            cvreport(std::string(context ? context : "") + "発動回数に０以下の値は指定できません", CAPTION_ERROR);
            count = 1;
        }
        // The count is kept in a byte: a larger count would wrap round to few or no activations.
        if (count > 255) {
            // For example, 300 would be kept as 44 in a byte; it is reported and becomes 255
            // instead.
            cvreport(std::string(context ? context : "") + "：上限「255」を超える値「" + std::to_string(count) +
                         "」が指定されています。",
                     CAPTION_ERROR);
            count = 255;
        }
        head.count = uint8_t(count);
        SFLATARRAY<SRECOIL> recoil;
        parserecoil(recoil, nextorempty(f.cursor, ",)"), context);
        storerecoil(skill.pairs, recoil);
        skill.sk0head.set16(2, findkey(keydskflag.c_str(), ",", nextorempty(f.cursor, ",)"), context));
        break;
    }
    case 4:
        // Kind 4 uses the first eight bytes of the body for two values of its own, where kinds 1
        // to 3 keep the start of the six-value block.
        skill.sk0body.set32(0, parseinfvalue(nextorempty(f.cursor, ",)"), 3600, context));
        skill.sk0body.set32(4, parseinfvalue(nextorempty(f.cursor, ",)"), 3600, context));
        skill.basic[0] = parseinfvalue(nextorempty(f.cursor, ",)"), 1, context);
        skill.basic[1] = parseinfvalue(nextorempty(f.cursor, ",)"), 1, context);
        {
            int32_t set = findkey(keydmgeq.c_str(), ",", nextorempty(f.cursor, ",)"), context);
            // A negative lookup result is stored as 0, so the key never holds -1 here.
            skill.k0c.set16(SKOUKA0_C::KEY, set < 0 ? 0 : set);
        }
        // Kind 4 ends with the same optional element field as kinds 5 to 7.
        [[fallthrough]];
    case 5:
    case 6:
    case 7:
        if (textleft(f.cursor))
            parseelems(skill.elements, nextorempty(f.cursor, ",)"), context);
        break;
    default: break;
    }

    // Kind 0 takes no costs, items or last byte; text left behind its event field goes to
    // checkrest.
    if (head.kind != 0) {
        char *field = nextorempty(f.cursor, ",)");
        if (*field)
            parsecosts(skill.costs, skipparen(field), context);
        field = nextorempty(f.cursor, ",)");
        if (*field)
            parsekeytable(skill.costitems, field, owner, typekeys(DATATYPE_ITEM), nullptr, &useditems, warnduplicates,
                          context);
        head.last = uint8_t(parseint(nextorempty(f.cursor, ",)"), 0, context));
    }
    skill.sethead(head);
    checkrest(f.cursor, context);
    return 1;
}

bool loadskill(SVOID &record, char *&cursor, const char *listcontext, int32_t index)
{
    (void)index;
    SSKILLINFO &r = static_cast<SSKILLINFO &>(record);
    SSTR context;
    // Without a usable head the rest of the line is not parsed, and the result is still true.
    if (!readrecordhead(r, cursor, listcontext, context))
        return true;
    char *spec = nextorempty(cursor, ",");
    // Steps over the opening bracket, but not over the terminator of an empty field.
    parseskillspec(r.skill, *spec ? spec + 1 : spec, -1, context.c_str());
    return readrecordtail(r, cursor, context.c_str());
}
