// The field-character command on a hand-built field: each sub-command's effect and the cursor
// after it.
#include "tests/runtime/events/fieldcmdfixture.h"

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "core/base/datafile.h"
#include "core/data/pictrecords.h"
#include "core/data/sections.h"
#include "runtime/events/evcommands.h"
#include "runtime/field/direction.h"
#include "runtime/host/picture.h"
#include "tests/core/data/datafilebuilder.h"
#include "tests/support/tempfolder.h"

TEST_F(FIELDCMDTEST, ExisFindsOnlyCharactersThatAreThere)
{
    EXPECT_EQ(once("fc(npc, exis);"), 1);
    EXPECT_EQ(once("fc(ghost, exis);"), 0);
    EXPECT_EQ(once("fc(*null, exis);"), 0);
}

TEST_F(FIELDCMDTEST, CellAssignmentsAndJudgements)
{
    once("fc(npc, x, =, 7);");
    EXPECT_EQ(c(1).chara.x, 7);
    EXPECT_EQ(flag(1), 7);
    once("fc(npc, y, +=, 2);");
    EXPECT_EQ(c(1).chara.y, 5);
    EXPECT_EQ(once("fc(npc, x, ==, 7);"), 1);
    EXPECT_EQ(once("fc(npc, y, >, 5);"), 0);
    // Without a character the judgement is undefined and nothing changes.
    EXPECT_EQ(once("fc(ghost, x, ==, 7);"), -1);
    once("fc(ghost, x, =, 1);");
    EXPECT_EQ(c(1).chara.x, 7);
}

TEST_F(FIELDCMDTEST, MotionFields)
{
    run("fc(box, float, =, 12); fc(box, jump, =, -3); fc(box, g, =, 2); fc(box, spd, =, 48); fc(box, wait, =, 9);");
    EXPECT_EQ(c(2).chara.z, 12);
    EXPECT_EQ(c(2).chara.vspeed, -3);
    EXPECT_EQ(c(2).chara.gravity, 2);
    EXPECT_EQ(c(2).chara.speed, 48);
    EXPECT_EQ(c(2).chara.wait, 9);
}

TEST_F(FIELDCMDTEST, DirectionByModes)
{
    c(0).chara.dir = 6;
    c(1).chara.dir = 12;
    // Relative to itself, 24 is the opposite direction.
    once("fc(npc, dir, =, +24);");
    EXPECT_EQ(c(1).chara.dir, 36);
    // += 12 turns a quarter to the right.
    once("fc(npc, dir, +=, 12);");
    EXPECT_EQ(c(1).chara.dir, 0);
    // Relative to the player.
    once("fc(npc, dir, =, ~6);");
    EXPECT_EQ(c(1).chara.dir, 12);
    once("fc(npc, dir, =, u);");
    EXPECT_EQ(c(1).chara.dir, 36);
    EXPECT_EQ(once("fc(npc, dir, ==, u);"), 1);
    EXPECT_EQ(once("fc(ghost, dir, ==, u);"), -1);
}

TEST_F(FIELDCMDTEST, AnimationTimeWrapsAt256)
{
    once("fc(npc, anw, =, 300);");
    EXPECT_EQ(c(1).chara.basetime, 44);
    once("fc(npc, anw, -=, 50);");
    EXPECT_EQ(c(1).chara.basetime, 250);
}

TEST_F(FIELDCMDTEST, BlinkKeepsItsPhaseUnlessStopped)
{
    c(1).chara.blinkphase = 100;
    once("fc(npc, blink, 5);");
    EXPECT_EQ(c(1).chara.phasespeed, 5);
    EXPECT_EQ(c(1).chara.blinkphase, 100);
    once("fc(npc, blink, 0);");
    EXPECT_EQ(c(1).chara.phasespeed, 0);
    EXPECT_EQ(c(1).chara.blinkphase, 0);
}

TEST_F(FIELDCMDTEST, AnimationFrameWithoutPictureDoesNothing)
{
    c(1).chara.picture = -1;
    c(1).chara.baseframe = 3;
    EXPECT_EQ(once("fc(npc, ani, ==, 3);"), 0);
    // The assignment leaves the judgement as it was.
    EXPECT_EQ(once("fc(npc, ani, =, 5);"), -1);
    EXPECT_EQ(c(1).chara.baseframe, 3);
}

TEST_F(FIELDCMDTEST, WalkAlongTheFacingDirection)
{
    c(1).chara.dir = 36;
    once("fc(npc, walk, 1, 0, 2, 0, -1);");
    EXPECT_EQ(c(1).forcex, 0);
    EXPECT_EQ(c(1).forcey, -2);
    EXPECT_EQ(c(1).forcespeed, 32);
    once("fc(npc, walk, 0, 16, 3, -1, l);");
    EXPECT_EQ(c(1).forcex, 3);
    EXPECT_EQ(c(1).forcey, -1);
    EXPECT_EQ(c(1).forcespeed, 16);
    EXPECT_EQ(c(1).chara.dir, 24);
}

TEST_F(FIELDCMDTEST, WalkToStepsOneCellAtATime)
{
    c(1).chara.x = 5;
    once("fc(npc, walkto, 3, 0, (2, 3));");
    EXPECT_EQ(c(1).forcex, -1);
    EXPECT_EQ(c(1).forcey, 0);
    EXPECT_EQ(c(1).chara.dir, 24);
    // Toward another character.
    c(1).forcex = 0;
    once("fc(npc, walkto, 1, 0, box);");
    EXPECT_EQ(c(1).forcex, -1);
}

TEST_F(FIELDCMDTEST, MoveCarriesTheView)
{
    fieldtask.view.viewx = 50;
    fieldtask.view.viewy = 100;
    once("fc(npc, move, +0, +1, slide);");
    EXPECT_EQ(c(1).chara.x, 3);
    EXPECT_EQ(c(1).chara.y, 4);
    EXPECT_EQ(fieldtask.view.viewx, 50);
    EXPECT_EQ(fieldtask.view.viewy, 132);
    // The view slides by the cells moved on each axis, either way.
    once("fc(npc, move, +2, +-1, slide);");
    EXPECT_EQ(c(1).chara.x, 5);
    EXPECT_EQ(c(1).chara.y, 3);
    EXPECT_EQ(fieldtask.view.viewx, 114);
    EXPECT_EQ(fieldtask.view.viewy, 100);
    // Absolute, and relative to the player on one axis.
    once("fc(npc, move, ~1, 6, center);");
    EXPECT_EQ(c(1).chara.x, 3);
    EXPECT_EQ(c(1).chara.y, 6);
    EXPECT_EQ(fieldtask.view.viewx, cameraviewx(c(1), 0, 0));
    EXPECT_EQ(fieldtask.view.viewy, cameraviewy(c(1), 0, 0));
}

