#pragma once
// The item dialog: every list of things a party owns or may get (items to use, sell, discard,
// arrange, deposit and withdraw; shops; plain data lists), with a detail panel for the record
// under the cursor. A mode chooses the behaviour and the data type what the cells show; command
// cells switch the mode or toggle options without closing the dialog.
#include <cstdint>

#include "core/data/shoprecords.h"
#include "core/data/tables.h"
#include "runtime/dialogs/selectbox.h"
#include "runtime/host/pictureplayer.h"

class CBCHARA;
class CMEMBER;
class SPARTY;

enum ITEMDLGMODE : uint8_t {
    ITEMDLG_USE = 0,
    ITEMDLG_DISCARD = 1,
    ITEMDLG_SELL = 2,
    ITEMDLG_BATTLE = 3,
    ITEMDLG_EQUIP = 4,
    ITEMDLG_ARRANGE = 5,
    ITEMDLG_READONLY = 6,
    ITEMDLG_PARTYITEMS = 7,
    ITEMDLG_ALLITEMS = 8,
    ITEMDLG_DEPOSIT = 9,
    ITEMDLG_WITHDRAW = 10,
    ITEMDLG_STORAGE = 11,
    ITEMDLG_PLAIN = 12,
    ITEMDLG_SHOP = 13,
};

// Switches of the item lists in event flag word 4.
enum ITEMDLGSWITCH : int32_t {
    SWITCH_BATTLEALL = 0x400,   // battle lists show every item
    SWITCH_QUANTITY = 0x800,    // amounts are entered as numbers
    SWITCH_EQUIPALL = 0x10000,  // slot lists show every item
    SWITCH_DETAILALT = 0x40000, // the detail panel's alternative view
};

// The select box with a detail panel: a second window with a title, a paged text and a picture.
class CITEMDLGBASE : public CSELECTBOX {
public:
    CITEMDLGBASE(CESSENCE *creator, CFIELD *field, CBATTLE *battle, const SSELECTOPTS &opts);

    void extra1() override;
    virtual void detailtext(SSTR &text, SSTR &title) { (void)text, (void)title; }
    // Whether a detail picture is shown, and the picture category it is drawn from.
    virtual bool detailpicture() const { return !(detailplayer.base & 0x8000); }
    virtual int detailcategory() const { return -1; }
    // Where the detail panel's text starts: right of the box.
    virtual int32_t detailx() const;
    // The detail text's pages at the lines per page, wrapped as the panel wraps it, one more
    // with a picture, at least 1.
    int32_t detailpages() const;
    // The caption strip above the list.
    void drawtab(int32_t x, int32_t y, int text) const;
    void drawdetailpanel(int32_t x, int32_t y) const;

    SANIPLAYER detailplayer;
    uint8_t detaildirection = 0;
    uint8_t detailon = 0;
    int16_t detailpage = 0;
    int16_t detaillines;
    SSTR detailtitle;
    SSTR detailbody;
};

class CITEMDIALOG : public CITEMDLGBASE {
public:
    // The full form. party: null for the current party. filter: skills the element factor
    // against it lets through; items passed to the list builder.
    CITEMDIALOG(CESSENCE *parent, CFIELD *field, CBATTLE *battle, CBCHARA *battler, SPARTY *party, uint8_t mode,
                uint8_t listflags, int16_t datatype, const char *title, int16_t slot, const SSELECTOPTS &opts,
                const SITEMBAG *filter, uint8_t detailon, int16_t pricerate);
    ~CITEMDIALOG() override;

    void buildlist() override;
    void selected(int index, int16_t id) override;
    void afterinput() override;
    void describe(SSTR &text) override;
    void detailtext(SSTR &text, SSTR &title) override;
    int32_t detailx() const override;
    void extra1() override;
    void extra2() override;
    void extra3() override;
    void drawcontents(int32_t x, int32_t y) override;
    void readinput() override;
    int detailcategory() const override;

    // The party whose items and money are used.
    SPARTY *itemparty() const;
    // The help text: title, battler, mode label and quantity option in brackets, then the money.
    SSTR helptext() const;
    // "money label：amount" of the party.
    SSTR moneyline() const;
    // Whether amounts are entered with the number entry.
    static bool quantityon();

