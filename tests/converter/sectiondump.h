/*
 * Turns a converted data file into one string that a test can compare in a single step. The entry
 * point goes through the sections in ascending order and appends each result, so the order of its
 * statements is the order of the text. Counted sections and record-list sections go through two
 * templates that own the reading position and the numbering, while small callbacks describe one
 * record each. Two sections hold a single structure without a count and are read in place. Bytes
 * that a templated reader does not consume appear in the text, so a mismatch between writer and
 * reader shows up as a difference.
 */
#pragma once
// A readable dump of sections 1 to 22 of a data file, read back through the core's record
// classes: each section's record count and a key field or two of every record.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

#include "core/base/sbuffer.h"
#include "core/data/battlefieldrecord.h"
#include "core/data/battler.h"
#include "core/data/fieldchara.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/partyrecords.h"
#include "core/data/pictrecords.h"
#include "core/data/shoprecords.h"

namespace sectiondump {

// Declared apart from its definition because GCC does not accept the attribute on a definition; it
// makes the compiler check the arguments against the format.
inline std::string fmt(const char *format, ...) __attribute__((format(printf, 1, 2)));
inline std::string fmt(const char *format, ...)
{
    // Longer results are cut to 511 characters plus the terminator. Section bodies are joined as
    // strings outside this function, so the limit applies to one formatted piece, not to the whole
    // dump.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

inline std::string name(const SNMICEX &r)
{
    return r.getname().c_str();
}

// A section stored whole: the count, then records of T, each described by line.
template <class T>
std::string countform(const char *path, int s, const char *title, const std::function<std::string(const T &)> &line)
{
    SBUFFER b;
    b.loadsection(path, s, -1);
    // A section without bytes prints "empty", which keeps it apart from one that stores a count of
    // 0.
    if (b.empty())
        return fmt("[%d %s] empty\n", s, title);
    uint32_t at = 0;
    // The count is taken as signed: a stored 32768 becomes -32768, the loop then reads no record,
    // and the rest of the section is reported as bytes left.
    int16_t n = int16_t(b.readdata(2, at));
    std::string out = fmt("[%d %s] %d\n", s, title, n);
    for (int16_t k = 0; k < n; k++) {
        T r;
        // Records follow each other without separators, so a reader that takes too few or too many
        // bytes shifts every record after it.
        r.read(b, at);
        out += fmt("  %d: ", k) + line(r) + "\n";
    }
    if (at != b.len())
        out += fmt("  %u bytes left\n", b.len() - at);
    return out;
}

// A record-list section: every record read from its own block.
template <class T>
std::string recordlist(const char *path, int s, const char *title, const std::function<std::string(const T &)> &line)
{
    SBUFFER raw;
    uint32_t at = 0;
    raw.loadrawsection(path, s, at);
    std::string body;
    int n = 0;
    while (at < raw.len()) {
        SBUFFER one;
        // The block is copied out and read from its own position 0, so a misread record is marked
        // on its own line and cannot shift the next one.
        one.readrecord(raw, at);
        T r;
        uint32_t c = 0;
        r.read(one, c);
        body += fmt("  %d: ", n++) + line(r) + (c == one.len() ? "" : " (bytes left)") + "\n";
    }
    // No count is stored in this form, so the heading is built last, from the records met; no
    // bytes at all give a count of 0.
    return fmt("[%d %s] %d\n", s, title, n) + body;
}

inline std::string picture(const SANIPICT &p)
{
    // With no frames this asks for index -1; a null result prints as (-1,-1 0x0).
    const SANIFRAME *last = p.frame(p.framecount() - 1);
    return fmt("%s icon=%d file=%s dirs=%d perdir=%d frames=%d last=(%d,%d %dx%d)", name(p).c_str(), p.icon,
               p.file.c_str(), p.pict.directions, p.pict.framesperdir, p.framecount(), last ? last->srcx : -1,
               last ? last->srcy : -1, last ? last->width : 0, last ? last->height : 0);
}

inline std::string dump(const char *path)
{
    using namespace std::placeholders;
    std::string out;
    out += countform<CMEMBER>(path, 1, "members", [](const CMEMBER &m) { return name(m); });
    out += countform<SPARTY>(path, 2, "parties", [](const SPARTY &p) {
        return fmt("%s slots=%d items=%d", name(p).c_str(), p.formation.count(), p.bag.count());
    });
    out += countform<SFCHLOAD>(path, 3, "fixed characters", [](const SFCHLOAD &c) {
        return fmt("id=%d map=%d at=(%d,%d) dir=%d mvpat=%d event=%d:%d", c.chara.id, c.chara.map, c.chara.x,
                   c.chara.y, c.chara.dir, c.chara.mvpat, c.event.kind, c.event.index);
    });
    {
        SBUFFER b;
        b.loadsection(path, 4, -1);
        SEVVARIA st;
        uint32_t at = 0;
        st.read(b, at);
        std::string flags;
        // Each value brings its own leading space, so a single word 5 prints as "flags= 5" and no
        // words as "flags=".
        for (int32_t v : st.flags.values())
            flags += fmt(" %d", v);
        out += fmt("[4 initial state] party=%d flags=%s strings=%d globalids=%d items=%d\n", st.party,
                   flags.c_str(), st.strings.count(), st.globalids.count(), st.items.count());
    }
    out += recordlist<SBCHLOAD>(path, 5, "enemies", [](const SBCHLOAD &e) { return name(e); });
    out += recordlist<SENEMYGROUP>(path, 6, "enemy groups", [](const SENEMYGROUP &g) {
        return fmt("%s entries=%d", name(g).c_str(), g.enemies.count());
    });
    out += recordlist<SEFCLOAD>(path, 7, "effects", [](const SEFCLOAD &e) {
        std::string subs;
        // Each pair is effect@layer, so effect 2 at layer 30 prints as " 2@30".
        for (int i = 0; i < e.subeffects.count(); i++)
            subs += fmt(" %d@%d", e.subeffects[i].effect, e.subeffects[i].layer);
        return fmt("%s kind=%d length=%d sound=%d subs=%s", name(e).c_str(), e.efcc.getu8(SEFCLOAD_C::KIND),
                   e.efcc.get16(SEFCLOAD_C::LENGTH), e.efcc.get16(SEFCLOAD_C::SOUND), subs.c_str());
    });
    out += recordlist<CBTFLOAD>(path, 8, "battlefields", [](const CBTFLOAD &b) {
        return fmt("%s mode=%d picture=%s tiles=%d children=%d", name(b).c_str(), b.btfc.get8(CBTFLOAD_C::MODE),
                   b.picture.c_str(), b.tiles.count(), b.children.count());
    });
    out += recordlist<CFLDMAPINFO>(path, 9, "maps", [](const CFLDMAPINFO &m) {
        return fmt("%s cells=%d characters=%d events=%d", name(m).c_str(), m.cells.count(), m.charas.count(),
                   m.events.count());
    });
    auto music = [](const SMSCINFO &m) { return name(m) + " " + m.file.c_str(); };
    out += countform<SMSCINFO>(path, 10, "music", music);
    out += countform<SMSCINFO>(path, 11, "sounds", music);
    // Indexed by section number minus 12, so the order must match sections 12 to 19: 12 gives
    // "icons", 19 gives "pictures".
    static const char *pictures[] = {"icons", "faces", "walking", "battle", "effect pictures",
                                     "cursors", "window frames", "pictures"};
    for (int s = 12; s <= 19; s++)
        out += countform<SANIPICT>(path, s, pictures[s - 12], picture);
    out += recordlist<SSHOPLIST>(path, 20, "shops", [](const SSHOPLIST &p) {
        std::string items;
        for (const SSHOPENTRY &e : p.entries)
            items += fmt(" %d", e.entryc.get16(SSHOPENTRY_C::ITEM));
        return fmt("%s entries=%d items=%s", p.text.c_str(), p.count(), items.c_str());
    });
    {
        SBUFFER b;
        b.loadsection(path, 21, -1);
        SINPDLG in;
        uint32_t at = 0;
        in.read(b, at);
        out += fmt("[21 input screen] rows=%d first=%s texts=%s/%s/%s/%s/%s\n", in.rows.count(),
                   in.rows.getat(0).c_str(), in.texts[0].c_str(), in.texts[1].c_str(), in.texts[2].c_str(),
                   in.texts[3].c_str(), in.texts[4].c_str());
    }
    out += recordlist<SWARPPOS>(path, 22, "move points", [](const SWARPPOS &w) {
        std::string to;
        for (const SWARPENTRY &e : w.entries)
            to += fmt(" %d:(%d,%d)", e.map, e.x, e.y);
        return fmt("%s entries=%d%s", name(w).c_str(), w.count(), to.c_str());
    });
    return out;
}

} // namespace sectiondump