TEST_F(FIELDCMDTEST, MoveWithTheViewKeepsFollowersBehind)
{
    // npc follows one cell behind the hero; box follows nobody.
    c(1).chara.x = 1;
    c(1).chara.leader = 0;
    once("fc(hero, move, +2, +1, slide);");
    EXPECT_EQ(c(0).chara.x, 4);
    EXPECT_EQ(c(0).chara.y, 4);
    EXPECT_EQ(c(1).chara.x, 3);
    EXPECT_EQ(c(1).chara.y, 4);
    EXPECT_EQ(c(2).chara.x, 4);
    EXPECT_EQ(c(2).chara.y, 3);
}

TEST_F(FIELDCMDTEST, MoveAlongAFacingDirection)
{
    c(1).chara.dir = 12;
    // Two cells ahead of itself (facing down): x gains nothing, y two.
    once("fc(npc, move, +^2, +0, slide);");
    EXPECT_EQ(c(1).chara.x, 3);
    EXPECT_EQ(c(1).chara.y, 5);
}

TEST_F(FIELDCMDTEST, MovableKnowsTheMapAndAbilities)
{
    EXPECT_EQ(once("fc(npc, mvable, 20, 3);"), 0);
    EXPECT_EQ(once("fc(npc, mvable, 4, 3);"), 1);
    fieldtask.grid.setcell(4, 3, 0, 1);
    EXPECT_EQ(once("fc(npc, mvable, 4, 3);"), 0);
    c(1).moveregions.add(5);
    EXPECT_EQ(once("fc(npc, mvable, 4, 3);"), 1);
}

TEST_F(FIELDCMDTEST, VisibilityAndFlags)
{
    once("fc(box, apr, =, 0);");
    EXPECT_EQ(c(2).chara.visible, 0);
    EXPECT_EQ(once("fc(box, apr, ==, 0);"), 1);
    once("fc(box, moveflag, =, nd|hs);");
    EXPECT_EQ(c(2).chara.flags, CHARAFLAG_ND | CHARAFLAG_HS);
    once("fc(box, mvrgn, +=, r5);");
    EXPECT_TRUE(c(2).moveregions.contains(5));
}

TEST_F(FIELDCMDTEST, LastMoveMask)
{
    c(1).chara.lastmove = 4;
    EXPECT_EQ(once("fc(npc, moved, y+);"), 1);
    EXPECT_EQ(once("fc(npc, moved, x);"), 0);
    EXPECT_EQ(once("fc(ghost, moved, y);"), 0);
}

TEST_F(FIELDCMDTEST, EveryMovedWordTestsItsDirectionBits)
{
    // The words' masks as the compiler writes them, against each direction of the last move
    // (1 right, 2 left, 4 down, 8 up).
    const std::pair<const char *, uint8_t> words[] = {{"x+", 1}, {"x-", 2}, {"x", 3}, {"y+", 4}, {"y-", 8}, {"y", 12}};
    for (auto [word, mask] : words)
        for (uint8_t last : {0, 1, 2, 4, 8}) {
            c(1).chara.lastmove = last;
            EXPECT_EQ(once((std::string("fc(npc, moved, ") + word + ");").c_str()), (mask & last) ? 1 : 0)
                << word << " after the move " << int(last);
        }
}

TEST_F(FIELDCMDTEST, PatternStartsOverBeyondItsCode)
{
    SBUFFER two, six;
    two.adddata(0, 2);
    six.adddata(0, 4);
    six.adddata(0, 2);
    gamedb.mvpatterns.add(two);
    gamedb.mvpatterns.add(six);
    // still (0) holds 2 bytes, loop (1) 6: a counter below the length stands, one at or past
    // it starts the pattern over.
    struct ROW {
        const char *script;
        int16_t pattern;
        uint32_t pc;
    } rows[] = {
        {"fc(npc, mvpat, 0, loop, 4);", 1, 4},   {"fc(npc, mvpat, 0, loop, 5);", 1, 5},
        {"fc(npc, mvpat, 0, loop, 6);", 1, 0},   {"fc(npc, mvpat, 0, loop, 7);", 1, 0},
        {"fc(npc, mvpat, 0, loop, 40);", 1, 0},  {"fc(npc, mvpat, 0, still, 1);", 0, 1},
        {"fc(npc, mvpat, 0, still, 2);", 0, 0},  {"fc(npc, mvpat, 0, still, 0);", 0, 0},
    };
    for (const ROW &row : rows) {
        c(1).chara.pc = 99;
        once(row.script);
        EXPECT_EQ(c(1).chara.mvpat, row.pattern) << row.script;
        EXPECT_EQ(c(1).chara.pc, row.pc) << row.script;
    }
    once("fc(npc, mvpat, 1, loop, 2);");
    EXPECT_EQ(c(1).chara.tmpmvpat, 1);
    EXPECT_EQ(c(1).chara.tmppc, 2u);
    once("fc(npc, mvpat, 1, loop, 6);");
    EXPECT_EQ(c(1).chara.tmppc, 0u);
}

TEST_F(FIELDCMDTEST, MapOfACharacter)
{
    once("fc(npc, map, =, m3);");
    EXPECT_EQ(c(1).chara.map, 3);
    EXPECT_EQ(flag(1), 3);
    EXPECT_EQ(once("fc(npc, map, ==, m3);"), 1);
    // Without a character nothing changes, the result register neither.
    once("fc(ghost, map, =, m2);");
    EXPECT_EQ(flag(1), 3);
    once("fc(ghost, map, ==, m2);");
    EXPECT_EQ(flag(1), 3);
    // The map of the character itself, character 0 as any other.
    c(0).chara.map = 2;
    EXPECT_EQ(once("fc(hero, map, ==, *reset);"), 1);
    EXPECT_EQ(flag(1), 2);
    EXPECT_EQ(once("fc(npc, map, ==, *reset);"), 1);
    EXPECT_EQ(flag(1), 3);
}

TEST_F(FIELDCMDTEST, ChainRideAndLabel)
{
    once("fc(npc, chain, hero);");
    EXPECT_EQ(c(1).chara.leader, 0);
    EXPECT_EQ(once("fc(npc, ride, check, *null);"), 1);
    once("fc(npc, ride, set, box);");
    EXPECT_EQ(c(1).chara.carrier, 2);
    EXPECT_EQ(once("fc(npc, ride, check, box);"), 1);
    EXPECT_EQ(once("fc(npc, ride, check, *null);"), 0);
    once("fc(npc, ride, set, *null);");
    EXPECT_EQ(c(1).chara.carrier, -1);
    EXPECT_EQ(once("fc(npc, label, ==, npc);"), 1);
    EXPECT_EQ(once("fc(npc, label, ==, box);"), 0);
}

