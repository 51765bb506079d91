// Picture and event-flow commands, and the flag, variable and timer commands.
#include <gtest/gtest.h>

#include "cmdcase.h"

namespace {

// Expected values of a screen picture as they stand in the compiled bytes, not as the script
// writes them. The defaults are what "image(0, set, )" must produce, so a case sets only what its
// script changes. x and y hold the script's number times 16: 10 becomes 160.
struct PICTURE {
    int first = 0, second = 0, x = 0, y = 0, alpha = 255, zoomx = 1000, zoomy = 1000, angle = 0;
    // -1 means no category and no picture. The category can stay -1 while a picture is set, as for
    // "it:Potion", which expects index 1.
    int category = -1, picture = -1, time = 8;
};

// The 88 bytes of a screen picture, composed field by field.
BYTES picturebytes(const PICTURE &p)
{
    // Starts from zeros, so the bytes that no put call covers are also compared and must be 0 in
    // the compiled picture.
    BYTES b(88, 0);
    // Overwrites bytes in place and does not grow the buffer or check the range: offset plus
    // length must stay within 88. The last write covers bytes 80 and 81.
    auto put = [&b](size_t at, const BYTES &v) { std::copy(v.begin(), v.end(), b.begin() + long(at)); };
    put(0, s16(p.first));
    put(2, s16(p.second));
    put(4, s32(p.x));
    put(8, s32(p.y));
    put(16, s16(p.alpha));
    put(20, s16(p.zoomx));
    put(22, s16(p.zoomy));
    put(28, s16(p.angle));
    put(34, s16(p.category));
    put(40, s16(p.picture));
    put(42, s16(-2));
    put(60, s16(-1));
    // The bit pattern of the double 1.0, written as an integer so that the expected bytes do not
    // pass through a floating-point conversion.
    put(72, u64(0x3FF0000000000000ull)); // 1.0
    put(80, s16(p.time));
    return b;
}

// One byte for the kind of flag, then its 16-bit index; "*64:f1" has 1 in the first byte instead.
// The switches sw2, big and zero lie in this flag too, which is why the evflagsw rows start with
// the same reference.
const BYTES GOLD = u8(0) + u16(3); // the flag reference of "gold"

// Rows for image (24), gameover (9), subevent (10) and resevent (11). The layer is one byte, so -3
// is expected as 0xFD, and "reset" as 0xFF with no sub-command after it. Without a picture, set
// reads no numbers, and a 5 after it is reported as surplus. Event arguments are a count and one
// block of expression blocks, which stays as a zero length when there are none; subevent without a
// target ends in -1, 0, 0.
std::vector<CMDCASE> flowcases()
{
    // Result of a script that gives all nine numbers. The first two are 0 there, equal to their
    // defaults, so they are not set here.
    PICTURE full;
    full.x = 160;
    full.y = 320;
    full.alpha = 128;
    full.zoomx = 500;
    full.zoomy = 600;
    full.angle = 90;
    full.category = 2;
    full.picture = 1;
    full.time = 4;
    // Result of a script that stops after four numbers: 3 and 4 become 48 and 64, while alpha,
    // zoom, angle and time keep their defaults. The missing numbers are reported but do not
    // prevent the picture from being written.
    PICTURE icon;
    icon.first = 1;
    icon.second = 2;
    icon.x = 48;
    icon.y = 64;
    icon.category = 7;
    icon.picture = 0;
    return {
        {"ImageReset", "image(reset)", u16(24) + u8(0xFF), {}},
        {"ImageNegativeLayer", "image(-3)", u16(24) + u8(0xFD), {}},
        {"ImageFade", "image(2, fade, 30)", u16(24) + u8(2) + u8(3) + u16(30), {}},
        {"ImageSetWithoutPicture", "image(0, set, )", u16(24) + u8(0) + u8(0) + picturebytes(PICTURE()), {}},
        {"ImageSetWithoutPictureReadsNoNumbers", "image(0, set, , 5)",
         u16(24) + u8(0) + u8(0) + picturebytes(PICTURE()), {{"EVimageコマンドのデータが過剰です。"}}},
        {"ImageSetAllNumbers", "image(1, set, pict:P1, 0, 0, 10, 20, 128, 500, 600, 90, 4)",
         u16(24) + u8(1) + u8(0) + picturebytes(full), {}},
        {"ImageSetFewNumbers", "image(1, set, icon:I0, 1, 2, 3, 4)", u16(24) + u8(1) + u8(0) + picturebytes(icon),
         {{"EVimageコマンドのデータが不足しています。"}}},
        {"ImageMotion", "image(1, scl, 1, -2, 3, 4, 5, 6)",
         u16(24) + u8(1) + u8(1) + u16(1) + s16(-2) + u8(3) + u8(4) + u8(5) + u16(6), {}},
        {"ImagePosition", "image(1, pos, 10, -20)", u16(24) + u8(1) + u8(2) + u32(10) + s32(-20), {}},
        {"ImageZoom", "image(1, zoom, 500, )", u16(24) + u8(1) + u8(4) + u16(500) + u16(1000), {}},
        {"ImageAnimationSpeed", "image(1, anis, )", u16(24) + u8(1) + u8(6) + u16(8), {}},
        {"ImageAnimationFrame", "image(1, anii, 3)", u16(24) + u8(1) + u8(7) + u16(3), {}},
        {"ImageUnknownSubCommand", "image(1, warp, 3)", u16(24) + u8(1) + u8(0xFF),
         {{"EVimageコマンド：サブコマンド「warp」は定義されていません。"}, {"EVimageコマンドのデータが過剰です。"}}},
        {"Gameover", "gameover", u16(9), {}},
        {"SubeventForTarget", "subevent(Open)", u16(10) + u16(0) + u16(0) + u16(0) + u32(0) + s16(-1) + u8(0) + u8(0),
         {}},
        {"ReseventForCharacter", "resevent(@door(1, 2), hero:ride:2)",
         u16(11) + u16(1) + u16(0) + u16(2) + blk(blk(lit(1)) + blk(lit(2))) + u16(0) + u8(1) + u8(2), {}},
    };
}

// Rows for flags (12), texts (13), id sets (14), party conditions (15), random numbers (26) and
// timers (27). evflagsw has no number of its own: it compiles to the flag command with a bit mask
// as operand. Comparisons fold into two tests, so "== 1" and "!= 0" give 7 like "&", and "== 0"
// and "!= 1" give 9 like "!&". "=" sets the bit (32) or clears it (33) by the low eight bits of
// the value, so 256 clears it.
std::vector<CMDCASE> varcases()
{
    // The mask of sw2, bit 31 of its flag: 2 to the power of 31 is 2147483648. It is beyond a
    // signed 32-bit number, which makes it the edge case among the bits 0 to 31. A bit number
    // outside that range is reported and the mask 1 is written, as the "big" row expects.
    const BYTES top = exblk("2147483648");
    // 0xFF stands for several things: no operator in evflag, an unknown operator, and print in
    // evtext. Only the reports tell them apart. In evtext a value of 0 or more is a variable, -4
    // is reset and -14 announces a literal string. Unknown input options such as "other" are
    // passed over without a report. evcombi with an empty type writes -1 and then expression
    // blocks in place of ids. Timer events store their arguments as plain 64-bit numbers, unlike
    // subevent and resevent.
    return {
        {"FlagReferenceAlone", "evflag(gold)", u16(12) + GOLD + u8(0xFF), {}},
        {"FlagSet", "evflag(gold, =, 3)", u16(12) + GOLD + u8(20) + blk(lit(3)), {}},
        {"FlagCompareExpression", "evflag(*64:f1, <, evf(f0))", u16(12) + u8(1) + u16(1) + u8(3) + blk(u16(25) + u8(0) + u16(0)),
         {}},
        {"FlagUnknownOperator", "evflag(gold, ?, 3)", u16(12) + GOLD + u8(0xFF),
         {{"EVevflagコマンド：演算モード「?」は定義されていません。"}, {"EVevflagコマンドのデータが過剰です。"}}},
        {"SwitchEqualsZero", "evflagsw(sw2, ==, 0)", u16(12) + GOLD + u8(9) + top, {}},
        {"SwitchEqualsOne", "evflagsw(sw2, ==, 1)", u16(12) + GOLD + u8(7) + top, {}},
        {"SwitchDiffersOne", "evflagsw(sw2, !=, 1)", u16(12) + GOLD + u8(9) + top, {}},
        {"SwitchDiffersZero", "evflagsw(sw2, !=, 0)", u16(12) + GOLD + u8(7) + top, {}},
        {"SwitchSetOnlyLowBitsCount", "evflagsw(sw2, =, 256)", u16(12) + GOLD + u8(33) + top, {}},
        {"SwitchSetOne", "evflagsw(sw2, =, 1)", u16(12) + GOLD + u8(32) + top, {}},
        {"SwitchToggleReadsNoValue", "evflagsw(sw2, ^=)", u16(12) + GOLD + u8(35) + top, {}},
        {"SwitchOtherOperator", "evflagsw(sw2, +=)", u16(12) + GOLD + u8(21) + top,
         {{"EVevflagswコマンド：演算モード「+=」は定義されていません。"}}},
        // No mask block after an unknown operator: the instruction reads as evflag.
        {"SwitchUnknownOperator", "evflagsw(sw2, bogus)", u16(12) + GOLD + u8(0xFF),
         {{"EVevflagswコマンド：演算モード「bogus」は定義されていません。"}}},
        {"SwitchBitTooLarge", "evflagsw(big, &)", u16(12) + GOLD + u8(7) + blk(lit(1)),
         {{"EVevflagswコマンド：t_info/evflagsw.txt：スイッチ「big」：ビット番号には0～31を外れる値は指定できません。"}}},
        {"SwitchBitZero", "evflagsw(zero, !&)", u16(12) + GOLD + u8(9) + blk(lit(1)), {}},
        {"TextPrint", "evtext(*def, print)", u16(13) + u16(0) + u8(0xFF), {}},
        {"TextInputDefaults", "evtext(s1, input, ())",
         u16(13) + u16(1) + u8(0xFE) + str("") + str("") + u16(0) + u8(0) + u16(24) + u8(1), {}},
        {"TextInputWithoutOptions", "evtext(s1, input)",
         u16(13) + u16(1) + u8(0xFE) + str("") + str("") + u16(0) + u8(0) + u16(24) + u8(1),
         {{"EVevtextコマンドのデータが不足しています。"}}},
        {"TextInputOptions",
         "evtext(, input, (title=Name?, dfstr=Bob, pageset=(1,2), initpage=1, maxlen=-5, cable=0, other=1))",
         u16(13) + u16(0) + u8(0xFE) + str("Name?") + str("Bob") + u16(2) + u16(1) + u16(2) + u8(1) + u16(24) + u8(0),
         {}},
        {"TextInputLength", "evtext(s0, input, (maxlen=8))",
         u16(13) + u16(0) + u8(0xFE) + str("") + str("") + u16(0) + u8(0) + u16(8) + u8(1), {}},
        {"TextSetLiteral", "evtext(s1, =, *abc)", u16(13) + u16(1) + u8(20) + s16(-14) + str("abc"), {}},
        {"TextReset", "evtext(s1, =, reset)", u16(13) + u16(1) + u8(20) + s16(-4), {}},
        {"TextEmptyValue", "evtext(s1, =, )", u16(13) + u16(1) + u8(20) + u16(0), {}},
        {"TextFromVariable", "evtext(s2, +=, s1)", u16(13) + u16(2) + u8(21) + u16(1), {}},
        {"TextUnknownOperator", "evtext(s1, bogus)", u16(13) + u16(1) + u8(0xFF),
         {{"EVevtextコマンド：演算モード「bogus」は定義されていません。"}}},
        {"TextUnknownVariable", "evtext(zz, print)", u16(13) + s16(-1) + u8(0xFF),
         {{"EVevtextコマンド：キー「zz」が見つかりません。"}}},
        {"IdSetClear", "evcombi(met, *clear)", u16(14) + u16(1) + u8(0xFE), {}},
        {"IdSetFromList", "evcombi(seen, =, it, (Herb,Potion))",
         u16(14) + u16(0) + u8(20) + u16(7) + u16(2) + u16(0) + u16(1), {}},
        {"IdSetOfDataTypeZero", "evcombi(seen, =, dtp, (mem,ene))",
         u16(14) + u16(0) + u8(20) + u16(0) + u16(2) + u16(3) + u16(5), {}},
        {"IdSetUnknownOperatorStillReadsValues", "evcombi(seen, bogus, it, (Potion))",
         u16(14) + u16(0) + u8(0xFF) + u16(7) + u16(1) + u16(1),
         {{"EVevcombiコマンド：演算モード「bogus」は定義されていません。"}}},
        {"IdSetFromExpressions", "evcombi(seen, |=, , (1, evf(gold)))",
         u16(14) + u16(0) + u8(32) + s16(-1) + u16(2) + blk(blk(lit(1)) + blk(u16(25) + GOLD)), {}},
        {"IdSetNoExpressions", "evcombi(seen, =, , ())", u16(14) + u16(0) + u8(20) + s16(-1) + u16(0) + u32(0), {}},
        {"PartyConditions", "glcond(|=, (Poison,Stun))", u16(15) + u8(32) + u16(2) + u16(0) + u16(2), {}},
        {"PartyConditionGroup", "glcond(&=~, bad)", u16(15) + u8(33) + u16(2) + u16(0) + u16(1), {}},
        {"Random", "rand(1, 6)", u16(26) + blk(lit(1)) + blk(lit(6)), {}},
        {"TimerStart", "timer(T1, Open(7), 1, 3)",
         u16(27) + u8(0) + u16(1) + u8(1) + u8(0) + u32(300) + u16(0) + u16(0) + u16(1) + u64(7), {}},
        {"TimerStartMapEventWithArguments", "timer(T0, @gate(1,2), 0, 2)",
         u16(27) + u8(0) + u16(0) + u8(0) + u8(0) + u32(200) + u16(1) + u16(1) + u16(2) + u64(1) + u64(2), {}},
        {"TimerStop", "timer(T1, *stop, ==, 1)", u16(27) + u8(1) + u16(1) + u8(0) + u8(1), {}},
        {"TimerCountWithoutOperator", "timer(T0, *count, 0, )", u16(27) + u8(2) + u16(0) + u8(0) + u8(0xFF), {}},
        {"TimerCountCompare", "timer(T0, *count, 2, >=, 5)", u16(27) + u8(2) + u16(0) + u8(2) + u8(4) + u32(5), {}},
        {"TimerExists", "timer(T1, *exis)", u16(27) + u8(3) + u16(1), {}},
        {"TimerReset", "timer(T1, *reset)", u16(27) + u8(4) + u16(1), {}},
        {"TimerUnknown", "timer(Tx, *exis)", u16(27) + u8(3) + s16(-1),
         {{"EVtimerコマンド：キー「Tx」が見つかりません。"}}},
    };
}

// Every row of the picture-type mapping of image, the bit operators of evflagsw and the bound of
// the input length.
std::vector<CMDCASE> wordtablecases()
{
    // These rows form an instantiation of their own, so their names must be unique within this
    // list but may repeat those of the other two.
    std::vector<CMDCASE> all;
    auto add = [&all](const char *prefix, const char *pattern, const std::vector<WORDROW> &rows) {
        for (CMDCASE &c : wordcases(prefix, pattern, rows))
            all.push_back(c);
    };
    // Expected bytes of "image(0, set, ...)" for a given picture type. The other fields keep the
    // defaults of PICTURE, so it fits only scripts whose numbers equal them.
    auto picture = [](int category, int index) {
        PICTURE p;
        p.category = category;
        p.picture = index;
        return u16(24) + u8(0) + u8(0) + picturebytes(p);
    };
    {
        PICTURE p;
        p.category = 2;
        p.picture = 1;
        // Fields that are present but empty give the defaults without a report, unlike the
        // ImageSetFewNumbers row, where the fields are absent.
        all.push_back({"ImageSetEmptyNumbers", "image(1, set, pict:P1, , , , , , , , , )",
                       u16(24) + u8(1) + u8(0) + picturebytes(p), {}});
    }
    // Empty timer settings and input options take their defaults.
    all.push_back({"TimerStartEmptyFields", "timer(T1, Open, , )",
                   u16(27) + u8(0) + u16(1) + u8(0) + u8(0) + u32(0) + u16(0) + u16(0) + u16(0), {}});
    // Timer times in seconds beyond the 32-bit range of 10 ms steps stop at either end; empty
    // values of stop and count are 0.
    auto start = [](uint32_t time) {
        return u16(27) + u8(0) + u16(1) + u8(0) + u8(0) + u32(time) + u16(0) + u16(0) + u16(0);
    };
    // Seconds are multiplied by 100: 21474836 gives 2147483600, the last whole second below the
    // limit of 2147483647.
    all.push_back({"TimerTimeInRange", "timer(T1, Open, 0, 21474836)", start(2147483600u), {}});
    // One second more would be 2147483700, which no longer fits, so the time stops at 0x7FFFFFFF
    // instead of wrapping to a negative one.
    all.push_back({"TimerTimeJustOverRange", "timer(T1, Open, 0, 21474837)", start(0x7FFFFFFF), {}});
    all.push_back({"TimerTimeNegativeInRange", "timer(T1, Open, 0, -21474836)", start(uint32_t(-2147483600)), {}});
    // -2147483700 lies below the smallest 32-bit number, -2147483648, whose bits are 0x80000000.
    all.push_back({"TimerTimeJustBelowRange", "timer(T1, Open, 0, -21474837)", start(0x80000000u), {}});
    all.push_back({"TimerStopEmptyValue", "timer(T1, *stop, ==, )", u16(27) + u8(1) + u16(1) + u8(0) + u8(0), {}});
    all.push_back({"TimerCountEmptyValues", "timer(T0, *count, , >=, )",
                   u16(27) + u8(2) + u16(0) + u8(0) + u8(4) + u32(0), {}});
    // An option with nothing after "=" counts like one left out: page 0, length 24 and cable 1.
    all.push_back({"TextInputEmptyOptionValues", "evtext(s0, input, (initpage=, maxlen=, cable=))",
                   u16(13) + u16(0) + u8(0xFE) + str("") + str("") + u16(0) + u8(0) + u16(24) + u8(1), {}});
    // Empty numbers of the picture sub-commands and an empty layer take their defaults.
    const std::vector<CMDCASE> empty = {
        {"ImageEmptyLayer", "image(, fade, 5)", u16(24) + u8(0) + u8(3) + u16(5), {}},
        {"ImageMotionEmpty", "image(1, scl, , , , , , )",
         u16(24) + u8(1) + u8(1) + u16(0) + u16(0) + u8(0) + u8(0) + u8(0) + u16(0), {}},
        {"ImagePositionEmpty", "image(1, pos, , )", u16(24) + u8(1) + u8(2) + u32(0) + u32(0), {}},
        {"ImageFadeEmpty", "image(1, fade, )", u16(24) + u8(1) + u8(3) + u16(0), {}},
        {"ImageZoomEmpty", "image(1, zoom, , )", u16(24) + u8(1) + u8(4) + u16(1000) + u16(1000), {}},
        {"ImageAnimationFrameEmpty", "image(1, anii, )", u16(24) + u8(1) + u8(7) + u16(8), {}},
    };
    // The defaults differ by sub-command: zoom falls back to 1000 for each axis and anii to 8,
    // while motion, position and fade fall back to 0.
    all.insert(all.end(), empty.begin(), empty.end());
    // The script spells out the default of each number, so only category and index vary from row
    // to row. "*none" keeps the category and sets the index to -1; "it" and "dtp" have no category
    // and leave it at -1.
    add("PictureCategory", "image(0, set, @, 0, 0, 0, 0, 255, 1000, 1000, 0, 8)",
        {{"icon:I1", picture(7, 1)}, {"face:Frown", picture(6, 1)}, {"fcp:*none", picture(3, -1)},
         {"bcp:*none", picture(4, -1)}, {"efp:*none", picture(5, -1)}, {"cur:C1", picture(0, 1)},
         {"frame:F1", picture(1, 1)}, {"pict:P1", picture(2, 1)}, {"it:Potion", picture(-1, 1)},
         {"dtp:mem", picture(-1, 3)}});
    const BYTES top = exblk("2147483648");
    // The operators are given without a value because the mask comes from the switch itself, so
    // none of these rows expects a report for missing data.
    add("SwitchBitOperator", "evflagsw(sw2, @)",
        {{"&", u16(12) + GOLD + u8(7) + top}, {"!&", u16(12) + GOLD + u8(9) + top},
         {"^", u16(12) + GOLD + u8(11) + top}, {"|=", u16(12) + GOLD + u8(32) + top},
         {"&=~", u16(12) + GOLD + u8(33) + top}, {"^=", u16(12) + GOLD + u8(35) + top}});
    // A length of 0 or less becomes 24.
    auto input = [](int length) {
        return u16(13) + u16(0) + u8(0xFE) + str("") + str("") + u16(0) + u8(0) + s16(length) + u8(1);
    };
    // The rows lie on both sides of the bound: 0 is replaced by 24, while 1 is the smallest length
    // kept as written.
    add("InputLength", "evtext(s0, input, (maxlen=@))",
        {{"-1", input(24)}, {"0", input(24)}, {"1", input(1)}, {"2", input(2)}});
    return all;
}

// Gives the cases of this file a suite name of their own, on top of the parameterised fixture they
// run in.
class FLOWVARTEST : public SHOWTEST {};

TEST_P(FLOWVARTEST, BytesAndReports)
{
    check(GetParam());
}

// The three instantiations share the suite, so their prefixes must differ; casename supplies the
// part of the test name that comes from the row.
INSTANTIATE_TEST_SUITE_P(Flow, FLOWVARTEST, ::testing::ValuesIn(flowcases()), casename);
INSTANTIATE_TEST_SUITE_P(Variables, FLOWVARTEST, ::testing::ValuesIn(varcases()), casename);
INSTANTIATE_TEST_SUITE_P(Words, FLOWVARTEST, ::testing::ValuesIn(wordtablecases()), casename);

} // namespace
