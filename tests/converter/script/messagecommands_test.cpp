// Message and choice commands: text presets and options, the select sub-commands, choice cells
// and windows, and inpnum.
#include <gtest/gtest.h>

#include "cmdcase.h"

namespace {

// Fields 1 to 19 of text as its presets give them, by mode.
BYTES textpreset(int mode, BYTES face = u8(0xFF))
{
    // Modes 1 and 2 share their anchor, width and height presets. Modes other than 1, 2 and 4 fall
    // into the last branch of each choice, so 0 and 7 give the same bytes.
    bool m12 = mode == 1 || mode == 2;
    // The order is xm, x, ym, y, w, mxh, mnh, cwait, lwait, swait, face, face_cans, inneralign,
    // bxmargin, lnmargin, dsp, keyok. Mode 4, for example, differs from mode 0 in three places:
    // mxh is 16 instead of 0, swait is -1 instead of 0 and lnmargin is 4 instead of 0xFF. Rows
    // that change one of these fields spell the whole list out in this order.
    return u8(1) + u16(0) + u8(m12 ? 1 : 3) + u16(0) + u16(m12 ? 56 : 0) + u16(m12 ? 6 : mode == 4 ? 16 : 0) +
           u16(m12 ? 6 : 0) + u16(mode == 1 ? 1 : 0) + s16(-1) + s16(mode == 4 ? -1 : 0) + face + u16(8) + u8(1) +
           u8(0xFF) + u8(mode == 4 ? 4 : 0xFF) + u8(mode == 1 ? 7 : 3) + u8(3);
}

// The fields between the presets and the message: the select text, the islc number and the window
// look. A row that sets one of them writes the three parts itself, and the message string still
// comes last.
const BYTES TEXTTAIL = str("") + u16(0) + winkeep();

// A choice cell as written: label, icon, help, then the values, the foot record and the event.
BYTES cellbytes(const std::string &label, int icon = -1, const std::string &help = "", int id = -1, int flags = 3,
                int colour = -1, int align = 0, int footcolour = -6, const BYTES &foot = u16(0),
                const BYTES &event = s16(-1) + s16(-1) + u16(0))
{
    // The condition of the en option is not part of this result, because it stands behind the
    // event: rows append u32(0) when there is none, or the expression block, in which case the
    // flags are 0xFF. The default flags 3 are slcable (1) plus light (2); dspdetail adds 4.
    return u16(1) + str(label.c_str()) + s16(icon) + str(help.c_str()) + u32(0) + s16(id) + u8(flags) + u8(0) + s32(colour) +
           s16(-1) + u8(align) + u8(0) + s32(footcolour) + foot + s16(-1) + str("") + u32(0) + event;
}

// Gives the window fields behind the title when just the cable or the arrow differs from the
// presets. A cable byte of 0 stands alone, while cid=3 gives 1 and a 16-bit 3, so the caller
// passes the cable as a ready run of bytes.
BYTES windowfields(const BYTES &cable, uint8_t arrow)
{
    // The position is written as expressions, not plain numbers, so an x or y that is not given is
    // the encoded expression -1.
    BYTES m = exblk("-1");
    // After x and y the order is bxmargin, lnmargin, swait, rows, cols, minrows, mincols, maxcolw,
    // mincolw, commaxc, comminw, cable, arrow, the udev and dnev blocks and the window look. The
    // last four size fields preset to -1, 2, 64 and 0; the first two of them are 16 bits wide, the
    // other two 32.
    return m + m + u8(0xFF) + u8(0xFF) + u16(0) + u16(0) + u16(0) + u16(0) + u16(0) + s16(-1) + u16(2) + u32(64) +
           u32(0) + cable + u8(arrow) + u32(0) + u32(0) + winkeep();
}

// The mode decides what the second field is: an option list for 1 and 2, the line wait for 3, and
// for 0, 7 or an empty mode already the message. An empty line wait in mode 3 gives -1, the same
// as the preset of the other modes.
std::vector<CMDCASE> textcases()
{
    // Window look for the WindowOptions row: six 32-bit colours, two bytes, then five 16-bit
    // fields, of which the first is the cursor, the fourth the frame and the last the pattern. The
    // pattern P1 is written first in boxcol but stored last. FF0000 becomes 0x0000FF, since the
    // colour bytes are swapped. The word def gives -5, which is 0xFB in a byte field; empty and
    // nochange give -2, which is 0xFE there.
    BYTES boxcol = s32(0x0000FF) + s32(-5) + s32(-2) + s32(-2) + s32(0) + s32(-5) + u8(3) + u8(0xFB) + s16(-5) +
                   s16(-2) + s16(-2) + s16(1) + s16(1);
    // The mode 1 preset with its width 56 replaced by 3. The message is left off because one row
    // ends in "x" and the other, whose bracket is missing, in an empty string.
    BYTES width3 = u16(20) + u8(1) + u16(0) + u8(1) + u16(0) + u16(3) + u16(6) + u16(6) + u16(1) + s16(-1) + u16(0) +
                   u8(0xFF) + u16(8) + u8(1) + u8(0xFF) + u8(0xFF) + u8(7) + u8(3) + TEXTTAIL;
    // Options are applied in the order written. In LaterOptionWins mxh becomes 9, mnh 2, then h=5
    // sets both to 5, and mxh=7 leaves 7 and 5; the unknown anchor z gives 0 without a report. A
    // face that is not found keeps kind 0 and gets key -1, so the fields behind it stay in place.
    // A short or overlong boxcol still yields a full-length window look, with -2 or 0xFE in the
    // colour and alpha fields that were not given.
    return {
        {"PlainMessage", "text(0, hello)", u16(20) + textpreset(0) + TEXTTAIL + str("hello"), {}},
        {"UnknownModeUsesOtherColumn", "text(7, hi)", u16(20) + textpreset(7) + TEXTTAIL + str("hi"), {}},
        {"ModeOneEmptyOptions", "text(1, , hi)", u16(20) + textpreset(1) + TEXTTAIL + str("hi"), {}},
        {"ModeTwo", "text(2, (), hi)", u16(20) + textpreset(2) + TEXTTAIL + str("hi"), {}},
        {"ModeThreeLineWait", "text(3, 5, hi)",
         u16(20) + u8(1) + u16(0) + u8(3) + u16(0) + u16(0) + u16(0) + u16(0) + u16(0) + u16(5) + u16(0) + u8(0xFF) +
             u16(8) + u8(1) + u8(0xFF) + u8(0xFF) + u8(3) + u8(3) + TEXTTAIL + str("hi"),
         {}},
        {"EmptyMode", "text(, hi)", u16(20) + textpreset(0) + TEXTTAIL + str("hi"), {}},
        {"ModeThreeEmptyLineWait", "text(3, , hi)",
         u16(20) + u8(1) + u16(0) + u8(3) + u16(0) + u16(0) + u16(0) + u16(0) + u16(0) + s16(-1) + u16(0) + u8(0xFF) +
             u16(8) + u8(1) + u8(0xFF) + u8(0xFF) + u8(3) + u8(3) + TEXTTAIL + str("hi"),
         {}},
        {"ModeFourPresets", "text(4, , hi)", u16(20) + textpreset(4) + TEXTTAIL + str("hi"), {}},
        {"MemberFaceWithActionAndWidth", "text(1, (face=*Bob:walk, w=30), hi)",
         u16(20) + u8(1) + u16(0) + u8(1) + u16(0) + u16(30) + u16(6) + u16(6) + u16(1) + s16(-1) + u16(0) + u8(1) +
             u16(1) + u16(1) + u16(8) + u8(1) + u8(0xFF) + u8(0xFF) + u8(7) + u8(3) + TEXTTAIL + str("hi"),
         {}},
        {"HeadFaceHasNoFaceKey", "text(2, (face=+head), x)",
         u16(20) + textpreset(2, u8(2) + s16(-1)) + TEXTTAIL + str("x"), {}},
        {"NowvalFaceHasNoKeys", "text(2, (face=+nowval:walk), x)", u16(20) + textpreset(2, u8(8)) + TEXTTAIL + str("x"),
         {}},
        {"PlainFaceHasOnlyFaceKey", "text(2, (face=Frown:walk), x)",
         u16(20) + textpreset(2, u8(0) + u16(1)) + TEXTTAIL + str("x"), {}},
        {"UnknownFace", "text(2, (face=Grin), x)", u16(20) + textpreset(2, u8(0) + s16(-1)) + TEXTTAIL + str("x"),
         {{"EVtextコマンド：キー「Grin」が見つかりません。"}}},
        {"PositionAndHeights", "text(2, (xm=l, x=-4, ym=b, y=9, h=4, cwait=, lwait=2, swait=3), x)",
         u16(20) + u8(0) + s16(-4) + u8(4) + u16(9) + u16(56) + u16(4) + u16(4) + s16(-1) + u16(2) + u16(3) +
             u8(0xFF) + u16(8) + u8(1) + u8(0xFF) + u8(0xFF) + u8(3) + u8(3) + TEXTTAIL + str("x"),
         {}},
        {"LaterOptionWins", "text(2, (mxh=9, mnh=2, h=5, mxh=7, ym=z), x)",
         u16(20) + u8(1) + u16(0) + u8(0) + u16(0) + u16(56) + u16(7) + u16(5) + u16(0) + s16(-1) + u16(0) + u8(0xFF) +
             u16(8) + u8(1) + u8(0xFF) + u8(0xFF) + u8(3) + u8(3) + TEXTTAIL + str("x"),
         {}},
        {"SmallOptions", "text(2, (face_cans=2, inneralign=0, bxmargin=5, lnmargin=6, dsp=1, keyok=0, islc=3), x)",
         u16(20) + u8(1) + u16(0) + u8(1) + u16(0) + u16(56) + u16(6) + u16(6) + u16(0) + s16(-1) + u16(0) + u8(0xFF) +
             u16(2) + u8(0) + u8(5) + u8(6) + u8(1) + u8(0) + str("") + u16(3) + winkeep() + str("x"),
         {}},
        {"FollowUpChoice", "text(2, (select=Yes or no), x)",
         u16(20) + textpreset(2) + str("Yes or no") + u16(0) + winkeep() + str("x"), {}},
        {"WindowOptions", "text(2, (frame=F1, cursor=*def, boxcol=(P1,FF0000,def,,nochange,000000,def,3,def)), x)",
         u16(20) + textpreset(2) + str("") + u16(0) + boxcol + str("x"), {}},
        // A frame and a cursor named by their keys: cursor 1 at offset 26, frame 0 at 32.
        {"WindowCursorAndFrameKeys", "text(2, (frame=F0, cursor=C1), x)",
         u16(20) + textpreset(2) + str("") + u16(0) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) +
             u8(0xFE) + u8(0xFE) + s16(1) + s16(-2) + s16(-2) + s16(0) + s16(-2) + str("x"),
         {}},
        {"BoxcolShort", "text(2, (boxcol=(P0,def)), x)",
         u16(20) + textpreset(2) + str("") + u16(0) + s32(-5) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) +
             u8(0xFE) + u8(0xFE) + s16(-2) + s16(-2) + s16(-2) + s16(-2) + s16(0) + str("x"),
         {{"EVtextコマンド：boxcol指定のデータが不足しています。"}}},
        // The grey alpha may close the list: it ends at the bracket, and only the tiling is missing.
        {"BoxcolAlphaLast", "text(2, (boxcol=(P0,,,,,,,4)), x)",
         u16(20) + textpreset(2) + str("") + u16(0) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) +
             u8(4) + u8(0xFE) + s16(-2) + s16(-2) + s16(-2) + s16(-2) + s16(0) + str("x"),
         {{"EVtextコマンド：boxcol指定のデータが不足しています。"}}},
        {"BoxcolLong", "text(2, (boxcol=(P0,,,,,,,,,9)), x)",
         u16(20) + textpreset(2) + str("") + u16(0) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) +
             u8(0xFE) + u8(0xFE) + s16(-2) + s16(-2) + s16(-2) + s16(-2) + s16(0) + str("x"),
         {{"EVtextコマンド：boxcol指定のデータが過剰です。不備が有る可能性が有ります。", "警告"}}},
        {"UnknownOptionIsSkipped", "text(1, (zz=1, w=3), x)", width3 + str("x"),
         {{"EVtextコマンド：キー「zz」は定義されていません。"}}},
        // The option list takes the statement's closing bracket; the message is then missing.
        {"OptionsWithoutClosingBracket", "text(1, (w=3, q)", width3 + str(""),
         {{"text(1, (w=3, q)：かっこの閉じ忘れがあります(1)", "警告"},
          {"EVtextコマンド：キー「q」は定義されていません。"},
          {"EVtextコマンドのデータが不足しています。"}}},
    };
}