TEST_F(FIELDCMDTEST, PositionInformationOfTheCharacter)
{
    once("fc(npc, height, =, 7);");
    EXPECT_EQ(c(1).pos.height, 7);
    once("fc(npc, evtime, tk|ht);");
    EXPECT_EQ(c(1).pos.flags, 3);
}

// The position sub-commands one after the other on the same character: a height operator below
// 20 judges and leaves the height, 20 and above assigns; the region set takes the set operators;
// the trigger flags are replaced whole.
TEST_F(FIELDCMDTEST, EachPositionSubCommandJudgesOrChangesItsValue)
{
    c(1).pos.height = 5;
    c(1).regions.clear();
    c(1).pos.flags = 0;
    const struct {
        const char *script;
        int8_t judge;
        int16_t height;
        std::vector<int16_t> regions;
        uint8_t flags;
    } rows[] = {
        {"fc(npc, height, ==, 5);", 1, 5, {}, 0},
        {"fc(npc, height, !=, 5);", 0, 5, {}, 0},
        {"fc(npc, height, >, 4);", 1, 5, {}, 0},
        {"fc(npc, height, <, 5);", 0, 5, {}, 0},
        {"fc(npc, height, +=, 3);", -1, 8, {}, 0},
        {"fc(npc, height, >=, 8);", 1, 8, {}, 0},
        {"fc(npc, height, =, -2);", -1, -2, {}, 0},
        {"fc(npc, blrgn, =, (r2, r3));", -1, -2, {2, 3}, 0},
        {"fc(npc, blrgn, ==, (r3, r2));", 1, -2, {2, 3}, 0},
        {"fc(npc, blrgn, &, (r4));", 0, -2, {2, 3}, 0},
        {"fc(npc, blrgn, >=, (r3));", 1, -2, {2, 3}, 0},
        {"fc(npc, blrgn, -=, (r2));", -1, -2, {3}, 0},
        {"fc(npc, evtime, sr|vc);", -1, -2, {3}, 4 | 64},
        {"fc(npc, evtime, tk);", -1, -2, {3}, 1},
    };
    for (const auto &r : rows) {
        EXPECT_EQ(once(r.script), r.judge) << r.script;
        EXPECT_EQ(c(1).pos.height, r.height) << r.script;
        std::vector<int16_t> held;
        for (int32_t i = 0; i < int32_t(c(1).regions.count()); i++)
            held.push_back(c(1).regions[i]);
        EXPECT_EQ(held, r.regions) << r.script;
        EXPECT_EQ(c(1).pos.flags, r.flags) << r.script;
    }
    // After a true judgement, a sub-command on a character that is not there changes nothing: a
    // judgement, which needs the position, leaves the judgement undefined; the others leave it true.
    const struct {
        const char *script;
        int8_t judge;
    } missing[] = {
        {"true; fc(ghost, height, ==, 0);", -1}, {"true; fc(ghost, height, !=, -2);", -1},
        {"true; fc(ghost, blrgn, ==, (r3));", -1}, {"true; fc(ghost, blrgn, !&, (r3));", -1},
        {"true; fc(ghost, height, =, 9);", 1},    {"true; fc(ghost, blrgn, =, (r1));", 1},
        {"true; fc(ghost, evtime, ht);", 1},
    };
    for (const auto &[script, judge] : missing) {
        EXPECT_EQ(run(script), judge) << script;
        EXPECT_EQ(c(1).pos.height, -2) << script;
        EXPECT_EQ(c(1).regions.count(), 1u) << script;
        EXPECT_EQ(c(1).pos.flags, 1) << script;
    }
}

TEST_F(FIELDCMDTEST, EveryOperandIsReadWithoutACharacter)
{
    for (const char *s : {"fc(ghost, walk, 1, 0, 2, 0, -1);", "fc(ghost, walkto, 3, 0, (2, 3));",
                          "fc(ghost, move, +0, +1, slide);", "fc(ghost, mvable, 4, 3);", "fc(ghost, mvpat, 0, loop, 4);",
                          "fc(ghost, ride, check, box);", "fc(ghost, label, ==, npc);", "fc(ghost, anw, =, 300);",
                          "fc(ghost, moveflag, =, nd);", "fc(ghost, mvrgn, +=, r5);", "fc(ghost, apr, =, 0);",
                          "fc(ghost, map, =, m3);", "fc(ghost, reset);", "fc(ghost, resetchain);", "fc(ghost, blink, 0);"}) {
        once(s);
    }
    EXPECT_EQ(c(1).chara.x, 3);
}

TEST_F(FIELDCMDTEST, AnimationFrameWrapsOverThePicturesFrames)
{
    // Picture 0: two directions of four frames each, so its frame table holds eight; the frame
    // wraps at the four of one direction.
    std::vector<SPICTURE> pictures(2);
    pictures[0].directions = 2;
    pictures[0].framesperdir = 4;
    pictures[0].frames.resize(8);
    for (SPICTUREFRAME &f : pictures[0].frames) {
        f.width = 8;
        f.height = 8;
        f.duration = 4;
    }
    pictures[1].framesperdir = 0;
    piccategories[PIC_WALK].setpictures(std::move(pictures));
    c(1).chara.picture = 0;
    c(1).chara.baseframe = 3;
    once("fc(npc, ani, +=, 2);");
    EXPECT_EQ(c(1).chara.baseframe, 1);
    once("fc(npc, ani, -=, 3);");
    EXPECT_EQ(c(1).chara.baseframe, 2);
    EXPECT_EQ(once("fc(npc, ani, ==, 2);"), 1);
    // An unknown operator below 20 judges (false) and leaves the frame.
    EXPECT_EQ(oncecode(unknownmode("fc(npc, ani, ==, 2);", "fc(npc, ani, !=, 2);", 19)), 0);
    EXPECT_EQ(c(1).chara.baseframe, 2);
    // A picture without frames keeps frame 0 instead of dividing by nothing.
    c(1).chara.picture = 1;
    once("fc(npc, ani, =, 7);");
    EXPECT_EQ(c(1).chara.baseframe, 0);
    piccategories[PIC_WALK].clear();
}

TEST_F(FIELDCMDTEST, CharacterMusicByReference)
{
    fieldtask.mapinfo.settings.music[2] = SMUSICSET{7, 0};
    once("fc(npc, bgm, =, *win:nochange);");
    EXPECT_EQ(c(1).chara.music, (SMUSICSET{7, 2}));
    once("fc(npc, bgm, =, *sv/4+1:-3);");
    EXPECT_EQ(c(1).chara.music, (SMUSICSET{5, -3}));
    // Merging keeps the volume unless the new one is 0 or below.
    once("fc(npc, bgm, +=, *nochange:1);");
    EXPECT_EQ(c(1).chara.music, (SMUSICSET{5, -3}));
}

