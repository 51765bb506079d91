#pragma once
// The game database: everything that section 0 of the data file holds. The runtime loads it
// once at start and reads it from everywhere; the converter fills it from the definitions
// and writes it as section 0.
#include <cstdint>

#include "core/base/sbuffer.h"
#include "core/base/sstr.h"
#include "core/data/basesettings.h"
#include "core/data/battletables.h"
#include "core/data/codetable.h"
#include "core/data/containers.h"
#include "core/data/dbrecords.h"
#include "core/data/infoclasses.h"
#include "core/data/namedrecords.h"
#include "core/data/statblock.h"

// A menu: its own margin, line gap and opening frames (negative values leave the base
// settings' values in force) and the events run when it opens and closes.
struct SMENUDEF {
    uint8_t margin = 0;
    uint8_t linegap = 0;
    int16_t frames = 0;
    SEVREF opened;
    SEVREF closed;

    // Raw 4 (the head), then the two event references.
    void write(SBUFFER &target) const;
    void read(const SBUFFER &source, uint32_t &cursor);
    bool operator==(const SMENUDEF &) const = default;
};

class SGAMEDB {
public:
    static constexpr int titlelength = 99;
    static constexpr int systextcount = 52;
    static constexpr int infolistcount = 15;

    SGAMEDB_C base;
    char title[titlelength + 1] = {};
    SINDEXCOMBI titlepictures;
    SMENUDEF titlemenu;
    SMENUDEF fieldmenu;
    SMENUDEF battlemenu;
    SEVREF generalevents[8]; // general events 1 to 8
    SEVREF keyevents[7];
    SEVREF battlestartevent; // default events of battles
    SEVREF battleendevent;
    SJSKILLLIST commonskills;
    SINDEXCOMBI fixedconds; // fixed global conditions
    SDMGEQ gaugeequation;   // fills the action gauge
    SDMGLABELS critical;
    SDMGLABELS block;
    SSTANDPOS positions;

    // The info lists, each serving one data type (its number in the comment).
    SDTPINFOARRAY datatypes;    // 0
    SNMICEXARRAY sysmsgs;       // 1
    SNMICEXARRAY namelists;     // 2
    SCDPINFOARRAY cdps;         // 13
    SSTATINFOARRAY stats;       // 12
    SJTYPEARRAY jobtypes;       // 15
    SJTYPEARRAY eqtypes;        // 14
    SACTINFOARRAY actions;      // 29
    SDOWNEFCARRAY downeffects;  // 30
    SNMICEXARRAY battleregions; // 31
    SELEMINFOARRAY elements;    // 11
    SCONDINFOARRAY conds;       // 10
    SSKILLINFOARRAY skills;     // 8
    SITEMINFOARRAY items;       // 7
    SJOBINFOARRAY jobs;         // 9

    CJOBMIXER jobmixer;
    SCODETABLE commonevents;
    SCODETABLE mvpatterns;
    SDMGEQSETARRAY dmgeqsets;
    SUSTIMEARRAY ustimes;
    SSTR systexts[systextcount];

    // Every member empty, the base settings at their defaults.
    SGAMEDB();
    SGAMEDB(const SGAMEDB &) = delete;
    SGAMEDB &operator=(const SGAMEDB &) = delete;
    virtual ~SGAMEDB() = default;

    void resetbase() { base.reset(); }
    // Back to the state of a new database.
    void clear();

    // Replaces the content by section 0 of the data file. True only when the section was
    // there and read whole. A missing data file has been reported once by the loader and
    // leaves the database as new; a section that ends too early is reported once as a data
    // file that cannot be read. Either way the program can stop instead of running on
    // empty data.
    bool load();

    // Section 0 in its stored order.
    void write(SBUFFER &target) const;
    // False when the section ended before its last part; reading stops there, so a short
    // section is reported once by the buffer and not once per field.
    bool read(const SBUFFER &source, uint32_t &cursor);

    // The title; at most 99 bytes are kept.
    void settitle(const char *text);

    // The info list of a data type; null for a type without one.
    SVOIDARRAY *infolist(int type);
    const SVOIDARRAY *infolist(int type) const;
    // The data-type record of a type; null outside the list.
    const SDTPINFO *datatype(int type) const;

    // The experience curve at a level (0 or more), from the curve settings of the base block.
    double expcurve(int16_t level) const;
    // Total experience needed for a level given the last level and the reference level; -1
    // past the last level, without a scale, or for an amount of 10^16 or more.
    int64_t expneeded(int16_t level, int16_t last, int16_t reference) const;
    // Rolls `tries` hits at `rate` (at least the minimum hit rate) and returns the hits per
    // try; the hit count goes to `hits`, bit 0x200 to `flags` when the scaled sum fell below 1.
    double rollhits(double rate, int8_t tries, int16_t *hits, uint16_t *flags) const;

private:
    static constexpr uint32_t loadpadding = 1 << 16;
    // The parts of section 0 in order, each only while the cursor is before `end`.
    bool readparts(const SBUFFER &source, uint32_t &cursor, uint32_t end);
    // The info lists in their stored order.
    void infolists(SVOIDARRAY *out[infolistcount]);
};

// The one database of the program.
extern SGAMEDB gamedb;