    CBCHARA *battler = nullptr;
    SPARTY *party = nullptr;
    uint8_t mode = 0;
    uint8_t listflags = 0;
    int16_t datatype = 7;
    SSTR title;
    int16_t slot = -1;
    int16_t pricerate = 100;
    SITEMBAG filter;
    SSHOPLIST shop;
    // The task that made the dialog, which the list's first build sees before it becomes the
    // parent.
    CESSENCE *creator = nullptr;
    // The minimum of columns the dialog was made with, which the detail panel lowers while on.
    int16_t givenmincolumns = 1;

private:
    bool command(int16_t id);
    void buildshop();
    void buildconditions();
    // The enemy groups one may meet on map cell `slot` of the field.
    void buildcellgroups();
    // Greys the items whose use would do nothing now.
    void markusableitems();
    void buildskills();
    void buildslots();
    // The items or jobs that may go into the slot type `slot` of the member.
    void buildslotchoices();
    // A slot type chosen: refused when locked, else its choices open over this list.
    void chooseslot(int16_t type);
    // Puts the chosen item or job (-1: nothing) into the member's slot, or shows why not.
    void equipselected(int16_t id);
    // The member's conditions as a read-only list over this one.
    void openconditions(int16_t member);
    void chooseitem(int16_t id);
    void chooseskill(int16_t id);
    void chooseshop(int16_t id);
    // Battle lists: the menu's action test of a skill (0 unusable, 1 usable, 2 a sure escape),
    // and a choice started as the battler's action.
    int battletest(int16_t skill);
    // The menu's escape-chance line of a skill or item of the list for the battler (empty
    // without a menu).
    SSTR battleescapetext(int16_t id);
    void choosebattle(int16_t id);
    // Picture lists and member lists: the detail picture of the cursor cell, and the live
    // preview of a window frame or cursor list.
    void setdetailpicture();
    void previewpicture();
    // The slot view: the previous (-1) or next (1) party slot that holds a member.
    void switchmember(int step);
    void openquantity(const char *label, int64_t unit, const SSHOPENTRY *entry, uint8_t kind, int16_t item);
    void refuse(int text, int16_t item);
};

// The options of the short forms: anchor at (screen left + 64, screen top + 48), the item
// dialogs' line gap, no opening animation, help wrap and width 64.
SSELECTOPTS itemdialogopts();
// The limits of the full form, which events and the battle use: a minimum of rows or columns
// of 0 or less takes the maximum, so such a list keeps its size however few cells it holds.
SSELECTOPTS fullformlimits(SSELECTOPTS o);
// The shop of the game data with the current party, in the short form's place and options; the
// caller attaches it to the owner.
std::unique_ptr<CITEMDIALOG> makeshopdialog(CESSENCE *owner, CFIELD *field, CBATTLE *battle, int16_t shop,
                                            uint8_t listflags, int16_t pricerate = 100);
// An item list of the current party in a mode, likewise.
std::unique_ptr<CITEMDIALOG> makeitemdialog(CESSENCE *owner, CFIELD *field, CBATTLE *battle, uint8_t mode,
                                            uint8_t listflags, int16_t pricerate = 100);

// A member's skills for use outside battle, and its equipment (data type 14) or job (15) slots:
// what the member selection opens.
std::unique_ptr<CSELECTBASE> makeskilllist(CSELECTBASE *owner, CMEMBER *member);
std::unique_ptr<CSELECTBASE> makeslotlist(CSELECTBASE *owner, CMEMBER *member, int datatype);
// An item used outside battle with no user chosen: its use effect runs on the target, or opens
// the member selection over the dialog when there is none. An item without a use effect cannot
// be used; outside test mode (mode 0) the refusal shows over the area (null: the screen).
// Whether something happened (test mode: whether it would).
bool useitem(int16_t item, CSELECTBASE *dialog, const SRECT *area, CFIELD *field, CBCHARA *target, int mode);
// The same with a skill's use effect and the battler as its user.
bool useskill(CBCHARA *battler, int16_t skill, CSELECTBASE *dialog, const SRECT *area, CFIELD *field,
              CBCHARA *target, int mode);
// A battler's skills in battle (mode 3) or of a skill folder, and its battle items: what the
// battle command menu opens, with the cursor on the member's last choice.
std::unique_ptr<CITEMDIALOG> makebattleskilllist(CSELECTBASE *owner, CBCHARA *battler, uint8_t mode, int rows,
                                                 const SITEMBAG *filter);
std::unique_ptr<CITEMDIALOG> makebattleitemlist(CSELECTBASE *owner, CBCHARA *battler, int rows);
// A member's last skill and item used in battle (-1 none, or a battler that is no member).
constexpr size_t LASTBATTLESKILL = 18, LASTBATTLEITEM = 20;
int16_t lastbattlechoice(const CBCHARA *battler, int datatype);
void setlastbattlechoice(CBCHARA *battler, int datatype, int16_t id);
// A member's slot list (data type 14 or 15) for any owner; with a slot of 0 or more, the items
// (14) or jobs (15) that may go into that slot. party: null for the current party.
std::unique_ptr<CITEMDIALOG> makememberslots(CESSENCE *owner, CFIELD *field, CBATTLE *battle, CMEMBER *member,
                                             SPARTY *party, int datatype, int16_t slot);
// Fills the dialog seams these serve, and the event world's number entry and item dialogs.
void installitemdialogs();

// Flag word 4 of the game state (0 while there are fewer than 5 words) and a toggle of its bits
// (the vector grows to 5 words first).
int32_t switchword();
void toggleswitch(int32_t bits);
// The party's bag normalised and sorted in the order of flag word 3 (a negative order keeps
// the order).
void sortpartyitems(SPARTY &party);