// Both commands use the same sub-command bytes and differ in the number in front, 21 for select
// and 22 for select2. A leading +, / or * picks a cell, a condition or a window; otherwise the
// first word decides. An unknown first word gives 0xFF and nothing more, while an unknown operator
// of count gives 0xFF with its number still behind it.
std::vector<CMDCASE> selectcases()
{
    // An omitted footalign gives 0, but one with an empty value gives 2. The option idic fills
    // both icon and id. An event is a kind, a key and an argument count: @gate(5) in a cell gives
    // 1, 1, 1 and a 64-bit 5, whereas the window's @door(1) carries its argument as a nested
    // expression block. In adddtp a list is -1, a count and the keys, while *met or **prvsk is a
    // single number. The minus of -it adds 0x40, turning the empty-flag value 0x0C into 0x4C.
    return {
        {"ResetAll", "select(reset, all)", u16(21) + u8(0) + u8(3), {}},
        {"ResetList", "select2(reset, list)", u16(22) + u8(0) + u8(1), {}},
        {"ResetUnknownScope", "select(reset, some)", u16(21) + u8(0) + u8(0xFF),
         {{"EVselectコマンド：指定子「some」は定義されていません。"}}},
        {"Close", "select2(close)", u16(22) + u8(16), {}},
        {"Update", "select(update)", u16(21) + u8(15), {}},
        {"ConditionNone", "select(/)", u16(21) + u8(2) + u8(0), {}},
        {"ConditionExpression", "select(/nowres)", u16(21) + u8(2) + u8(1) + blk(u16(34)), {}},
        {"Count", "select(count, >=, 3)", u16(21) + u8(4) + u8(4) + u16(3), {}},
        {"CountUnknownOperator", "select(count, =>, 3)", u16(21) + u8(4) + u8(0xFF) + u16(3),
         {{"EVselectコマンド：演算モード「=>」は定義されていません。"}}},
        {"CellPlain", "select(+Yes)", u16(21) + u8(1) + cellbytes("Yes") + u32(0), {}},
        {"CellEnabledByExpression", "select(+ Yes(en=*1))", u16(21) + u8(1) + cellbytes("Yes", -1, "", -1, 0xFF) +
                                                                  blk(lit(1)),
         {}},
        {"CellEnableWords", "select(+No(en=light|dspdetail))", u16(21) + u8(1) + cellbytes("No", -1, "", -1, 6) + u32(0),
         {}},
        {"CellEnableZero", "select(+No(en=0))", u16(21) + u8(1) + cellbytes("No", -1, "", -1, 0) + u32(0), {}},
        {"CellOptions",
         "select(+Buy(ic=I1, id=it:Potion, col=t2, com=help, foot=99G, footcol=same, footalign=c, event=@gate(5)))",
         u16(21) + u8(1) +
             cellbytes("Buy", 1, "help", 1, 3, -2, 1, -6, u16(1) + str("99G"), u16(1) + u16(1) + u16(1) + u64(5)) +
             u32(0),
         {}},
        {"CellIconFromPicture", "select(+A(ic=pt, footalign=, col=FF0000))",
         u16(21) + u8(1) + cellbytes("A", -2, "", -1, 3, 0xFF, 2) + u32(0), {}},
        {"CellIdAndIcon", "select(+A(idic=I1, footalign=l))", u16(21) + u8(1) + cellbytes("A", 1, "", 1) + u32(0), {}},
        {"CellUnknownOptions", "select(+A(q=1, footalign=top))",
         u16(21) + u8(1) + cellbytes("A", -1, "", -1, 3, -1, 0xFF) + u32(0),
         {{"EVselectコマンド：指定子「q」は定義されていません。"},
          {"EVselectコマンド：footalign：指定子「top」は定義されていません。"}}},
        {"WindowWithCableId", "select(*Pick(cid=3))", u16(21) + u8(3) + str("Pick") + windowfields(u8(1) + u16(3), 0),
         {}},
        {"WindowArrowTestWithoutCable", "select(*Pick(arrowtest=3))",
         u16(21) + u8(3) + str("Pick") + windowfields(u8(0), 1), {}},
        {"WindowOptions",
         "select(*Menu(x=10, y=2*3, bxmargin=1, lnmargin=2, swait=, rows=3, cols=2, minrows=1, mincols=1, "
         "maxcolw=def, mincolw=4, commaxc=def, comminw=def, cable=2, udev=Open, dnev=@door(1), frame=F0, q=1))",
         u16(21) + u8(3) + str("Menu") + blk(lit(10)) + exblk("2*3") + u8(1) + u8(2) + s16(-1) + u16(3) +
             u16(2) + u16(1) + u16(1) + u16(32) + u16(4) + u32(64) + u32(64) + u8(2) + s16(-1) + u8(0) +
             blk(u16(0) + u16(0) + u16(0) + u32(0)) + blk(u16(1) + u16(0) + u16(1) + blk(blk(lit(1)))) +
             s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + u8(0xFE) + u8(0xFE) + s16(-2) + s16(-2) +
             s16(-2) + s16(0) + s16(-2),
         {{"EVselectコマンド：指定子「q」は定義されていません。"}}},
        {"SetEnable", "select(setenable, 2, slcable|dspdetail)", u16(21) + u8(5) + u16(2) + u8(5), {}},
        {"SetEnableNowres", "select(setenable, it:Potion, nowres)", u16(21) + u8(5) + u16(1) + u8(0xFF), {}},
        {"SetName", "select(setname, 1, =, *Bob)", u16(21) + u8(6) + u16(1) + u8(20) + s16(-14) + str("Bob"), {}},
        {"SetComment", "select(setcomment, 1, print)", u16(21) + u8(7) + u16(1) + u8(0xFF), {}},
        {"SetFoot", "select(setfoot, 0, =, s2)", u16(21) + u8(8) + u16(0) + u8(20) + u16(2), {}},
        {"SetId", "select(setid, 1, it:Herb)", u16(21) + u8(9) + u16(1) + u16(0), {}},
        {"SetEvent", "select(setevent, 0, Shop(1,2))",
         u16(21) + u8(10) + u16(0) + u16(0) + u16(2) + u16(2) + u64(1) + u64(2), {}},
        {"SetColour", "select(setcol, 0, 00FF00)", u16(21) + u8(11) + u16(0) + u32(0xFF00), {}},
        {"SetFootColour", "select(setfootcol, 0, tu)", u16(21) + u8(12) + u16(0) + s32(-4), {}},
        {"AddDataTypeList", "select(adddtp, it, (Herb,Potion), slcable)",
         u16(21) + u8(13) + u16(7) + s16(-1) + u16(2) + u16(0) + u16(1) + u8(4), {}},
        {"AddDataTypeZero", "select(adddtp, dtp, (mem,ene), slcable)",
         u16(21) + u8(13) + u16(0) + s16(-1) + u16(2) + u16(3) + u16(5) + u8(4), {}},
        {"AddDataTypeSet", "select(adddtp, -it, *met, )", u16(21) + u8(13) + u16(7) + u16(1) + u8(0x4C), {}},
        // The type read alone: the statement's closing bracket ends it too, and the missing fields
        // are said after the statement.
        {"AddDataTypeOnly", "select(adddtp, it)", u16(21) + u8(13) + u16(7) + s16(-1) + u16(0) + u8(0x0C),
         {{"EVselectコマンドのデータが不足しています。"}}},
        {"AddDataTypePreviousSkills", "select(adddtp, sk, **prvsk, 0)",
         u16(21) + u8(13) + u16(8) + s16(-11) + u8(0), {}},
        {"AddEnemiesOfGroup", "select(addenegrenemy, 2)", u16(21) + u8(14) + blk(lit(2)), {}},
        {"Title", "select2(title, =, *Choose)", u16(22) + u8(17) + u8(20) + s16(-14) + str("Choose"), {}},
        {"UnknownSubCommand", "select(bogus)", u16(21) + u8(0xFF),
         {{"EVselectコマンド：モード「bogus」は定義されていません。"}}},
    };
}

