/*
 * Edits one 64-bit value digit by digit and carries out the trade or transfer it stands for. A key
 * handler that changes the value then calls clamp and layout in that order, because the window's
 * size depends on the text valuetext makes from the value. decide works directly on the current
 * party's record, the storage bag and the bank in the event flags, then clamps against the changed
 * holdings so that the dialog can go on. A plain number is stored in the flags instead and closes
 * the dialog.
 */
#include "runtime/dialogs/numinput.h"

#include <algorithm>
#include <cinttypes>

#include "core/data/datatypes.h"
#include "core/base/numeric.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "runtime/dialogs/shopentry.h"
#include "runtime/host/glyph.h"
#include "runtime/host/winstyle.h"
#include "runtime/members/partyworld.h"
#include "runtime/text/descsections.h"
#include "runtime/text/msgtemplate.h"
#include "runtime/text/tagtext.h"
#include "runtime/text/textpieces.h"

namespace {

// A 64-bit number spans two flag words, so index 5 also uses word 6 and the array needs at least 5
// + 2 = 7 words before it is written.
constexpr int BANKWORD = 5;
constexpr int RESULTWORD = 1;
constexpr int KEYHELPTEXT = 51;
constexpr int MONEYLABEL = 48, BANKLABEL = 49;
constexpr int HELDLABEL = 923;
constexpr int64_t ITEMLIMIT = 9999;
constexpr int NUMGAP = 2;

int64_t power10(int k)
{
    int64_t p = 1;
    // 10^18 still fits an int64_t and 10^19 does not, so the exponent stops at MAXDIGITS.
    for (int i = 0; i < k && i < CINPNUMDLG::MAXDIGITS; i++)
        p *= 10;
    return p;
}

SPARTY *party() { return currentpartyrecord(); }
int64_t money() { return party() ? party()->money() : 0; }
int16_t held(int16_t item) { return party() ? party()->bag.get(item) : 0; }
int16_t room(int16_t item) { return party() ? party()->bag.room(item) : 0; }
int16_t stored(int16_t item) { return gamestate.items.get(item); }
bool canaddmoney(int64_t amount) { return party() && party()->canaddmoney(amount); }

SSTR sysmsgname(int n)
{
    const SNMICEX *m = getsysmsg(n);
    return m ? m->getname() : SSTR("");
}

SSTR deltatext(int32_t sign, int64_t after) { return colourdelta(sign, groupednumber(after, groupsize()).c_str()); }

} // namespace

int64_t bankmoney() { return gamestate.flags.getint64(BANKWORD); }

void setbankmoney(int64_t amount)
{
    if (gamestate.flags.count() < BANKWORD + 2)
        gamestate.flags.resize(BANKWORD + 2);
    gamestate.flags.setint64(BANKWORD, amount);
}

CINPNUMDLG::CINPNUMDLG(CESSENCE *parent, const char *text, int digits, int32_t x, int32_t y, int64_t price,
                       const SSHOPENTRY *shopentry, int64_t minimumarg, int64_t maximumarg, int64_t start,
                       uint8_t kindarg, int16_t itemarg, uint8_t cancelable)
    : CSELECTBASE(parent, nullptr, nullptr, DEFAULTBYTE, NUMGAP, 0),
      value(start), unitprice(price), minimum(minimumarg), maximum(maximumarg), kind(kindarg), item(itemarg),
      posx(x), posy(y), prompt(text)
{
    if (auto *p = dynamic_cast<CSELECTBASE *>(parent)) {
        field = p->field;
        battle = p->battle;
    }
    if (parent)
        winstyle.copy(parent->winstyle);
    if (shopentry) {
        entry = *shopentry;
        hasentry = true;
    }
    help = prompt;
    cancelallowed = cancelable;
    rows = 1;
    columns = int16_t(std::clamp(digits, 1, MAXDIGITS));
    column = int16_t(columns - 1);
    // The start value may already be too large, and the window is measured from the value's text,
    // so it is clamped first.
    clamp(0);
    layout();
}

