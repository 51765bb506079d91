/*
 * Parses the effect part of a definition into its record, and the recoil list beside it.
 * parseeffectspec walks the fields by position and hands the grouped ones to helper parsers, which
 * work on text of their own. Names are looked up in key lists and stored as indexes, so the
 * constant table and the fixed key lists must be filled first. Problems are reported under a
 * context that grows with each level, and parsing goes on.
 */
#include "converter/effectspec.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "converter/battlerdef.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/progress.h"
#include "converter/valueparsers.h"
#include "core/data/infoclasses.h"
#include "core/data/skillrecords.h"

namespace {

constexpr int32_t VALUEMAX = 99999999;
// One above VALUEMAX, so it lies outside the limit given for ordinary values.
constexpr int32_t VALUEINF = 100000000;

const char *cdpkeys() { return consttable.entry(DATATYPE_CDP).keys.c_str(); }

// V1 to V6 of a basic effect by their stored position.
constexpr int BASICORDER[6] = {0, 1, 4, 5, 2, 3};


} // namespace

int32_t parseinfvalue(const char *text, int32_t scale, const char *context)
{
    // Needs a text that is not null and exactly "inf". The value returned skips parsebounded, so
    // neither the scale nor the limit is applied to it.
    if (!std::strcmp(text, "inf"))
        return VALUEINF;
    return parsebounded(text, VALUEMAX, 0, 0, scale, context);
}

int32_t parsebasiceffect(int32_t block[6], SLONGVECTOR &points, const char *text, const char *context, bool scaled)
{
    std::string c = std::string(context ? context : "") + "：基本効果指定";
    int32_t factor = scaled ? 3600 : 1;
    LINECOPY f(text);
    f.skipopen();
    char *field = nextorempty(f.cursor, ",)");
    // An empty first field leaves points as they were; the six numbers after it are read in either
    // case.
    if (*field)
        parsekeyedvector(points, field, cdpkeys(), VALUEMAX, -VALUEMAX, 0, factor, c.c_str(), true);
    // The written order differs from the stored one: the third number goes to block[4] and the
    // fifth to block[2].
    for (int i = 0; i < 6; i++)
        block[BASICORDER[i]] = parseinfvalue(nextorempty(f.cursor, ",)"), factor, c.c_str());
    return checkrest(f.cursor, c.c_str());
}

void parsedoping(SKOUKA0 &effect, const char *text, const char *context)
{
    // A new block is set even when the text is empty. The opening bracket must already be gone,
    // because no skipopen is done here; parseeffectspec removes it with skipparen.
    effect.doping.reset(new SJSKSTAT);
    LINECOPY f(text);
    parsestatblock(*effect.doping, f.cursor, context);
    checkrest(f.cursor, context);
}

