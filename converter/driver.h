#pragma once
// The conversion driver: the constant table, the usage trackers, the 23 sections of
// "b_info.dat" in their fixed order, the report of unused names, and the file written once.
#include <array>
#include <cstdint>

#include "core/base/sbuffer.h"

inline constexpr int32_t SECTIONCOUNT = 23;

// How convert finishes a section: scrambled as one unit, or wrapped as a record list (its
// records appended already scrambled with appendscrambled).
enum SECTIONFORM : uint8_t { SECTIONWHOLE, SECTIONRECORDS };

// A section builder fills the empty section buffer; the shared builders use the number.
// It reports its own problems and never stops the conversion; its row's progress text is shown
// before it runs.
using SECTIONBUILDER = void (*)(SBUFFER &section, int32_t number);

struct SSECTIONDEF {
    const char *progress; // shown while the section is built
    SECTIONBUILDER builder;
    SECTIONFORM form;
};

// The section table (sections.cpp). A section whose parser is not written yet has
// buildplaceholder, which leaves the section empty.
SSECTIONDEF &sectiondef(int32_t number);
// Puts another builder into a row (tests); null puts back the row's own builder.
void setsectionbuilder(int32_t number, SECTIONBUILDER builder);
void buildplaceholder(SBUFFER &section, int32_t number);

// A finished section as the data file holds it. A record list keeps its offset table apart
// from its records, so that neither is copied again before the file is written.
struct SBUILTSECTION {
    SECTIONFORM form = SECTIONWHOLE;
    SBUFFER table; // a record list's offset table
    SBUFFER bytes; // scrambled whole, or the scrambled records
    // The length of the section's block: what follows its 4-byte length.
    uint32_t blocklen() const { return form == SECTIONWHOLE ? bytes.len() : 4 + table.len() + bytes.len(); }
};
using SBUILTSECTIONS = std::array<SBUILTSECTION, SECTIONCOUNT>;

// Shows the row's progress text and runs its builder into the empty section (left unfinished).
void buildsection(SBUFFER &section, int32_t number);
// Builds and finishes the 23 sections in order.
SBUILTSECTIONS buildsectionlist();
// The same, each appended as a block.
SBUFFER buildsections();

// Writes the sections as the data file: through a temporary file in the same folder that is
// renamed over path only when every byte was written and closed. Reports and returns false on
// any failure; the old file then stays as it was. The list gives the same bytes as its
// sections appended as blocks.
bool writedatafile(const SBUFFER &sections, const char *path);
bool writedatafile(const SBUILTSECTIONS &sections, const char *path);

// Whether the definitions folder "t_info" can be opened and read. When it cannot (missing, not a
// folder, unreadable), that is reported once and false returned: a conversion would report every
// file as missing and write a near-empty data file over a good one.
bool infofolderusable();

// The work that static initialisation did in the original program: the key lists of the fixed
// files under t_info/. Run at the start of main, before any window.
void initconverter();

// The whole conversion. True when "b_info.dat" was written whole.
bool convert();