void CINPNUMDLG::layout()
{
    TAGLAYOUT t = drawtagtext(0, 0, valuetext().c_str(), UINT32_MAX, 0, 0, 0, 0, 1, TAG_SHADOW, linegap, nullptr,
                              winstyle, 0);
    // Six digits with the gap of 2 take 6 * 10 - 2 = 58 pixels; a longer help line or value text
    // widens the window beyond that.
    int32_t width = std::max(columns * (linegap + 8) - linegap, 8 * std::max(helpwidth(), t.widest));
    rect.left = posx - margin;
    rect.top = posy - margin;
    rect.right = posx + width + margin;
    rect.bottom = posy + (t.lines + 1) * (linegap + 16) + margin + helpheight() - linegap;
    cliprect(rect, posx, posy);
}

int CINPNUMDLG::digitat(int c) const
{
    // For 1234 in six columns, column 3 gives p = 100 and 1234 / 100 = 12, whose last digit is 2.
    int64_t p = power10(columns - c - 1);
    int d = int((value / p) % 10);
    return d < 0 ? -d : d;
}

void CINPNUMDLG::setdigit(int digit)
{
    int64_t p = power10(columns - column - 1);
    // Putting 7 in column 3 of 1234: p is 100, upper is 1 and lower is 34, so the value becomes
    // (10 + 7) * 100 + 34 = 1734.
    int64_t upper = value / p / 10, lower = value % p;
    value = ((upper * 10) + digit) * p + lower;
}

void CINPNUMDLG::cursordown()
{
    // Adding 9 modulo 10 steps the digit down without a borrow, so 0 turns into 9. That can raise
    // the value past a limit, which is why going down needs a clamp too.
    setdigit((digitat(column) + 9) % 10);
    playdialogsound(DLGSOUND_CURSOR);
    clamp(0);
    layout();
}

void CINPNUMDLG::cursorup()
{
    setdigit((digitat(column) + 1) % 10);
    playdialogsound(DLGSOUND_CURSOR);
    clamp(1);
    layout();
}

void CINPNUMDLG::extra2()
{
    value = 0;
    playdialogsound(DLGSOUND_CURSOR);
    clamp(0);
    layout();
}

void CINPNUMDLG::extra3()
{
    value = power10(columns) - 1;
    playdialogsound(DLGSOUND_CURSOR);
    clamp(1);
    layout();
}

void CINPNUMDLG::clamp(int mode)
{
    auto over = [&](int64_t limit) { value = mode == 0 ? 0 : limit; };
    int64_t price = unitprice;
    if (kind == NUMINPUT_SELL && !canaddmoney(mulsat64(value, price)))
        over(price > 0 ? (MONEYLIMIT - money()) / price : 0);
    if (item == NUMINPUT_MONEY) {
        int64_t bank = bankmoney();
        if (kind == NUMINPUT_BUY) {
            if (mulsat64(value, price) > money())
                over(price > 0 ? money() / price : 0);
            if (addsat64(bank, value) > MONEYLIMIT)
                over(MONEYLIMIT - bank);
        } else if (kind == NUMINPUT_SELL && value > bank) {
            over(bank);
        }
    } else if (item >= 0) {
        switch (kind) {
        case NUMINPUT_BUY: {
            // The test uses 9999 at most, and a larger value that passes it stays as typed here;
            // decide caps the count in the same way.
            int64_t n = std::min(value, ITEMLIMIT);
            bool fits = mulsat64(n, price) <= money() && room(item) >= n;
            // Materials are needed per piece: 3 of a material for 4 pieces means the bag must hold
            // 12.
            if (fits && hasentry && party())
                for (const SSRCSHORT &p : entry.materials.slots())
                    if (p.key >= 0 && p.value > 0 && mulsat64(p.value, n) > party()->bag.get(p.key))
                        fits = false;
            // Unlike over, this ignores the mode: a purchase that does not fit becomes the count
            // worked out here in both modes.
            if (!fits) {
                if (hasentry && party())
                    value = maxbuy(entry, *party());
                else
                    value = std::min({price > 0 ? money() / price : money(), ITEMLIMIT, int64_t(room(item))});
            }
            break;
        }
        case NUMINPUT_SELL:
            if (value > held(item))
                over(held(item));
            break;
        case NUMINPUT_TAKEOUT:
            if (value > stored(item))
                over(stored(item));
            if (value > room(item))
                over(room(item));
            break;
        case NUMINPUT_PUTIN:
            if (value > held(item))
                over(held(item));
            if (value > ITEMLIMIT - stored(item))
                over(ITEMLIMIT - stored(item));
            break;
        }
    }
    // The order decides which limit wins: the minimum is applied after the maximum and the
    // holdings, so it can lift the value above them, and the cap on the total price comes last.
    if (maximum >= 0 && value > maximum)
        value = maximum;
    if (value < minimum)
        value = minimum;
    if (value > 0 && mulsat64(value, price) > MONEYLIMIT)
        over(price > 0 ? MONEYLIMIT / price : 0);
}