// The digit count is one byte. An empty field gives 2 without a report; 0 and -1 are reported but
// still written, -1 as 0xFF, and the rest of the record follows as usual.
std::vector<CMDCASE> inpnumcases()
{
    // In order: x, y, rate, min, max, init, mode, cable and dt. The four numbers from rate to init
    // are 64 bits wide, and a max that is not given has every bit set.
    BYTES defaults = s16(-1) + s16(-1) + u64(0) + u64(0) + u64(uint64_t(-1)) + u64(0) + u8(0) + u8(1) + s16(-1);
    // The max of 99999999999 does not fit in 32 bits, so the Options row also checks the width of
    // the field. Unknown words act differently: mode=steal writes 0xFF, dt=bank leaves the preset
    // -1, and zz changes nothing.
    return {
        {"Defaults", "inpnum(How many?, 3)", u16(23) + str("How many?") + u8(3) + defaults, {}},
        {"EmptyOptionField", "inpnum(Q, , )", u16(23) + str("Q") + u8(2) + defaults, {}},
        {"ZeroDigits", "inpnum(Q, 0)", u16(23) + str("Q") + u8(0) + defaults,
         {{"EVinpnumコマンド：桁数に非正の値は指定できません。"}}},
        {"OneDigit", "inpnum(Q, 1)", u16(23) + str("Q") + u8(1) + defaults, {}},
        {"NegativeDigits", "inpnum(Q, -1)", u16(23) + str("Q") + u8(0xFF) + defaults,
         {{"EVinpnumコマンド：桁数に非正の値は指定できません。"}}},
        {"Options",
         "inpnum(Q, 4, (x=5, y=6, rate=10, min=*it:Potion, max=99999999999, init=*nowval, mode=sell, cable=0, "
         "dt=gdbank))",
         u16(23) + str("Q") + u8(4) + u16(5) + u16(6) + u64(10) + u64(1) + u64(99999999999ull) + u64(uint64_t(-7)) +
             u8(2) + u8(0) + s16(-2),
         {}},
        {"InitialSelected", "inpnum(Q, 4, (init=*selected, min=-3))",
         u16(23) + str("Q") + u8(4) + s16(-1) + s16(-1) + u64(0) + u64(uint64_t(-3)) + u64(uint64_t(-1)) +
             u64(uint64_t(-3)) + u8(0) + u8(1) + s16(-1),
         {}},
        {"UnknownWords", "inpnum(Q, 4, (mode=steal, dt=bank, zz=1))",
         u16(23) + str("Q") + u8(4) + s16(-1) + s16(-1) + u64(0) + u64(0) + u64(uint64_t(-1)) + u64(0) + u8(0xFF) +
             u8(1) + s16(-1),
         {{"EVinpnumコマンド：キー「steal」は定義されていません。"},
          {"EVinpnumコマンド：キー「bank」は定義されていません。"},
          {"EVinpnumコマンド：キー「zz」は定義されていません。"}}},
    };
}

