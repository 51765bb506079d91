// Settings, map data, sound and music commands, and the screen-effect, view and window-style
// commands.
#include <gtest/gtest.h>

#include "cmdcase.h"

namespace {

// A screen transition: kind, colour, strength, rotation code, duration (parameters and rotation 0).
BYTES transition(uint8_t kind, int colour, int strength, uint8_t rotcode, int duration)
{
    // The record is always 16 bytes long: the kind and three zero bytes, four bytes of colour, two
    // of strength, the rotation code and a zero byte, a zero u16, and the duration. Colour,
    // strength and duration are signed because negative values stand for settings that were left
    // out.
    return u8(kind) + u8(0) + u8(0) + u8(0) + s32(colour) + s16(strength) + u8(rotcode) + u8(0) + u16(0) +
           s16(duration);
}

// What fade writes when no setting is given. The battle fades use other markers for the same
// fields: -2 and 0xFE for "out", -3 and 0xFD for "in" and for an unknown mode, so this constant
// does not fit them.
const BYTES DEFAULTFADE = transition(0xFF, -1, -1, 0xFF, -1);

// Each row holds a name, the script text, the full bytes beginning with the u16 command code, and
// the reports expected.
std::vector<CMDCASE> settingcases()
{
    // Colours are stored with red and blue exchanged, so FF0000 becomes 0x0000FF. Play time with
    // an "s" is multiplied by 100, s30 giving 3000, while a bare 250 is stored as it is; s99999999
    // would exceed 32 bits and stops at 0x7FFFFFFF. "print" and an unknown operator write the same
    // 0xFF without a value and are told apart by the reports alone, one of which complains about
    // the value left unread. An unknown music target becomes 0xFF, but the operator and the
    // setting behind it are still written in full.
    return {
        {"MapDataReset", "setmapdat(reset)", u16(41) + u8(2), {}},
        {"MapDataOne", "setmapdat(one, 1, -2, 3, 4)", u16(41) + u8(0) + u16(1) + s16(-2) + u8(3) + u16(4), {}},
        {"MapDataAll", "setmapdat(all, 1, 2, 3)", u16(41) + u8(1) + u8(1) + u16(2) + u16(3), {}},
        {"SaveBox", "savebox", u16(55), {}},
        {"CampBox", "campbox", u16(56), {}},
        {"Config", "config(usesleep)", u16(57) + u8(9), {}},
        {"ConfigLast", "config(winmode)", u16(57) + u8(14), {}},
        {"ConfigUnknown", "config(volume)", u16(57) + u8(0xFF), {{"EVconfigコマンド：キー「volume」は定義されていません。"}}},
        {"CaptionRoll", "caproll(Thanks, FF0000, def, 1, 2, 3, 4)",
         u16(58) + str("Thanks") + u32(0x0000FF) + s32(-10) + u16(1) + u16(2) + u16(3) + u16(4), {}},
        {"CaptionRollKeepColours", "caproll(x, nochange, , 0, 0, 0, 0)",
         u16(58) + str("x") + s32(-2) + s32(-5) + u16(0) + u16(0) + u16(0) + u16(0), {}},
        {"PlayTimeSeconds", "playtime(=, s30)", u16(59) + u8(20) + u32(3000), {}},
        {"PlayTimeSteps", "playtime(=, 250)", u16(59) + u8(20) + u32(250), {}},
        {"PlayTimeSecondsOutOfRange", "playtime(+=, s99999999)", u16(59) + u8(21) + u32(0x7FFFFFFF), {}},
        {"PlayTimePrint", "playtime(print)", u16(59) + u8(0xFF), {}},
        {"PlayTimeEmpty", "playtime(=, )", u16(59) + u8(20) + u32(0), {}},
        {"PlayTimeEmptySeconds", "playtime(=, s)", u16(59) + u8(20) + u32(0), {}},
        {"PlayTimeUnknownOperator", "playtime(=>, 3)", u16(59) + u8(0xFF),
         {{"EVplaytimeコマンド：演算モード「=>」は定義されていません。"}, {"EVplaytimeコマンドのデータが過剰です。"}}},
        {"SoundNone", "sound(*none)", u16(70) + s16(-1), {}},
        {"Sound", "sound(Dong)", u16(70) + u16(1), {}},
        {"Music", "music(battle, =, Town:def)",
         u16(71) + u8(2) + u8(20) + u16(2) + u16(0) + u32(5) + u32(0) + u32(0), {}},
        {"MusicUnknownTarget", "music(field, =, *silent)",
         u16(71) + u8(0xFF) + u8(20) + s16(-1) + u16(0) + u32(2) + u32(0) + u32(0),
         {{"EVmusicコマンド：対象モード「field」は定義されていません。"}}},
        {"MusicExpressions", "music(juke, =, *sv/1:*sv/2)",
         u16(71) + u8(5) + u8(20) + s16(-8) + u16(0) + u32(8) + blk(lit(1)) + blk(lit(2)), {}},
    };
}

// Several commands here change length with their mode, so a wrong mode byte would shift whatever
// the reader takes next. The rows therefore pin both short and long forms.
std::vector<CMDCASE> screencases()
{
    // Shake writes no values for mode 0, five for 1 and four for 2. Scrbend puts a tag before each
    // field: 1 keeps (empty or "nochange"), 2 is "def", and 0 is followed by a u32, as for 12.
    // Feffect stores a target count and four bytes per target; a lone name counts as a list of one
    // and "()" as none. Boxcol names its skin second but stores it last: "*field" ends the record
    // as -6. Its missing colours are filled with -2, or 0xFE in the byte fields, and reported as
    // too little data.
    return {
        {"Flash", "flash(FF0000, 10, 2)", u16(72) + u32(0xFF) + u16(10) + u8(2), {}},
        {"ShakeOff", "shake(0)", u16(73) + u8(0), {}},
        {"ShakeModeOne", "shake(1, 1, 2, 3, 4, 5)", u16(73) + u8(1) + u16(1) + u16(2) + u16(3) + u16(4) + u16(5), {}},
        {"ShakeModeTwo", "shake(2, 1, 2, 3, 4)", u16(73) + u8(2) + u16(1) + u16(2) + u16(3) + u16(4), {}},
        {"FadeIsIn", "fade(isin)", u16(74) + u8(0xFC), {}},
        {"FadeReverse", "fade(reverse)", u16(74) + u8(0xFE), {}},
        {"FadeReset", "fade(reset)", u16(74) + u8(0), {}},
        {"FadeOutWithTransition", "fade(out, (type=zoom, wait=20))", u16(74) + u8(1) + transition(2, -1, -1, 0xFF, 20),
         {}},
        {"FadeSetDefaults", "fade(set, )", u16(74) + u8(3) + DEFAULTFADE, {}},
        {"FadeInTwo", "fade(in2, (color=00FF00, dep=3))", u16(74) + u8(5) + transition(0xFF, 0xFF00, 3, 0xFF, -1), {}},
        {"FadeUnknownMode", "fade(sideways)", u16(74) + u8(0xFF),
         {{"EVfadeコマンド：モード「sideways」は定義されていません。"}}},
        {"BattleFadeReset", "setbtfade(in, *reset)", u16(75) + u8(1) + u8(1), {}},
        {"BattleFadeOutDefaults", "setbtfade(out, )", u16(75) + u8(0) + u8(0) + transition(0xFE, -2, -2, 0xFE, -2),
         {}},
        {"BattleFadeIn", "setbtfade(in, (type=fade, wait=8))",
         u16(75) + u8(1) + u8(0) + transition(1, -3, -3, 0xFD, 8), {}},
        {"BattleFadeUnknown", "setbtfade(up, )", u16(75) + u8(0xFF) + u8(0) + transition(0xFD, -3, -3, 0xFD, -3),
         {{"EVsetbtfadeコマンド：モード「up」は定義されていません。"}}},
        {"RasterOff", "rasop(0)", u16(80) + u8(0), {}},
        {"RasterColour", "rasop(1, 00FF00)", u16(80) + u8(1) + u32(0xFF00), {}},
        {"Wait", "wait(30)", u16(81) + u16(30), {}},
        {"Scroll", "scroll(1, -2, 3)", u16(82) + u16(1) + s16(-2) + u16(3), {}},
        {"Bend", "scrbend(, def, 12, nochange)", u16(83) + u8(1) + u8(2) + u8(0) + u32(12) + u8(1), {}},
        {"ViewPosition", "scrpos(100, -200)", u16(84) + u32(100) + s32(-200), {}},
        {"MapName", "mapname(60)", u16(85) + u16(60), {}},
        {"MainFadeKeeps", "mfade(1, , def)", u16(86) + u8(1) + s32(-2) + s16(-5), {}},
        {"MainFade", "mfade(0, 0000FF, 40)", u16(86) + u8(0) + u32(0xFF0000) + u16(40), {}},
        {"HoleCircle", "holcircle(def, 30)", u16(87) + s32(-5) + u16(30), {}},
        {"HoleCircleKeeps", "holcircle(, )", u16(87) + s32(-2) + s16(-2), {}},
        {"FieldEffect", "feffect(Smoke, +, (hero, guard, door:2), *actor, 3)",
         u16(88) + u16(1) + u8(1) + u16(3) + u16(0) + u8(0) + u8(0) + u16(1) + u8(0) + u8(0) + u16(2) + u8(0) + u8(2) +
             s16(-2) + u8(0) + u8(0) + u8(3),
         {}},
        {"FieldEffectModes", "feffect(*none, -, (), *null, 0)", u16(88) + s16(-1) + u8(0) + u16(0) + s16(-3) + u8(0) +
                                                                u8(0) + u8(0),
         {}},
        {"FieldEffectNumberMode", "feffect(Spark, 4, hero, *target, 1)",
         u16(88) + u16(0) + u8(4) + u16(1) + u16(0) + u8(0) + u8(0) + s16(-1) + u8(0) + u8(0) + u8(1), {}},
        {"WaitEffect", "waiteffect", u16(89), {}},
        {"ClearEffect", "cleareffect", u16(90), {}},
        {"Frame", "frame(current, F1)", u16(91) + u8(1) + u16(1), {}},
        {"FrameUnknownTarget", "frame(menu, *def)", u16(91) + u8(0xFF) + s16(-5),
         {{"EVframeコマンド：キー「menu」は定義されていません。"}}},
        {"BoxColourSkinOnly", "boxcol(field, P1)",
         u16(92) + u8(0) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + s32(-2) + u8(0xFE) + u8(0xFE) + s16(-2) +
             s16(-2) + s16(-2) + s16(-2) + s16(1),
         {{"EVboxcolコマンドのデータが不足しています。"}}},
        {"BoxColourAll", "boxcol(current, *field, FF0000, field, def, , 000000, nochange, field, 3)",
         u16(92) + u8(1) + u32(0xFF) + s32(-6) + s32(-5) + s32(-2) + s32(0) + s32(-2) + u8(0xFA) + u8(3) + s16(-2) +
             s16(-2) + s16(-2) + s16(-2) + s16(-6),
         {}},
        {"CursorArrow", "cursor(field, ar, C1)", u16(93) + u8(0) + u8(1) + u16(1), {}},
        {"CursorDefault", "cursor(current, , *def)", u16(93) + u8(1) + u8(0) + s16(-5), {}},
        {"CursorUnknownWords", "cursor(menu, zz, C0)", u16(93) + u8(0xFF) + u8(0xFF) + u16(0),
         {{"EVcursorコマンド：キー「menu」は定義されていません。"}, {"EVcursorコマンド：キー「zz」は定義されていません。"}}},
    };
}

// Every row of the word tables of the setting, music and screen commands.
std::vector<CMDCASE> wordtablecases()
{
    std::vector<CMDCASE> all;
    // Builds one case per row by putting the row's word in place of the "@" in the pattern, and
    // collects them in the shared list. The prefix keeps the case names of different tables apart.
    auto add = [&all](const char *prefix, const char *pattern, const std::vector<WORDROW> &rows) {
        for (CMDCASE &c : wordcases(prefix, pattern, rows))
            all.push_back(c);
    };
    const BYTES silentdef = s16(-1) + u16(0) + u32(5) + u32(0) + u32(0);
    add("MusicTarget", "music(@, =, *silent:def)",
        {{"main", u16(71) + u8(0) + u8(20) + silentdef}, {"over", u16(71) + u8(1) + u8(20) + silentdef},
         {"battle", u16(71) + u8(2) + u8(20) + silentdef}, {"win", u16(71) + u8(3) + u8(20) + silentdef},
         {"lose", u16(71) + u8(4) + u8(20) + silentdef}, {"juke", u16(71) + u8(5) + u8(20) + silentdef}});
    // The position in this array is the byte expected for the setting, so "usesleep" at index 9
    // must compile to 9. New names belong at the end, or the codes behind them would shift.
    const char *const settings[] = {"soundmute",    "soundvol", "soundrev",  "musicmute",   "musicvol",
                                    "musicrev",     "automute", "autopause", "redrawparent", "usesleep",
                                    "scshomode",    "dspdrewtime", "default", "defwnd",     "winmode"};
    std::vector<WORDROW> configs;
    // The bound is written out by hand and has to follow the length of the array above; a larger
    // one would read past its end.
    for (int i = 0; i < 15; i++)
        configs.push_back({settings[i], u16(57) + u8(i)});
    add("ConfigName", "config(@)", configs);
    // These five modes carry a transition, and the empty second argument gives the default one.
    // The modes in the next table end after their mode byte.
    add("FadeMode", "fade(@, )",
        {{"out", u16(74) + u8(1) + DEFAULTFADE}, {"in", u16(74) + u8(2) + DEFAULTFADE},
         {"set", u16(74) + u8(3) + DEFAULTFADE}, {"out2", u16(74) + u8(4) + DEFAULTFADE},
         {"in2", u16(74) + u8(5) + DEFAULTFADE}});
    add("FadeModeAlone", "fade(@)",
        {{"reset", u16(74) + u8(0)}, {"reverse", u16(74) + u8(0xFE)}, {"isout", u16(74) + u8(0xFD)},
         {"isin", u16(74) + u8(0xFC)}});
    // An empty kind and "c" share code 0, so both spellings must keep giving identical bytes.
    add("CursorKind", "cursor(field, @, C1)",
        {{"", u16(93) + u8(0) + u8(0) + u16(1)}, {"c", u16(93) + u8(0) + u8(0) + u16(1)},
         {"ar", u16(93) + u8(0) + u8(1) + u16(1)}, {"ps", u16(93) + u8(0) + u8(2) + u16(1)}});
    add("FrameTarget", "frame(@, F1)", {{"field", u16(91) + u8(0) + u16(1)}, {"current", u16(91) + u8(1) + u16(1)}});
    // An empty mode is the same as "one". Leaving the mode out must not change the widths of the
    // four values behind it.
    add("MapDataMode", "setmapdat(@, 1, 2, 3, 4)",
        {{"", u16(41) + u8(0) + u16(1) + u16(2) + u8(3) + u16(4)},
         {"one", u16(41) + u8(0) + u16(1) + u16(2) + u8(3) + u16(4)}});
    // The depth of mfade and the radius of holcircle: empty -2, "def" -5, otherwise an integer
    // whose default is 0, so a lone sign gives 0 as well.
    add("FadeDepth", "mfade(0, 0000FF, @)",
        {{"", u16(86) + u8(0) + u32(0xFF0000) + s16(-2)}, {"def", u16(86) + u8(0) + u32(0xFF0000) + s16(-5)},
         {"+", u16(86) + u8(0) + u32(0xFF0000) + u16(0)}, {"-", u16(86) + u8(0) + u32(0xFF0000) + u16(0)},
         {"-3", u16(86) + u8(0) + u32(0xFF0000) + s16(-3)}});
    add("CircleRadius", "holcircle(def, @)",
        {{"", u16(87) + s32(-5) + s16(-2)}, {"def", u16(87) + s32(-5) + s16(-5)}, {"+", u16(87) + s32(-5) + u16(0)},
         {"-", u16(87) + s32(-5) + u16(0)}, {"12", u16(87) + s32(-5) + u16(12)}});
    // The mode of feffect: "+" and empty 1, "-" 0, otherwise a number.
    auto effect = [](uint8_t mode) {
        // Everything but the mode is fixed: effect 0, one target "hero" at position 0, then
        // "*target" as -1 and a final 1.
        return u16(88) + u16(0) + u8(mode) + u16(1) + u16(0) + u8(0) + u8(0) + s16(-1) + u8(0) + u8(0) + u8(1);
    };
    // The leading sign alone decides, and digits after it are ignored: "+7" gives 1 and "-7" gives
    // 0, whereas a bare 3 is stored as 3.
    add("EffectMode", "feffect(Spark, @, hero, *target, 1)",
        {{"+", effect(1)}, {"", effect(1)}, {"+7", effect(1)}, {"-", effect(0)}, {"-7", effect(0)}, {"3", effect(3)}});
    // Integer fields left empty take their defaults: 0 throughout, an empty flash colour -5, the
    // own rule of mfade -2.
    const std::vector<CMDCASE> empty = {
        {"EmptyMapDataOne", "setmapdat(one, , , , )", u16(41) + u8(0) + u16(0) + u16(0) + u8(0) + u16(0), {}},
        {"EmptyMapDataAll", "setmapdat(all, , , )", u16(41) + u8(1) + u8(0) + u16(0) + u16(0), {}},
        {"EmptyCaptionRoll", "caproll(x, nochange, nochange, , , , )",
         u16(58) + str("x") + s32(-2) + s32(-2) + u16(0) + u16(0) + u16(0) + u16(0), {}},
        {"EmptyFlash", "flash(, , )", u16(72) + s32(-5) + u16(0) + u8(0), {}},
        {"EmptyShakeMode", "shake()", u16(73) + u8(0), {}},
        {"EmptyShakeModeOne", "shake(1, , , , , )", u16(73) + u8(1) + u16(0) + u16(0) + u16(0) + u16(0) + u16(0), {}},
        {"EmptyShakeModeTwo", "shake(2, , , , )", u16(73) + u8(2) + u16(0) + u16(0) + u16(0) + u16(0), {}},
        {"EmptyRasterMode", "rasop()", u16(80) + u8(0), {}},
        {"EmptyWait", "wait()", u16(81) + u16(0), {}},
        {"EmptyScroll", "scroll(, , )", u16(82) + u16(0) + u16(0) + u16(0), {}},
        {"EmptyViewPosition", "scrpos(, )", u16(84) + u32(0) + u32(0), {}},
        {"EmptyMapName", "mapname()", u16(85) + u16(0), {}},
        {"EmptyMainFade", "mfade(, , )", u16(86) + u8(0) + s32(-2) + s16(-2), {}},
        {"EmptyEffectLast", "feffect(Spark, 3, hero, *target, )",
         u16(88) + u16(0) + u8(3) + u16(1) + u16(0) + u8(0) + u8(0) + s16(-1) + u8(0) + u8(0) + u8(0), {}},
        // Play time in seconds beyond the 32-bit range stops at either end.
        {"PlayTimeSecondsBelowRange", "playtime(-=, s-99999999)", u16(59) + u8(22) + s32(INT32_MIN), {}},
        {"PlayTimeSecondsInRange", "playtime(=, s21474836)", u16(59) + u8(20) + u32(2147483600u), {}},
        {"PlayTimeSecondsJustOverRange", "playtime(=, s21474837)", u16(59) + u8(20) + u32(0x7FFFFFFF), {}},
    };
    // The final rows above sit next to the 32-bit limit: 21474836 seconds make 2147483600, which
    // still fits below 2147483647, while 21474837 would make 2147483700 and is held at the
    // maximum.
    all.insert(all.end(), empty.begin(), empty.end());
    // The target list of feffect holds at most 32767 characters, as its signed 16-bit count does;
    // names beyond them are left out.
    for (int names : {32766, 32767, 32768}) {
        // The name counts lie just below, at and just above the limit, so an error by one in
        // either direction shows up.
        std::string script = "feffect(Spark, +, (";
        for (int i = 0; i < names; i++)
            script += i ? ",hero" : "hero";
        script += "), *target, 1)";
        // The number of targets that survive; for 32768 names it is 32767, while the other two
        // counts stay as they are.
        const int kept = names < 0x7FFF ? names : 0x7FFF;
        BYTES code = u16(88) + u16(0) + u8(1) + u16(uint16_t(kept));
        const BYTES hero = u16(0) + u8(0) + u8(0);
        // The target bytes are appended in place, four per name, so the longest list comes to
        // 131068 bytes.
        for (int i = 0; i < kept; i++)
            code.insert(code.end(), hero.begin(), hero.end());
        // The arguments behind the list must still be found: surplus names have to be read past up
        // to the closing bracket, or "*target" and 1 would come out wrong.
        code = code + s16(-1) + u8(0) + u8(0) + u8(1);
        // The name and the script are put together at run time, unlike the literals in the other
        // rows, so keep holds on to them after this round's string is gone. The empty report list
        // means that names beyond the limit are dropped silently.
        all.push_back({keep("EffectTargets" + std::to_string(names)), keep(script), code, {}});
    }
    return all;
}

// GoogleTest takes the suite name from the fixture class, so this empty class gives the commands
// of this group a suite of their own.
class SCREENTEST : public SHOWTEST {};

TEST_P(SCREENTEST, BytesAndReports)
{
    check(GetParam());
}

// casename turns the row's name into the test name. GoogleTest requires those names to be unique
// within one instantiation and to consist of letters, digits and underscores, which limits how new
// rows may be called.
INSTANTIATE_TEST_SUITE_P(Settings, SCREENTEST, ::testing::ValuesIn(settingcases()), casename);
INSTANTIATE_TEST_SUITE_P(Screen, SCREENTEST, ::testing::ValuesIn(screencases()), casename);
// Besides the word tables this group holds the rows for empty fields, the play-time limits and the
// long target lists, so their failures appear under Words.
INSTANTIATE_TEST_SUITE_P(Words, SCREENTEST, ::testing::ValuesIn(wordtablecases()), casename);

} // namespace
