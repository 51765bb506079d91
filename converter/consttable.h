#pragma once
// The constant table: one entry per logical line of "t_info/dtype.txt". A data type is named
// everywhere by its line number (DATATYPE); its entry gives the key list of the type's
// definitions and the file they come from. Beside it: the fixed key lists, the typed references
// that name a type and a key, and the checks of the switch list.
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"
#include "converter/keylist.h"
#include "converter/usage.h"
#include "core/data/datatypes.h"

class SFGETSTK;

struct SCONSTENTRY {
    KEYLIST keys;   // the type's entries
    SSTR file;      // the definition file (fifth field); empty for an inline list
    SSTR typetext;  // the second field: the picture builders' and frame reader's file

    // Fills the entry from one logical line held by the reader's cursor.
    void parse(char *&cursor);
};

class SCONSTTABLE {
public:
    // Entry n; a bad n warns "定数取得：不正なインデックスが指定されました。" and gives an
    // empty entry, so callers go on as if the type had no entries and no file.
    const SCONSTENTRY &entry(int32_t n) const;
    int16_t count() const { return int16_t(entries.size()); }
    void clear() { entries.clear(); }

    std::vector<SCONSTENTRY> entries;
};

extern SCONSTTABLE consttable;

// The key list of a data type ("" when the type has none).
inline const char *typekeys(int32_t type) { return consttable.entry(type).keys.c_str(); }

// Fills consttable from "t_info/dtype.txt" (reported and left empty when it cannot be opened).
void loadconsttable();

// Picture types 18 to 25 to the runtime's picture categories 7, 6, 3, 4, 5, 0, 1, 2; else -1.
int32_t picturecategory(int32_t type);

// The key lists built from fixed files before the conversion starts.
extern KEYLIST keybtlflag;    // "t_info/btlflag.txt"
extern KEYLIST keycondflag;   // "t_info/condflag.txt", named entries
extern KEYLIST keydefmapflag; // "t_info/defmapflag.txt"
extern KEYLIST keydmgeq;      // "t_info/dmgeq.txt"
extern KEYLIST keydskflag;    // "t_info/dskflag.txt"
extern KEYLIST keyelemflag;   // "t_info/elemflag.txt", named entries
extern KEYLIST keyevflagsw;   // "t_info/evflagsw.txt", named entries
extern KEYLIST keyjobflag;    // "t_info/jobflag.txt", named entries
extern KEYLIST keymvpat;      // "t_info/mvpat.txt"
extern KEYLIST keyshop;       // "t_info/shop.txt"
extern KEYLIST keytimerflag;  // "t_info/timerflag.txt"
extern KEYLIST keyustime;     // "t_info/ustime.txt"

// Builds the fixed key lists from the files as they are now, in the order above.
void initkeylists();

// Fills a tracker with every index of the type's key list.
void inittracker(SUSAGETRACKER &tracker, int16_t type);

// A typed reference "type:name" (or "-type:name", giving -2 - index) or a plain number; the
// index found is marked used. Without resolving: 1 for a typed reference of a known type, else 0.
int16_t parsetypedref(const char *text, const char *context, bool resolve);

// Warns about switches of "t_info/evflagsw.txt" whose two fields equal an earlier switch's, and
// reports once each switch whose "*sw:" references lead back to itself.
void checkevflagsw();

// True for a switch whose "*sw:" references never end (found by checkevflagsw).
bool switchloops(const char *name);
// The text of a switch entry (keyentrytext over the switch list); the empty text for a switch
// whose references never end, so that resolving it can never recurse without end.
SSTR switchentrytext(const char *name, const char *context);
