#pragma once
// The member selection of an item or skill used outside battle: members the effect cannot
// reach are greyed, as many targets are collected as the effect repeats, and then the use runs;
// the dialog stays for another use. Without a user it first asks who uses the effect.
#include <cstdint>

#include "core/data/namedrecords.h"
#include "core/data/tables.h"
#include "runtime/dialogs/memselect.h"

class SSKILLINFO0;

class CITEMMEMDIALOG : public CMEMSELECTDLG {
public:
    // value: the item id, or a negative value for a skill; owner: the task whose camp menu
    // (child kind 8) shows the party panel.
    CITEMMEMDIALOG(CSELECTBASE *parent, const SSKILLINFO0 *effect, const SNMIC &record, int16_t value, CBCHARA *user,
                   CESSENCE *owner);

    void decide() override;
    int32_t membercolour(int16_t member) const override;
    // The list, then the conditions of the members a choice here reaches beside it.
    void draw() override;
    // Those conditions merged, the larger level of each.
    SCOND reachedconds() const;
    // Where that condition list stands: right of the list window, below its top.
    void condlistorigin(int32_t &x, int32_t &y) const;

    // The help text and the target scope for the current user and holdings.
    void refresh();
    // Targets a use takes, one per repetition.
    int repeatcount() const;

    SNMIC record;
    int16_t value;
    const SSKILLINFO0 *effect;
    SSTR basehelp;

private:
    bool canuse(const CBCHARA *member, SSTR *refusal) const;
};
