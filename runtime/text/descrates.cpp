/*
 * Builds the rate parts of descriptions: a bonus written as a sum, and a labelled line for each
 * point transfer. Both format their rates through ratetext.
 */
#include "runtime/text/descrates.h"

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/textpieces.h"

// The rate texts of the game rules.
void eqvaluetext(SSTR &text, double rate);

namespace {

SSTR ratetext(int32_t rate)
{
    SSTR s;
    eqvaluetext(s, double(rate));
    return s;
}

} // namespace

// A zero part leaves no trace, not even its "+"; with all three zero the result is empty.
SSTR bonustext(int32_t amount, int32_t rate1, int32_t rate2)
{
    SSTR s;
    if (amount != 0)
        s = numbertext(amount);
    if (rate1 != 0)
        s.addwithsep("+", (basetext(848) + "×" + ratetext(rate1)).c_str());
    if (rate2 != 0)
        s.addwithsep("+", (basetext(873) + "×" + ratetext(rate2)).c_str());
    return s;
}

int transfertext(const SFLATARRAY<SRECOIL> &list, SSTR &description, int direction)
{
    int lines = 0;
    // Any direction other than 1 takes the wording of message 83.
    const SNMICEX *message = getsysmsg(direction == 1 ? 84 : 83);
    for (const SRECOIL &e : list.items) {
        SSTR label = message ? displayname(*message) : SSTR("");
        label += "(";
        // Without a source kind the label is "(target)" instead of "(source⇒target)".
        if (e.cdp1 >= 0) {
            const SNMICEX *source = gamedb.cdps.at(e.cdp1);
            label += source ? source->getname() : SSTR("");
            label += "⇒";
        }
        const SNMICEX *target = gamedb.cdps.at(e.cdp2);
        label += target ? target->getname() : SSTR("");
        label += ")";
        addlabelvalue(description, label.c_str(), ratetext(e.value).c_str());
        lines++;
    }
    return lines;
}