void parseeffectspec(SKOUKA0 &effect, const char *text, const char *context)
{
    std::string c = std::string(context ? context : "") + "効果指定";
    const char *cc = c.c_str();
    SKOUKA0_C &k = effect.k0c;
    LINECOPY f(text);
    f.skipopen();

    // Optional groups are tested for being empty, so an omitted one leaves its member untouched
    // while its position on the line is still used up.
    char *field = nextorempty(f.cursor, ",)");
    // Passed as not scaled, so factor 1 applies, while the point lists and amounts below use 3600.
    if (*field)
        parsebasiceffect(effect.basic, effect.basicpoints, field, cc, false);
    field = nextorempty(f.cursor, ",)");
    if (*field)
        parsekeyedvector(effect.points1, field, cdpkeys(), VALUEMAX, -VALUEMAX, 0, 3600, cc, true);
    k.set32(SKOUKA0_C::AMOUNT1, parsebounded(nextorempty(f.cursor, ",)"), VALUEMAX, 0, 0, 3600, cc));
    field = nextorempty(f.cursor, ",)");
    if (*field)
        parsekeyedvector(effect.points2, field, cdpkeys(), VALUEMAX, -VALUEMAX, 3600, 3600, cc, true);
    int32_t set = findkey(keydmgeq.c_str(), ",", nextorempty(f.cursor, ",)"), cc);
    // A name that is not found is stored as 0, which is also the index of the first key.
    k.set16(SKOUKA0_C::KEY, set < 0 ? 0 : set);
    parseconds(effect.condchanges, nextorempty(f.cursor, ",)"), cc);
    int32_t stacking = parseint(nextorempty(f.cursor, ",)"), 1, cc);
    // This only warns; the number is stored as it was read.
    if (stacking <= 0)
        cvreport(c + "：状態重複度に０以下が指定されています。", CAPTION_WARNING);
    k.set16(SKOUKA0_C::STACKING, stacking);
    parseelems(effect.elements, nextorempty(f.cursor, ",)"), cc);
    k.set32(SKOUKA0_C::AMOUNT2, parsebounded(nextorempty(f.cursor, ",)"), VALUEMAX, 0, 0, 3600, cc));
    k.set16(SKOUKA0_C::VALUE12, parsebounded(nextorempty(f.cursor, ",)"), 3600, 0, 0, 3600, cc));
    // Only the leading digits count here; the rest of the field is ignored as before.
    k.set8(SKOUKA0_C::VALUE14, int32_t(std::strtol(nextorempty(f.cursor, ",)"), nullptr, 10)));
    k.set16(SKOUKA0_C::FLAGS,
            int32_t(parseflags("ng,ne,nac,nbl,nc,sk,nsk,nmh,nsnf,nddm,nact,", nextorempty(f.cursor, ",)"), "|", cc)));
    field = nextorempty(f.cursor, ",)");
    if (*field)
        parsedoping(effect, skipparen(field), (c + "ドーピング効果").c_str());
    checkrest(f.cursor, cc);
}

void parserecoil(SFLATARRAY<SRECOIL> &list, const char *text, const char *context)
{
    list.clear();
    if (!text || !*text)
        return;
    std::string c = std::string(context ? context : "") + "：反動指定";
    const char *cc = c.c_str();
    LINECOPY f(text);
    f.skipopen();
    while (char *entry = nextfield(f.cursor, ",)")) {
        // Entries beyond the largest count the list may hold are dropped without a report.
        if (list.count() >= int16_t(omra::ser::MAXCOUNT))
            break;
        LINECOPY e(entry);
        e.skipopen();
        SRECOIL r;
        r.cdp1 = int16_t(findkey(cdpkeys(), ",", nextorempty(e.cursor, ":)"), cc));
        r.cdp2 = int16_t(findkey(cdpkeys(), ",", nextorempty(e.cursor, ":)"), cc));
        // cdp1 has to be known by now because it chooses the scale: 3600 when its key was found, 1
        // when it was not.
        r.value = parsebounded(nextorempty(e.cursor, ":)"), VALUEMAX, -VALUEMAX, 0, r.cdp1 >= 0 ? 3600 : 1, cc);
        checkrest(e.cursor, cc);
        list.add(r);
    }
}

void warnzerostate(const SKOUKA0 &effect, bool exempt, const char *context, int32_t skillv1)
{
    // The check runs only when the bit of value 2 is set in warnlevel: 3 turns it on, 1 or 4 does
    // not.
    if (!(warnlevel & 2) || exempt || effect.condchanges.count() == 0)
        return;
    // One value other than 0 is enough to stay silent. Of the basic effect only V1, at position 0,
    // counts: a 5 in basic[4] alone still gives the warning.
    if (effect.k0c.get32(SKOUKA0_C::AMOUNT1) != 0 || effect.basic[0] != 0 || skillv1 != 0)
        return;
    cvreport(std::string(context ? context : "") + "：状態変化が設定されているのに、状態効果度が０になっています。",
             CAPTION_WARNING);
}