void CINPNUMDLG::decide()
{
    if (item == NUMINPUT_PLAIN) {
        if (gamestate.flags.count() < RESULTWORD + 2)
            gamestate.flags.resize(RESULTWORD + 2);
        gamestate.flags.setint64(RESULTWORD, value);
        close(0);
        playdialogsound(DLGSOUND_DECIDE);
        return;
    }
    SPARTY *p = party();
    int64_t total = mulsat64(value, unitprice);
    // Stays true when a check below turns a trade down, so the value is clamped again; it becomes
    // false for a kind with no transaction, and the value and window are then left alone.
    bool known = true;
    if (item == NUMINPUT_MONEY) {
        int64_t bank = bankmoney();
        if (kind == NUMINPUT_BUY) {
            // The bank only takes what the party pays.
            if (p && value >= 0 && addsat64(bank, value) <= MONEYLIMIT && total <= p->money()) {
                // The party pays value times the unit price while the bank gains the value itself:
                // at a unit price of 2, depositing 50 costs 100.
                p->addmoney(-total);
                setbankmoney(bank + value);
                value = 0;
            }
        } else if (kind == NUMINPUT_SELL) {
            if (p && value >= 0 && p->canaddmoney(total) && bank >= value) {
                p->addmoney(total);
                setbankmoney(bank - value);
                value = 0;
            }
        } else {
            known = false;
        }
    } else if (item >= 0 && value > 0 && (kind == NUMINPUT_BUY || value <= ITEMLIMIT) && p) {
        // A purchase takes at most a full stack, however many digits were entered.
        int16_t n = int16_t(std::min(value, ITEMLIMIT));
        switch (kind) {
        case NUMINPUT_BUY:
            if (unitprice >= 0 && hasentry)
                buy(entry, n, *p);
            // Cleared whether or not buy was called, while the other kinds keep the value when a
            // check fails.
            value = 0;
            break;
        case NUMINPUT_SELL:
            if (unitprice >= 0 && p->canaddmoney(total) && p->bag.get(item) >= n) {
                p->addmoney(total);
                p->bag.removeitem(item, n, true);
                value = 0;
            }
            break;
        case NUMINPUT_TAKEOUT:
            // Both sides are checked before either changes, so a move that is turned down leaves
            // bag and storage as they were.
            if (stored(item) >= n && p->bag.room(item) >= n) {
                p->bag.addpair({item, n});
                gamestate.items.removepair({item, n}, true);
                gamestate.addzuk(DATATYPE_ITEM, item);
                value = 0;
            }
            break;
        case NUMINPUT_PUTIN:
            if (p->bag.get(item) >= n && ITEMLIMIT - stored(item) >= n) {
                p->bag.removeitem(item, n, true);
                gamestate.items.SSRCSHORTARRAY::addpair({item, n}, int16_t(ITEMLIMIT), 0, true);
                value = 0;
            }
            break;
        default:
            known = false;
        }
    } else if (item >= 0 && (kind < NUMINPUT_BUY || kind > NUMINPUT_PUTIN)) {
        known = false;
    }
    if (known) {
        // The trade has changed what the party holds; mode 1 brings a refused value down to the
        // limit instead of to 0.
        clamp(1);
        layout();
    }
    playdialogsound(DLGSOUND_DECIDE);
}