// Every row of the word tables of the message and choice commands.
std::vector<CMDCASE> wordtablecases()
{
    // Collects the cases made from the word tables below together with a few whole rows. In a
    // pattern the @ marks the place of the word, and the bytes beside the word are the complete
    // expected record.
    std::vector<CMDCASE> all;
    auto add = [&all](const char *prefix, const char *pattern, const std::vector<WORDROW> &rows) {
        for (CMDCASE &c : wordcases(prefix, pattern, rows))
            all.push_back(c);
    };
    // Face kinds: a face key only for kinds 0 and 1, an action key only for kinds 1 to 7.
    auto face = [](const BYTES &f) { return u16(20) + textpreset(2, f) + TEXTTAIL + str("x"); };
    // Mode 2 is used because it reads an option list. The empty word gives 0xFF, the same as no
    // face option. The action walk is also written for kinds 8 and 9, to show that it adds no
    // bytes there. For *Carol:walk the kind 1 is followed by member key 2 and action key 1.
    add("FaceKind", "text(2, (face=@), x)",
        {{"", face(u8(0xFF))}, {"Smile", face(u8(0) + u16(0))}, {"*Carol:walk", face(u8(1) + u16(2) + u16(1))},
         {"+head:walk", face(u8(2) + u16(1))}, {"+select:walk", face(u8(3) + u16(1))},
         {"+evfch:walk", face(u8(4) + u16(1))}, {"+slcfch:walk", face(u8(5) + u16(1))},
         {"+evbch:walk", face(u8(6) + u16(1))}, {"+slcbch:walk", face(u8(7) + u16(1))},
         {"+nowval:walk", face(u8(8))}, {"+slcenemy:walk", face(u8(9))}});
    // The vertical anchor: a 1, t 2, c 3, b 4, any other word 0.
    auto ym = [](uint8_t v) {
        // Starts from the mode 2 preset, so the anchor is the one byte that differs between these
        // rows.
        BYTES b = textpreset(2);
        // Index 3 is the anchor: xm takes byte 0 and the 16-bit x takes bytes 1 and 2. A change to
        // the fields before it in textpreset must move this index as well.
        b[3] = v;
        return u16(20) + b + TEXTTAIL + str("x");
    };
    add("VerticalAnchor", "text(2, (ym=@), x)",
        {{"a", ym(1)}, {"t", ym(2)}, {"c", ym(3)}, {"b", ym(4)}, {"m", ym(0)}});
    // The same fields as the defaults in inpnumcases with 4 digits, with the mode byte left open.
    // An omitted mode is 0, so the four words start at 1.
    auto mode = [](uint8_t v) {
        return u16(23) + str("Q") + u8(4) + s16(-1) + s16(-1) + u64(0) + u64(0) + u64(uint64_t(-1)) + u64(0) + u8(v) +
               u8(1) + s16(-1);
    };
    add("InputMode", "inpnum(Q, 4, (mode=@))", {{"buy", mode(1)}, {"sell", mode(2)}, {"bkget", mode(3)}, {"bkput", mode(4)}});
    // The scopes combine as bits: list is 1, pos is 2, and all is 3, both together.
    add("ResetScope", "select(reset, @)",
        {{"all", u16(21) + u8(0) + u8(3)}, {"pos", u16(21) + u8(0) + u8(2)}, {"list", u16(21) + u8(0) + u8(1)}});
    // Cells from a data type: flag words, bits 0 to 5; empty gives 0x0C.
    auto dtp = [](uint8_t v) { return u16(21) + u8(13) + u16(7) + s16(-1) + u16(1) + u16(0) + u8(v); };
    // The empty word stands for slcable (4) plus dspall (8), which is 0x0C, while a written 0
    // clears the flags. Here slcable is 4, not the 1 it has in the cell flags of en and setenable,
    // so the two sets of words cannot share a table.
    add("DataTypeFlag", "select(adddtp, it, (Herb), @)",
        {{"t2col", dtp(1)}, {"t3col", dtp(2)}, {"slcable", dtp(4)}, {"dspall", dtp(8)}, {"dspunk", dtp(16)},
         {"nosound", dtp(32)}, {"", dtp(0x0C)}, {"0", dtp(0)}});
    add("FootAlign", "select(+A(footalign=@))",
        {{"l", u16(21) + u8(1) + cellbytes("A", -1, "", -1, 3, -1, 0) + u32(0)},
         {"c", u16(21) + u8(1) + cellbytes("A", -1, "", -1, 3, -1, 1) + u32(0)},
         {"r", u16(21) + u8(1) + cellbytes("A", -1, "", -1, 3, -1, 2) + u32(0)}});
    // An option given with an empty value takes the option's own default, not the preset.
    all.push_back({"TextEmptyOptionValues",
                   "text(2, (x=, y=, w=, mxh=, mnh=, cwait=, lwait=, swait=, face_cans=, inneralign=, bxmargin=, "
                   "lnmargin=, dsp=, keyok=, islc=), x)",
                   u16(20) + u8(1) + u16(0) + u8(1) + u16(0) + u16(0) + u16(0) + u16(0) + s16(-1) + s16(-1) + s16(-1) +
                       u8(0xFF) + u16(0) + u8(0) + u8(0) + u8(0) + u8(0) + u8(0) + str("") + u16(0) + winkeep() +
                       str("x"),
                   {}});
    // The two rows below set neither x nor y, so both keep this preset even where the other
    // options are emptied.
    BYTES m = exblk("-1");
    // The emptied values differ from the presets in windowfields: the margins go from 0xFF to 0,
    // swait from 0 to -1, maxcolw from -1 to 0, mincolw from 2 to 0 and commaxc from 64 to 0.
    all.push_back({"WindowEmptyOptionValues",
                   "select(*T(bxmargin=, lnmargin=, swait=, rows=, cols=, minrows=, mincols=, maxcolw=, mincolw=, "
                   "commaxc=, comminw=, cable=))",
                   u16(21) + u8(3) + str("T") + m + m + u8(0) + u8(0) + s16(-1) + u16(0) + u16(0) + u16(0) + u16(0) +
                       u16(0) + u16(0) + u32(0) + u32(0) + u8(0) + u8(0) + u32(0) + u32(0) + winkeep(),
                   {}});
    // The word def is a third case beside omitted and empty. It gives 32 for maxcolw and mincolw,
    // whose presets are -1 and 2, and 64 for commaxc and comminw, whose presets are 64 and 0.
    all.push_back({"WindowDefWords", "select(*T(maxcolw=def, mincolw=def, commaxc=def, comminw=def))",
                   u16(21) + u8(3) + str("T") + m + m + u8(0xFF) + u8(0xFF) + u16(0) + u16(0) + u16(0) + u16(0) +
                       u16(0) + u16(32) + u16(32) + u32(64) + u32(64) + u8(0) + u8(0) + u32(0) + u32(0) + winkeep(),
                   {}});
    // Here x and y become 0 instead of -1, max becomes 0 instead of having every bit set, and
    // cable becomes 0 instead of 1. The options mode and dt are not in the list and keep 0 and -1.
    all.push_back({"InputEmptyOptionValues", "inpnum(Q, 4, (x=, y=, rate=, min=, max=, init=, cable=))",
                   u16(23) + str("Q") + u8(4) + u16(0) + u16(0) + u64(0) + u64(0) + u64(0) + u64(0) + u8(0) + u8(0) +
                       s16(-1),
                   {}});
    return all;
}

// Adds nothing to its base; it gives this file a suite name of its own, to which the four
// instantiations below attach.
class MSGTEST : public SHOWTEST {};

TEST_P(MSGTEST, BytesAndReports)
{
    check(GetParam());
}

// Googletest calls the table functions while it registers the tests, before a fixture is set up,
// so the tables must not depend on fixture state. The names that casename returns have to be
// unique within an instantiation and use just letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Text, MSGTEST, ::testing::ValuesIn(textcases()), casename);
INSTANTIATE_TEST_SUITE_P(Select, MSGTEST, ::testing::ValuesIn(selectcases()), casename);
INSTANTIATE_TEST_SUITE_P(Inpnum, MSGTEST, ::testing::ValuesIn(inpnumcases()), casename);
INSTANTIATE_TEST_SUITE_P(Words, MSGTEST, ::testing::ValuesIn(wordtablecases()), casename);

} // namespace