TEST_F(FIELDCMDTEST, SceneMusicByRecordType)
{
    for (int i = 0; i < 4; i++)
        fieldtask.loadedsettings.music[i] = SMUSICSET{int16_t(10 + i), 0};
    fieldtask.mapinfo.settings = fieldtask.loadedsettings;
    // The music command changed the map's win music since the map was loaded.
    fieldtask.mapinfo.settings.music[2] = SMUSICSET{30, 0};
    // A music reference as stored: number, two spare bytes, volume, two empty expressions.
    auto music = [&](int16_t number, int type) {
        SBUFFER code;
        code.adddata(uint16_t(number), 2);
        code.adddata(0, 2);
        code.adddata(2, 4);
        code.adddata(0, 4);
        code.adddata(0, 4);
        SEVRUNNER context(SEVSCENE{&fieldtask, &fieldtask}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        return readmusicref(context, type, judge).music;
    };
    EXPECT_EQ(music(-5, 3), 12);
    EXPECT_EQ(music(-5, 7), 30);
    EXPECT_EQ(music(-5, 0), 10);
    EXPECT_EQ(music(-13, -1), 13);
    EXPECT_EQ(music(-5, 128), -5);
    EXPECT_EQ(music(-5, -1), -5);
}

// Inside a battle, -5 with record types 2 to 4 takes the battle's first to third music settings
// as given at its start; types 6 to 8 the map's second to fourth; any other its first.
TEST_F(FIELDCMDTEST, SceneMusicByRecordTypeInABattle)
{
    static SMUSICSET given[3];
    for (int i = 0; i < 3; i++)
        given[i] = SMUSICSET{int16_t(20 + i), 0};
    evworld.battleparammusic = [](CBATTLE *, int which) -> const SMUSICSET * {
        return which >= 0 && which < 3 ? &given[which] : nullptr;
    };
    for (int i = 0; i < 4; i++)
        fieldtask.mapinfo.settings.music[i] = SMUSICSET{int16_t(10 + i), 0};
    auto music = [&](int type) {
        SBUFFER code;
        code.adddata(uint16_t(int16_t(-5)), 2);
        code.adddata(0, 2);
        code.adddata(2, 4);
        code.adddata(0, 4);
        code.adddata(0, 4);
        SEVRUNNER context(SEVSCENE{&battle.task, &fieldtask, battleptr()}, &code, nullptr, nullptr, false, -1,
                          nullptr);
        SJUDGE judge;
        return readmusicref(context, type, judge).music;
    };
    const std::pair<int, int> rows[] = {{0, 20}, {2, 20}, {3, 21}, {4, 22}, {6, 11}, {7, 12}, {8, 13}};
    for (auto [type, expected] : rows)
        EXPECT_EQ(music(type), expected) << "type " << type;
}

// An axis turned by the character's direction: turn 1 takes the direction as it is, turn 2 rounds
// it to posmod(d + 11, 48) / 12 x 12, turn 3 cuts it down to a multiple of 12; the operand then
// runs along that direction from the character's cell.
TEST_F(FIELDCMDTEST, TurnedAxisQuantisesTheDirection)
{
    const struct {
        const char *script;
        int dir, dx, dy;
    } rows[] = {
        {"fc(npc, move, +^1, +0, slide);", 1, 1, 1},    {"fc(npc, move, +^1, +0, slide);", 13, -1, 1},
        {"fc(npc, move, +^^1, +0, slide);", 0, 1, 0},   {"fc(npc, move, +^^1, +0, slide);", 1, 0, 1},
        {"fc(npc, move, +^^1, +0, slide);", 12, 0, 1},  {"fc(npc, move, +^^1, +0, slide);", 13, -1, 0},
        {"fc(npc, move, +^^1, +0, slide);", 36, 0, -1}, {"fc(npc, move, +^^1, +0, slide);", 37, 1, 0},
        {"fc(npc, move, +~1, +0, slide);", 11, 1, 0},   {"fc(npc, move, +~1, +0, slide);", 12, 0, 1},
        {"fc(npc, move, +~1, +0, slide);", 23, 0, 1},   {"fc(npc, move, +~1, +0, slide);", 24, -1, 0},
        {"fc(npc, move, +~1, +0, slide);", 47, 0, -1},
    };
    for (const auto &r : rows) {
        c(1).chara.x = 3;
        c(1).chara.y = 3;
        c(1).chara.dir = uint8_t(r.dir);
        once(r.script);
        EXPECT_EQ(c(1).chara.x, 3 + r.dx) << r.script << " facing " << r.dir;
        EXPECT_EQ(c(1).chara.y, 3 + r.dy) << r.script << " facing " << r.dir;
    }
}

// The forced move's speed is the operand from 1 on; 0 or less takes the character's own (32).
TEST_F(FIELDCMDTEST, ForcedMoveSpeedFromOneOn)
{
    const struct {
        const char *script;
        int16_t speed;
    } rows[] = {
        {"fc(npc, walk, 0, 2, 1, 0, -1);", 2},     {"fc(npc, walk, 0, 1, 1, 0, -1);", 1},
        {"fc(npc, walk, 0, 0, 1, 0, -1);", 32},    {"fc(npc, walk, 0, -1, 1, 0, -1);", 32},
        {"fc(npc, walkto, 1, 2, (4, 3));", 2},     {"fc(npc, walkto, 1, 1, (4, 3));", 1},
        {"fc(npc, walkto, 1, 0, (4, 3));", 32},    {"fc(npc, walkto, 1, -1, (4, 3));", 32},
    };
    for (const auto &r : rows) {
        c(1).forcespeed = 99;
        once(r.script);
        EXPECT_EQ(c(1).forcespeed, r.speed) << r.script;
    }
}

// Relative to the caller character or to the player; either missing counts as direction 0.
TEST_F(FIELDCMDTEST, DirectionRelativeToAMissingCharacterStartsFromZero)
{
    c(0).chara.dir = 6;
    once("fc(npc, dir, =, *6);");
    EXPECT_EQ(c(1).chara.dir, 6);
    SEVCALLER caller(0, -1, -1, -1, -1);
    run("fc(npc, dir, =, *6);", &caller);
    EXPECT_EQ(c(1).chara.dir, 12);
    fieldtask.playerindex = -1;
    once("fc(npc, dir, =, ~6);");
    EXPECT_EQ(c(1).chara.dir, 6);
}

// Riding the first character of the list (index 0) is riding like any other.
TEST_F(FIELDCMDTEST, RidingTheFirstCharacter)
{
    once("fc(npc, ride, set, hero);");
    EXPECT_EQ(c(1).chara.carrier, 0);
    EXPECT_EQ(once("fc(npc, ride, check, hero);"), 1);
    EXPECT_EQ(once("fc(npc, ride, check, box);"), 0);
    EXPECT_EQ(once("fc(npc, ride, check, *null);"), 0);
}

// An assignment takes any direction from 0 on; a negative one leaves the direction as it is.
TEST_F(FIELDCMDTEST, DirectionAssignedFromZeroOn)
{
    const struct {
        const char *script;
        int want;
    } rows[] = {{"fc(npc, dir, =, 1);", 1}, {"fc(npc, dir, =, 0);", 0}, {"fc(npc, dir, =, r);", 0},
                {"fc(npc, dir, =, -1);", 12}, {"fc(npc, dir, +=, 0);", 12}};
    for (const auto &r : rows) {
        c(1).chara.dir = 12;
        once(r.script);
        EXPECT_EQ(c(1).chara.dir, r.want) << r.script;
    }
}

// A pattern number at or past the end of the pattern table is ignored; the last one is taken.
TEST_F(FIELDCMDTEST, PatternNumberPastTheTableIsIgnored)
{
    SBUFFER two;
    two.adddata(0, 2);
    gamedb.mvpatterns.add(two);
    gamedb.mvpatterns.add(two);
    keymvpat = "p0,p1,p2,p3,";
    const struct {
        const char *script;
        int16_t pattern;
    } rows[] = {{"fc(npc, mvpat, 0, p1, 0);", 1}, {"fc(npc, mvpat, 0, p2, 0);", -1}, {"fc(npc, mvpat, 0, p3, 0);", -1}};
    for (const auto &r : rows) {
        c(1).chara.mvpat = -1;
        once(r.script);
        EXPECT_EQ(c(1).chara.mvpat, r.pattern) << r.script;
    }
}

// The sub-commands of an operator and an expression on a 16-bit field of the character: each
// assignment stores the value and gives it to the result register; a judgement leaves it; an
// operator byte with bit 7 only copies the value into the result register (the expression is
// read all the same).
TEST_F(FIELDCMDTEST, EveryExpressionFieldAssignsJudgesAndCopies)
{
    const struct {
        const char *word;
        int16_t &(*field)(CFCHARA &);
    } rows[] = {
        {"x", [](CFCHARA &c) -> int16_t & { return c.chara.x; }},
        {"y", [](CFCHARA &c) -> int16_t & { return c.chara.y; }},
        {"float", [](CFCHARA &c) -> int16_t & { return c.chara.z; }},
        {"jump", [](CFCHARA &c) -> int16_t & { return c.chara.vspeed; }},
        {"g", [](CFCHARA &c) -> int16_t & { return c.chara.gravity; }},
        {"spd", [](CFCHARA &c) -> int16_t & { return c.chara.speed; }},
        {"ans", [](CFCHARA &c) -> int16_t & { return c.pictures.walkspeed; }},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.word);
        const std::string sub = std::string("fc(npc, ") + r.word;
        once((sub + ", =, 11);").c_str());
        EXPECT_EQ(r.field(c(1)), 11);
        EXPECT_EQ(flag(1), 11);
        once((sub + ", +=, 2);").c_str());
        EXPECT_EQ(r.field(c(1)), 13);
        EXPECT_EQ(flag(1), 13);
        gamestate.flags.set(1, 0);
        EXPECT_EQ(once((sub + ", ==, 13);").c_str()), 1);
        EXPECT_EQ(once((sub + ", >, 13);").c_str()), 0);
        EXPECT_EQ(flag(1), 0);
        for (uint8_t op : {0x80, 0x80 | 20}) {
            gamestate.flags.set(1, 0);
            oncecode(unknownmode((sub + ", =, 5);").c_str(), (sub + ", +=, 5);").c_str(), op));
            EXPECT_EQ(r.field(c(1)), 13) << int(op);
            EXPECT_EQ(flag(1), 13) << int(op);
        }
        // Without a character a judgement is undefined and nothing else happens.
        gamestate.flags.set(1, 4);
        EXPECT_EQ(once((std::string("fc(ghost, ") + r.word + ", ==, 13);").c_str()), -1);
        oncecode(unknownmode((std::string("fc(ghost, ") + r.word + ", =, 5);").c_str(),
                             (std::string("fc(ghost, ") + r.word + ", +=, 5);").c_str(), 0x80));
        once((std::string("fc(ghost, ") + r.word + ", =, 5);").c_str());
        EXPECT_EQ(flag(1), 4);
    }
}