void CINPNUMDLG::cancel()
{
    if (!cancelallowed) {
        playdialogsound(DLGSOUND_BUZZER);
        return;
    }
    // The -1 tells a cancelled entry from a plain number, which closes with 0.
    close(-1);
    playdialogsound(DLGSOUND_DECIDE);
}

SSTR CINPNUMDLG::valuetext() const
{
    SSTR text;
    int64_t total = mulsat64(value, unitprice);
    // A unit price of 0, as when discarding, leaves out the money line.
    if (unitprice != 0) {
        if (kind == NUMINPUT_BUY || kind == NUMINPUT_SELL) {
            int32_t sign = total == 0 ? 0 : kind == NUMINPUT_BUY ? -1 : 1;
            int64_t after = kind == NUMINPUT_BUY ? money() - total : addsat64(money(), total);
            text = sysmsgname(MONEYLABEL) + " " + deltatext(sign, after);
        } else {
            text = strformat(" %" PRId64, total);
        }
    }
    if (item == NUMINPUT_MONEY) {
        int64_t bank = bankmoney();
        bool deposit = kind == NUMINPUT_BUY;
        int32_t sign = value == 0 ? 0 : deposit ? 1 : -1;
        SSTR line = sysmsgname(BANKLABEL) + " " + deltatext(sign, deposit ? addsat64(bank, value) : bank - value);
        if (unitprice > 1)
            line += strformat("×%" PRId64, unitprice);
        addline(&text, line.c_str());
    } else if (item >= 0) {
        const SITEMINFO *r = gamedb.items.at(item);
        bool adds = kind == NUMINPUT_BUY || kind == NUMINPUT_TAKEOUT;
        int32_t sign = value == 0 ? 0 : adds ? 1 : -1;
        // Holding 5, an entry of 3 shows 8 when buying or taking out and 2 when selling or
        // storing.
        int64_t after = adds ? held(item) + value : held(item) - value;
        SSTR line = (r ? displayname(*r) : SSTR("")) + "(" + basetext(HELDLABEL) + " " + deltatext(sign, after) + ")";
        addline(&text, line.c_str());
    }
    return text;
}

void CINPNUMDLG::drawcontents(int32_t x, int32_t y)
{
    const auto &c = winstyle.head.colours;
    for (int i = 0; i < columns; i++) {
        char digit[2] = {char('0' + digitat(i)), 0};
        bool under = i == column;
        drawtext(x + (linegap + 8) * i, y, digit, under ? c[5] : c[0], under ? c[2] : c[5], 8, 16, systemface, 1);
    }
    drawtagtext(x, y + linegap + 16, valuetext().c_str(), UINT32_MAX, uint32_t(c[0]), 0, 0, 0, 1, TAG_SHADOW, linegap,
                nullptr, winstyle, 1);
    const SSTR &keys = gamedb.systexts[KEYHELPTEXT];
    if (!keys.notempty())
        return;
    int32_t border = winstyle.skin.border;
    SRECT box;
    box.left = x - margin;
    // The key help hangs below the window, outside rect, so layout's clipping does not take it
    // into account.
    box.top = rect.bottom + 2 * border;
    box.right = box.left + 8 * int32_t(keys.length());
    box.bottom = box.top + 16;
    winstyle.skin.draw(box, !child, winstyle.head.tiling, uint32_t(c[5]));
    drawtext(box.left, box.top, keys.c_str(), c[0], c[5], 8, 16, systemface, 1);
}
