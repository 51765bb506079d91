#pragma once
// Dialogs and uses that the fixed menus open but that are made elsewhere: the save list, the
// member selection and the use of a skill outside battle. Each is filled in by the code that
// makes it; while one is empty the menu command that needs it sounds the buzzer. Tests put their
// own in.
#include <cstdint>
#include <memory>
#include <vector>

class CBCHARA;
class CITEMMEMDIALOG;
class CMEMBER;
class SSKILLINFO0;
class SSTR;
class CSELECTBASE;

// The save list (made with the file dialog).
std::unique_ptr<CSELECTBASE> openfiledialog(CSELECTBASE *owner, char mode);
// The member selection (made with it) over a parent, with the camp menu whose party panel shows it
// or none for the compact list.
std::unique_ptr<CSELECTBASE> openmemberselect(CSELECTBASE *parent, int mode, CSELECTBASE *owner);

struct SDIALOGSEAMS {
    // The save list in a mode: 'L' load, 'S' save, 'D' delete, 'M' swap.
    std::unique_ptr<CSELECTBASE> (*filedialog)(CSELECTBASE *owner, char mode) = openfiledialog;
    // The member selection in a mode over a menu; owner: the camp menu whose party panel shows
    // the list, or null for the compact list.
    std::unique_ptr<CSELECTBASE> (*memberselect)(CSELECTBASE *parent, int mode, CSELECTBASE *owner) = openmemberselect;
    // A member's equipment (data type 14) or job (15) slot list, and its skill list for use
    // outside battle, opened from the member selection.
    std::unique_ptr<CSELECTBASE> (*slotlist)(CSELECTBASE *owner, CMEMBER *member, int datatype) = nullptr;
    std::unique_ptr<CSELECTBASE> (*skilllist)(CSELECTBASE *owner, CMEMBER *member) = nullptr;
    // Uses a skill outside battle with no user chosen yet, from a menu (its field and window).
    void (*useskill)(CSELECTBASE *menu, int16_t skill) = nullptr;
    // The use of an effect outside battle from the item member selection on target slots (one
    // per repetition); a test only asks whether anything would change. True when anything did.
    bool (*fielduse)(CITEMMEMDIALOG *dialog, const std::vector<int16_t> &targets, bool test) = nullptr;
    // Whether a member can use the effect, with the refusal text when not (unset: everyone can).
    bool (*canuse)(const CBCHARA *member, const SSKILLINFO0 &effect, int16_t value, SSTR *refusal) = nullptr;
    // Whether the effect depends on its user (unset: no), and its target scope prepared for a
    // user (unset: the definition's own).
    bool (*dependsonuser)(const SSKILLINFO0 &effect) = nullptr;
    uint8_t (*preparedscope)(const SSKILLINFO0 &effect, const CBCHARA *user) = nullptr;
    // Places the current party's members again after a standing position changed.
    void (*placemembers)() = nullptr;
};
extern SDIALOGSEAMS dialogseams;