// walk in mode 1 counts a along the facing and b across it: forced x = dirx a + diry b, forced
// y = diry a + dirx b; the turn byte turns the walker by that much. Mode 0 takes a and b as they
// are and the turn byte as the new direction.
TEST_F(FIELDCMDTEST, WalkAlongAndAcrossTheFacing)
{
    const struct {
        const char *script;
        int dir;
        int16_t forcex, forcey;
        int wantdir;
    } rows[] = {
        {"fc(npc, walk, 1, 0, 0, 2, -1);", 0, 0, 2, 0},   {"fc(npc, walk, 1, 0, 1, 3, -1);", 12, 3, 1, 12},
        {"fc(npc, walk, 1, 0, 2, 1, -1);", 6, 3, 3, 6},   {"fc(npc, walk, 1, 0, 2, 1, -1);", 30, -3, -3, 30},
        {"fc(npc, walk, 1, 0, 1, 0, 12);", 40, 1, -1, 4}, {"fc(npc, walk, 1, 0, 1, 0, 0);", 40, 1, -1, 40},
        {"fc(npc, walk, 0, 0, -2, 5, 6);", 40, -2, 5, 6}, {"fc(npc, walk, 0, 0, -2, 5, 0);", 40, -2, 5, 0},
        {"fc(npc, walk, 0, 0, 1, 0, 47);", 40, 1, 0, 47}, {"fc(npc, walk, 0, 0, 1, 0, -1);", 40, 1, 0, 40},
        {"fc(npc, walk, 1, 0, 1, 0, 47);", 40, 1, -1, 39}, {"fc(npc, walk, 1, 0, 1, 0, -1);", 40, 1, -1, 40},
        {"fc(npc, walk, 0, 0, 1, 0, 60);", 40, 1, 0, 12}, // a turn of 60 steps is one of 12
    };
    for (const auto &r : rows) {
        c(1).chara.dir = uint8_t(r.dir);
        once(r.script);
        EXPECT_EQ(c(1).forcex, r.forcex) << r.script << " facing " << r.dir;
        EXPECT_EQ(c(1).forcey, r.forcey) << r.script << " facing " << r.dir;
        EXPECT_EQ(c(1).chara.dir, r.wantdir) << r.script << " facing " << r.dir;
    }
}

