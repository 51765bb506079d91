#pragma once
// Choosing a slot of the current party's formation: to open a member's equipment, job or skill
// lists, to make a member the leader, to swap two members' places or to set a standing
// position. The party shows as a compact name list, or as the status panel beside the camp
// menu when the dialog belongs to it.
#include <cstdint>
#include <vector>

#include "core/base/sstr.h"
#include "runtime/dialogs/dialog.h"
// The member lists read an effect's target-scope bits (SCOPE*) as the effect computation names them.
#include "runtime/rules/effect.h"

class CBCHARA;
class CMEMBER;
class SNMICEX;
class SPARTY;

enum MEMSELECTMODE {
    MEMSEL_EQUIPMENT = 1,
    MEMSEL_JOBS = 2,
    MEMSEL_SKILLS = 3,
    MEMSEL_LEADER = 4,
    MEMSEL_SWAP = 5,
    MEMSEL_POSITION = 6,
};

// Row marks: a mark with its cursor, a crossed mark, the mark alone.
enum MARKROWMODE { MARKROW_CURSOR = 0, MARKROW_CROSSED = 1, MARKROW_PLAIN = 2 };


class CMEMSELECTDLG : public CSLCDLGBASE {
public:
    // owner: the camp menu whose party panel shows the list, or null for the compact list.
    CMEMSELECTDLG(CESSENCE *parent, int mode, CFIELD *field, CSELECTBASE *owner);

    void decide() override;
    void afterchild() override;
    void draw() override;
    void drawcontents(int32_t x, int32_t y) override;

    // The text colour of a member's row; -1 for the default.
    virtual int32_t membercolour(int16_t member) const;

    // Draws the list or the panel with the row marks; the rectangle the marks were placed in.
    SRECT drawlist();
    // The row marks after the list, in drawing order.
    struct SROWMARK {
        int slot;
        int mode;
        int8_t xoffset;
        bool operator==(const SROWMARK &) const = default;
    };
    std::vector<SROWMARK> rowmarks() const;
    // Marks one slot's row when it is on the page shown.
    void markrow(const SRECT &mark, int slot, int mode, int8_t xoffset, int32_t helpblock) const;

    CSELECTBASE *ownerdialog = nullptr;
    uint8_t mode = 0;
    uint8_t scope = 0;
    CBCHARA *user = nullptr;
    int32_t stepcounter = 0; // drives the blinking of row marks

protected:
    // Rows, pages, help text and window from the current party; the cursor on the user's slot
    // when the scope says so.
    void setup(CESSENCE *parent, CFIELD *field, CSELECTBASE *owner, CBCHARA *who, const SSTR &helptext);
    // For the dialogs built on this one, which set up themselves.
    explicit CMEMSELECTDLG(CESSENCE *parent);
    int step() override;
    // The slot of the cursor, or of the user with the self scope.
    int anchorslot() const;
};

// Whether a choice made at one slot reaches another's member under a target scope.
bool istargetslot(int scope, int from, int to);
// The party status panel beside a dialog: one row of face, name, job, level and point values per
// party slot, five to a page; the panel's rectangle.
SRECT drawpartypanel(const CSELECTBASE &dialog, const CMEMSELECTDLG *members, int page);
SRECT partypanelrect(const CSELECTBASE &dialog, const CMEMSELECTDLG *members);
// The camp menu's way of opening a member selection.
std::unique_ptr<CSELECTBASE> openmemberselect(CSELECTBASE *parent, int mode, CSELECTBASE *owner);
