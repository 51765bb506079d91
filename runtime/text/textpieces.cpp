/*
 * Supplies the small pieces that descriptions are put together from: headings, labelled values,
 * numbers, signed changes and the play time. Most pieces carry inline tags and are turned into
 * pixels later by the layout. The functions that take a description append to it and start a new
 * line first where they open a section, so sections can be added in turn without separators from
 * the caller.
 */
#include "runtime/text/textpieces.h"

#include <cinttypes>
#include <cstdio>

#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/namedrecords.h"
#include "runtime/text/layout/taglayout.h"
#include "runtime/text/msgexpand.h"
#include "runtime/text/msgtemplate.h"

namespace {

// An empty text gets no break, so a description does not begin with a blank line.
void newline(SSTR &d)
{
    if (d.notempty())
        d += "\n";
}

} // namespace

SSTR anglequote(const char *text)
{
    return SSTR("《") + text + "》";
}

SSTR numbertext(int32_t value)
{
    // The two sentinel values are caught before grouping, or they would print as ordinary numbers.
    if (value == INFINITEPOINTS)
        return SSTR("∞");
    if (value == -INFINITEPOINTS)
        return SSTR("-∞");
    return groupednumber(value, groupsize());
}

SSTR fractiontext(int32_t a, int32_t b)
{
    return numbertext(a) + "/" + numbertext(b);
}

void addheading(SSTR &description, const char *text)
{
    newline(description);
    description += SSTR("%ct3") + anglequote(text) + "%ct1";
}

void addlabelvalue(SSTR &description, const char *label, const char *value)
{
    newline(description);
    description += SSTR("%ct3") + label + "%ct1" + " " + value;
}

SSTR bracketlabel(const char *label, const char *value)
{
    SSTR s = SSTR("［") + label;
    if (value)
        s += SSTR("：") + value;
    return s + "］";
}

SSTR colourdelta(int32_t value, const char *text)
{
    SSTR s(value > 0 ? "%ctu" : value < 0 ? "%ctd" : "");
    return s + text + "%cd";
}

void signeddelta(SSTR &description, int32_t value)
{
    // Just the plus sign is added here; a negative number brings its own minus.
    SSTR n = value > 0 ? SSTR("+") + numbertext(value) : numbertext(value);
    description += colourdelta(value, n.c_str());
}

void formatplaytime(char *buffer, size_t size, uint32_t ticks)
{
    if (!buffer || !size)
        return;
    // Milliseconds in 64 bits: a long play time keeps counting hours instead of wrapping.
    uint64_t m = uint64_t(ticks) * 10;
    // A tick is 10 milliseconds: 366100 ticks are 3661 seconds and give "001:01:01". Three digits
    // are the least for the hours, so larger values widen the text.
    std::snprintf(buffer, size, "%03" PRIu64 ":%02" PRIu64 ":%02" PRIu64, m / 3600000, m / 60000 % 60, m / 1000 % 60);
}

SSTR playtimetext()
{
    char b[32];
    formatplaytime(b, sizeof b, gamestate.playtime);
    return SSTR(b);
}

void describenames(const SNMICEX &r, SSTR *description, SSTR *title)
{
    if (title)
        *title = bracketlabel(displayname(r).c_str(), nullptr);
    if (!description)
        return;
    // Name 0 is already in the title, so the list starts at 1. Both counts bound it, because each
    // name takes its label from the name list of the same number.
    for (int i = 1; i < r.names.count() && i < gamedb.namelists.count(); i++) {
        SSTR name = r.names.getat(i);
        if (name.notempty())
            addlabelvalue(*description, displayname(*gamedb.namelists.at(i)).c_str(), name.c_str());
    }
}

void adddescription(const SNMICEX &r, SSTR &description)
{
    if (!r.text.notempty())
        return;
    const SNMICEX *heading = getsysmsg(56);
    addheading(description, heading ? displayname(*heading).c_str() : "");
    SSTR text;
    // Expansion comes before wrapping so that lines break by the inserted text's length; the
    // default environment supplies no field, battle or member.
    expandmessage(text, r.text.c_str(), SEXPANDENV());
    SSTR wrapped;
    TAGPARAMS p;
    p.wrap = 24;
    p.wrapped = &wrapped;
    // Run without a canvas just to fill wrapped.
    tagtextlayout(text.c_str(), p, nullptr);
    description += "\n";
    description += wrapped;
}

void describe(const SNMICEX &r, SSTR *description, SSTR *title)
{
    describenames(r, description, title);
    if (description)
        adddescription(r, *description);
}