// walkto's flag bit 0 sets the forced move, one cell towards the target on each axis; bit 1
// turns the walker towards it; without either nothing changes.
TEST_F(FIELDCMDTEST, WalkToByItsFlagBits)
{
    const struct {
        const char *script;
        int16_t forcex, forcey; // 7: left as it was
        int dir;                // 30: left as it was
    } rows[] = {
        {"fc(npc, walkto, 1, 0, (3, 6));", 0, 1, 30},  {"fc(npc, walkto, 2, 0, (3, 6));", 7, 7, 12},
        {"fc(npc, walkto, 1, 0, (1, 0));", -1, -1, 30}, {"fc(npc, walkto, 0, 0, (1, 3));", 7, 7, 30},
        {"fc(npc, walkto, 3, 0, (9, 3));", 1, 0, 0},
    };
    for (const auto &r : rows) {
        c(1).forcex = c(1).forcey = 7;
        c(1).chara.dir = 30;
        once(r.script);
        EXPECT_EQ(c(1).forcex, r.forcex) << r.script;
        EXPECT_EQ(c(1).forcey, r.forcey) << r.script;
        EXPECT_EQ(c(1).chara.dir, r.dir) << r.script;
    }
}

// offable probes the character's own cell: inside the map, and the cell's required abilities all
// held by the other character's set, or by its own when the other is no character.
TEST_F(FIELDCMDTEST, OffableAsksWhetherTheCellTakesTheOther)
{
    fieldtask.grid.setcell(3, 3, 0, 1); // needs ability 5
    EXPECT_EQ(once("fc(npc, ride, offable, box);"), 0);
    EXPECT_EQ(once("fc(npc, ride, offable, ghost);"), 0);
    c(2).moveregions.add(5);
    EXPECT_EQ(once("fc(npc, ride, offable, box);"), 1);
    EXPECT_EQ(once("fc(npc, ride, offable, ghost);"), 0);
    c(1).moveregions.add(5);
    EXPECT_EQ(once("fc(npc, ride, offable, ghost);"), 1);
    c(2).moveregions.clear();
    EXPECT_EQ(once("fc(npc, ride, offable, box);"), 0);
    // A cell without requirements takes anyone; none outside the map.
    c(1).chara.x = 4;
    EXPECT_EQ(once("fc(npc, ride, offable, box);"), 1);
    c(1).chara.x = 10;
    EXPECT_EQ(once("fc(npc, ride, offable, box);"), 0);
}

// label only judges; an assignment operator changes nothing. resetchain puts the followers on
// their leader's cell with its direction.
TEST_F(FIELDCMDTEST, LabelOnlyJudgesAndResetChainGathersTheFollowers)
{
    EXPECT_EQ(once("fc(npc, label, =, box);"), -1);
    EXPECT_EQ(c(1).chara.id, 1);
    EXPECT_EQ(once("fc(npc, label, !=, box);"), 1);
    c(1).chara.leader = 0;
    c(0).chara.dir = 24;
    // The height, vertical speed, map and visibility come along too.
    c(0).chara.z = 7;
    c(0).chara.vspeed = -3;
    c(0).chara.map = 5;
    c(0).chara.visible = 0;
    c(1).chara.visible = 1;
    once("fc(hero, resetchain);");
    EXPECT_EQ(c(1).chara.x, 2);
    EXPECT_EQ(c(1).chara.y, 3);
    EXPECT_EQ(c(1).chara.dir, 24);
    EXPECT_EQ(c(1).chara.z, 7);
    EXPECT_EQ(c(1).chara.vspeed, -3);
    EXPECT_EQ(c(1).chara.map, 5);
    EXPECT_EQ(c(1).chara.visible, 0);
    EXPECT_EQ(c(2).chara.x, 4);
}

// The animation sub-commands work on the character's own player: a one-shot of the kind from its
// picture set, the end of its loops, its linked motion.
TEST_F(FIELDCMDTEST, AnimationSubCommandsChangeTheCharacter)
{
    SSRCIND e;
    e.key = 1;
    e.value = 4;
    c(1).pictures.walkpics.add(e);
    once("fc(npc, startan, *1, 2);");
    EXPECT_EQ(c(1).chara.oneshot, 4);
    EXPECT_EQ(c(1).chara.loopcount, 2);
    c(1).chara.loopcount = 5;
    once("fc(npc, endan);");
    EXPECT_EQ(c(1).chara.loopcount, 0);
    once("fc(npc, setdown, *2, 1);");
    EXPECT_EQ(c(1).chara.action, 2);
    EXPECT_EQ(c(1).chara.actionmode, 1);
}

// Position mode 4 starts from the current party's stored place: its cell for move, its facing
// for dir; without a current party it adds nothing.
TEST_F(PARTYCMDTEST, PlacesFromThePartysStoredPosition)
{
    party(0).partyc.set16(SPARTY_C::CELLX, 5);
    party(0).partyc.set16(SPARTY_C::CELLY, 6);
    party(0).partyc.set8(SPARTY_C::FACING, 12);
    once("fc(npc, move, ret:1, ret:-1, );");
    EXPECT_EQ(c(1).chara.x, 6);
    EXPECT_EQ(c(1).chara.y, 5);
    once("fc(npc, dir, =, ret:u);");
    EXPECT_EQ(c(1).chara.dir, 0);
    EXPECT_EQ(once("fc(npc, mvable, ret:4, ret:0);"), 1);
    EXPECT_EQ(once("fc(npc, mvable, ret:5, ret:0);"), 0);
    gamestate.party = -1;
    once("fc(npc, move, ret:1, ret:2, );");
    EXPECT_EQ(c(1).chara.x, 1);
    EXPECT_EQ(c(1).chara.y, 2);
    once("fc(npc, dir, =, ret:u);");
    EXPECT_EQ(c(1).chara.dir, 36);
}

// What the character's own definition gives, read from the map's record in the data file: the
// music and volume of *def and def, the cell and facing of position mode 5, the walking picture of
// +reset. The character itself stands elsewhere with other values.
TEST_F(FIELDCMDTEST, TheDefinitionGivesMusicPlaceAndPicture)
{
    // Before the record is there, reset finds no definition: it changes nothing and leaves every
    // character's picture as it is.
    const auto walkpics = c(1).pictures.walkpics;
    c(1).pictures.walkpics.add(SSRCIND{0, 8});
    c(1).chara.picture = -1;
    const int16_t x = c(1).chara.x;
    once("fc(npc, reset);");
    EXPECT_EQ(c(1).chara.x, x);
    EXPECT_EQ(c(1).chara.picture, -1);
    c(1).pictures.walkpics = walkpics;
    TEMPFOLDER folder;
    const std::string path = (std::filesystem::path(folder.path()) / "b_info.dat").string();
    const std::string oldpath = getdatafilepath();
    CFLDMAPINFO map;
    map.charas = fieldtask.mapinfo.charas;
    CFCHARA &defined = *map.charas.get(1);
    defined.chara.x = 6;
    defined.chara.y = 1;
    defined.chara.dir = 12;
    defined.chara.music = SMUSICSET{4, -250};
    defined.pictures.walkpics.add(SSRCIND{0, 8});
    DATAFILEBUILDER file;
    SBUFFER record;
    map.write(record);
    file.addrecord(SECTION_MAPS, record);
    ASSERT_TRUE(file.save(path));
    setdatafilepath(path.c_str());
    REPORTCAPTURE reports;
    const struct {
        const char *script;
        SMUSICSET music;
    } musics[] = {
        {"fc(npc, bgm, =, *def:def);", {4, -250}},
        {"fc(npc, bgm, =, *def:-3);", {4, -3}},
        {"fc(npc, bgm, =, *nochange:def);", {-2, -250}},
        {"fc(npc, bgm, +=, *def:nochange);", {4, -100}},
    };
    for (const auto &r : musics) {
        c(1).chara.music = SMUSICSET{7, -100};
        once(r.script);
        EXPECT_EQ(c(1).chara.music, r.music) << r.script;
    }
    once("fc(npc, move, i1, i0, );");
    EXPECT_EQ(c(1).chara.x, 7);
    EXPECT_EQ(c(1).chara.y, 1);
    c(1).chara.dir = 0;
    once("fc(npc, dir, =, id);");
    EXPECT_EQ(c(1).chara.dir, 24);
    once("fc(npc, pic, =, +reset);");
    EXPECT_EQ(c(1).pictures.walkpics.findvalue(0), 8);
    // reset takes the whole definition back and shows its walking picture at once.
    c(1).pictures.walkpics.items.clear();
    c(1).chara.picture = -1;
    once("fc(npc, reset);");
    EXPECT_EQ(c(1).chara.x, 6);
    EXPECT_EQ(c(1).chara.y, 1);
    EXPECT_EQ(c(1).chara.picture, 8);
    setdatafilepath(oldpath.c_str());
}

// Position mode 6 starts from an entry of a move-point list of the data file: its facing for dir,
// its cell for move; a key the list has no entry for adds nothing (dir takes the value itself).
TEST_F(FIELDCMDTEST, PlacesFromAMovePointEntry)
{
    SWARPENTRY e;
    e.x = 5;
    e.y = 6;
    e.dir = 12;
    e.target = 2; // box
    MOVEPOINTFILE file({e});
    ASSERT_TRUE(file.saved);
    REPORTCAPTURE reports;
    once("fc(npc, dir, =, wp:u, 0, box);");
    EXPECT_EQ(c(1).chara.dir, 0);
    once("fc(npc, dir, =, wp:d, 0, npc);");
    EXPECT_EQ(c(1).chara.dir, 12);
    once("fc(npc, move, wp:1, 0, box, wp:-1, 0, box, );");
    EXPECT_EQ(c(1).chara.x, 6);
    EXPECT_EQ(c(1).chara.y, 5);
    once("fc(npc, move, wp:1, 0, npc, wp:2, 0, npc, );");
    EXPECT_EQ(c(1).chara.x, 1);
    EXPECT_EQ(c(1).chara.y, 2);
}

// A character moved jumps onto the cell at once: caught between two cells, it stands on the new
// one afterwards, whichever way the view goes. Without a view word the view stays.
TEST_F(FIELDCMDTEST, AMovedCharacterStandsOnItsNewCell)
{
    for (const char *script : {"fc(npc, move, 6, 5, );", "fc(npc, move, 6, 5, slide);", "fc(npc, move, 6, 5, center);"}) {
        c(1).chara.x = 3;
        c(1).chara.y = 3;
        c(1).chara.subx = -64;
        c(1).chara.suby = 32;
        fieldtask.view.viewx = 10;
        fieldtask.view.viewy = 20;
        once(script);
        if (script[std::strlen(script) - 3] == ',') {
            EXPECT_EQ(fieldtask.view.viewx, 10);
            EXPECT_EQ(fieldtask.view.viewy, 20);
        }
        EXPECT_EQ(c(1).chara.x, 6) << script;
        EXPECT_EQ(c(1).chara.y, 5) << script;
        EXPECT_EQ(c(1).chara.subx, 0) << script;
        EXPECT_EQ(c(1).chara.suby, 0) << script;
    }
}

// The wait counter and the character flags are judged as well as set.
TEST_F(FIELDCMDTEST, WaitCounterAndFlagsAreJudged)
{
    run("fc(box, wait, =, 9); fc(box, moveflag, =, nd|hs);");
    const struct {
        const char *script;
        int8_t judged;
    } rows[] = {
        {"fc(box, wait, ==, 9);", 1},          {"fc(box, wait, >, 9);", 0},       {"fc(box, wait, >, 8);", 1},
        {"fc(box, moveflag, ==, nd|hs);", 1}, {"fc(box, moveflag, ==, nd);", 0}, {"fc(ghost, wait, ==, 0);", -1},
    };
    for (const auto &r : rows)
        EXPECT_EQ(once(r.script), r.judged) << r.script;
    EXPECT_EQ(c(2).chara.wait, 9);
    EXPECT_EQ(c(2).chara.flags, CHARAFLAG_ND | CHARAFLAG_HS);
}

// Toward another character the target is that character's cell, both its column and its row; a
// reference to no character aims at cell (0, 0).
TEST_F(FIELDCMDTEST, WalkToACharacterAimsAtItsCell)
{
    const struct {
        int boxx, boxy;
        const char *script;
        int16_t forcex, forcey;
        int dir;
    } rows[] = {
        {4, 6, "fc(npc, walkto, 3, 0, box);", 1, 1, 10},   {3, 1, "fc(npc, walkto, 3, 0, box);", 0, -1, 36},
        {1, 3, "fc(npc, walkto, 3, 0, box);", -1, 0, 24},  {3, 3, "fc(npc, walkto, 3, 0, box);", 0, 0, 0},
        {4, 6, "fc(npc, walkto, 3, 0, ghost);", -1, -1, 30},
    };
    for (const auto &r : rows) {
        c(1).chara.x = 3;
        c(1).chara.y = 3;
        c(1).chara.dir = 5;
        c(2).chara.x = int16_t(r.boxx);
        c(2).chara.y = int16_t(r.boxy);
        c(1).forcex = c(1).forcey = 7;
        once(r.script);
        EXPECT_EQ(c(1).forcex, r.forcex) << r.script << " box at " << r.boxx << "," << r.boxy;
        EXPECT_EQ(c(1).forcey, r.forcey) << r.script << " box at " << r.boxx << "," << r.boxy;
        if (r.forcex || r.forcey) {
            EXPECT_EQ(c(1).chara.dir, r.dir) << r.script << " box at " << r.boxx << "," << r.boxy;
        }
    }
}

// A character that rides already stays on its carrier when told to ride another; a reference
// that names no character neither mounts it nor gets it off.
TEST_F(FIELDCMDTEST, ARiderStaysOnItsCarrier)
{
    once("fc(npc, ride, set, box);");
    once("fc(npc, ride, set, hero);");
    EXPECT_EQ(c(1).chara.carrier, 2);
    EXPECT_EQ(once("fc(npc, ride, check, hero);"), 0);
    once("fc(npc, ride, set, ghost);");
    EXPECT_EQ(c(1).chara.carrier, 2);
    once("fc(npc, ride, set, *null);");
    once("fc(npc, ride, set, ghost);");
    EXPECT_EQ(c(1).chara.carrier, -1);
    EXPECT_EQ(once("fc(npc, ride, check, ghost);"), 0);
}

// Hiding a character hides the characters that follow it; shown again, it brings them onto its
// own cell, facing its way. A character that follows nobody stays as it is.
TEST_F(FIELDCMDTEST, FollowersHideAndShowWithTheirLeader)
{
    c(1).chara.leader = 0; // npc follows hero
    once("fc(hero, apr, =, 0);");
    EXPECT_EQ(c(0).chara.visible, 0);
    EXPECT_EQ(c(1).chara.visible, 0);
    EXPECT_EQ(c(2).chara.visible, 1);
    c(0).chara.x = 6;
    c(0).chara.y = 5;
    c(0).chara.dir = 12;
    c(1).chara.dir = 30;
    once("fc(hero, apr, =, 1);");
    EXPECT_EQ(c(1).chara.visible, 1);
    EXPECT_EQ(c(1).chara.dir, 12);
    EXPECT_EQ(c(1).chara.x, 6);
    EXPECT_EQ(c(1).chara.y, 5);
    EXPECT_EQ(c(2).chara.visible, 1);
    EXPECT_EQ(c(2).chara.x, 4);
}

// On a map larger than the screen the view word center puts the character in the middle of the
// screen: the view stands at its cell's pixel less half the screen (320 across, 240 down), from
// a view before it or past it alike.
TEST_F(FIELDCMDTEST, CenterPutsTheCharacterMidScreenOnALargeMap)
{
    fieldtask.grid = CMAP(60, 40, 1, 0);
    const struct {
        int32_t viewx, viewy;
    } before[] = {{0, 0}, {1200, 700}, {0, 700}, {1200, 0}};
    for (const auto &b : before) {
        fieldtask.view.viewx = b.viewx;
        fieldtask.view.viewy = b.viewy;
        once("fc(npc, move, 30, 20, center);");
        EXPECT_EQ(fieldtask.view.viewx, 30 * 32 - 320) << b.viewx << "," << b.viewy;
        EXPECT_EQ(fieldtask.view.viewy, 20 * 32 - 240) << b.viewx << "," << b.viewy;
    }
}

// Showing a character or putting it on the current map refreshes the field's characters: it takes
// its walking picture (key 0 of its pictures) at once.
TEST_F(FIELDCMDTEST, ShownOrMovedOntoTheMapACharacterTakesItsWalkingPicture)
{
    const struct {
        const char *script;
        uint8_t visible;
        int16_t map;
    } rows[] = {
        {"fc(box, apr, =, 1);", 0, 0},
        {"fc(box, map, =, m0);", 1, 3},
    };
    for (const auto &r : rows) {
        c(2).pictures.walkpics.items.clear();
        c(2).pictures.walkpics.add(SSRCIND{0, 6});
        c(2).chara.visible = r.visible;
        c(2).chara.map = r.map;
        c(2).chara.picture = -1;
        once(r.script);
        EXPECT_EQ(c(2).chara.visible, 1) << r.script;
        EXPECT_EQ(c(2).chara.map, 0) << r.script;
        EXPECT_EQ(c(2).chara.picture, 6) << r.script;
    }
}

// A map reference through a move-point list gives the map of the list's entry for the key; a
// list that is not there, a negative list and a key without an entry give -5.
TEST_F(FIELDCMDTEST, AMapReferenceThroughAMovePointList)
{
    SWARPENTRY first, second;
    first.target = 2; // box
    first.map = 3;
    second.target = 0; // hero
    second.map = 0;
    MOVEPOINTFILE file({first, second});
    ASSERT_TRUE(file.saved);
    REPORTCAPTURE reports;
    const struct {
        const char *script;
        int map;
    } rows[] = {
        {"fc(npc, map, ==, *wp, 0, box);", 3},   {"fc(npc, map, ==, *wp, 0, hero);", 0},
        {"fc(npc, map, ==, *wp, 0, npc);", -5},  {"fc(npc, map, ==, *wp, 1, box);", -5},
        {"fc(npc, map, ==, *wp, 0 - 1, box);", -5},
    };
    for (const auto &r : rows) {
        gamestate.flags.set(1, 99);
        once(r.script);
        EXPECT_EQ(gamestate.flags.get(1), r.map) << r.script;
    }
    once("fc(npc, map, =, *wp, 0, box);");
    EXPECT_EQ(c(1).chara.map, 3);
}

// A turned axis runs along the facing of its mode's character: the player's for "~", the caller
// character's for "*", this character's for every other mode, no prefix too; a turned y operand
// adds to both coordinates as a turned x operand does. The bases of the modes come on top.
TEST_F(FIELDCMDTEST, ATurnedAxisRunsAlongItsModesCharacter)
{
    const struct {
        const char *script;
        int x, y;
    } rows[] = {
        {"fc(npc, move, ~^1, +0, );", 2, 6},  // the player at (2, 3) faces down
        {"fc(npc, move, *^1, +0, );", 3, 5},  // the caller, box at (4, 3), faces left
        {"fc(npc, move, ^1, +0, );", 1, 5},   // no mode: the npc's own facing (right), no base
        {"fc(npc, move, +0, +^1, );", 7, 5},  // y along the npc's facing right: x gains
        {"fc(npc, move, +0, ~^1, );", 6, 4},  // y along the player's facing, from the player's row
        {"fc(npc, move, +^1, ~^1, );", 7, 4}, // both turned, each by its own character
    };
    SEVCALLER caller(2, -1, -1, -1, -1);
    for (const auto &r : rows) {
        c(0).chara.dir = 12;
        c(1).chara.dir = 0;
        c(2).chara.dir = 24;
        c(1).chara.x = 6;
        c(1).chara.y = 5;
        run(r.script, &caller);
        EXPECT_EQ(c(1).chara.x, r.x) << r.script;
        EXPECT_EQ(c(1).chara.y, r.y) << r.script;
    }
}
