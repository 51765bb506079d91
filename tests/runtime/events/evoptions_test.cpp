// Window options, music requests, the family handler table and the position sub-commands.
#include <gtest/gtest.h>

#include "core/data/mapcells.h"
#include "evfixture.h"
#include "runtime/events/evcommands.h"
#include "runtime/events/evoptions.h"
#include "runtime/host/host.h"
#include "runtime/host/pictureplayer.h"

TEST_F(EVENTTEST, WindowOptionsMerge)
{
    gamedb.base.winstyle.colours[1] = 111;
    gamedb.base.winstyle.frame = 12;
    gamedb.base.winstyle.greyalpha = 33;
    SWINSTYLEHEAD style;
    style.colours[0] = 5;
    style.colours[1] = 6;
    style.colours[2] = 7;
    style.frame = 8;
    style.background = 9;
    style.greyalpha = 10;
    SWINOPTS opts;
    opts.colours[1] = -5;
    opts.colours[2] = -6;
    opts.colours[3] = 77;
    opts.frame = -5;
    opts.background = -6;
    opts.greyalpha = int8_t(251);
    opts.tiling = int8_t(250);
    mergewinopts(style, opts, nullptr);
    EXPECT_EQ(style.colours[0], 5);   // kept
    EXPECT_EQ(style.colours[1], 111); // database default
    EXPECT_EQ(style.colours[2], 0);   // no field: 0 for a colour
    EXPECT_EQ(style.colours[3], 77);
    EXPECT_EQ(style.frame, 12);
    EXPECT_EQ(style.background, -1);  // no field: -1 for a picture
    EXPECT_EQ(style.greyalpha, 33);
    EXPECT_EQ(style.tiling, 0);
    usefield();
    field.task.winstyle.head.colours[2] = 222;
    field.task.winstyle.head.background = 4;
    mergewinopts(style, opts, fieldptr());
    EXPECT_EQ(style.colours[2], 222);
    EXPECT_EQ(style.background, 4);
    gamedb.base.winstyle = SWINSTYLEHEAD();
}

// Every field asked of a field task that is not there: 0 for the 32-bit values and the bytes, no
// picture (-1) for each of the five 16-bit picture ids.
TEST_F(EVENTTEST, WindowOptionsOfAMissingFieldGiveZeroOrNoPicture)
{
    SWINSTYLEHEAD style;
    for (int32_t &c : style.colours)
        c = 9;
    style.greyalpha = style.tiling = 9;
    for (int16_t &c : style.cursors)
        c = 9;
    style.frame = style.background = 9;
    SWINOPTS opts;
    for (int32_t &c : opts.colours)
        c = -6;
    opts.greyalpha = opts.tiling = int8_t(250);
    for (int16_t &c : opts.cursors)
        c = -6;
    opts.frame = opts.background = -6;
    mergewinopts(style, opts, nullptr);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(style.colours[i], 0) << i;
    EXPECT_EQ(style.greyalpha, 0);
    EXPECT_EQ(style.tiling, 0);
    for (int i = 0; i < 3; i++)
        EXPECT_EQ(style.cursors[i], -1) << i;
    EXPECT_EQ(style.frame, -1);
    EXPECT_EQ(style.background, -1);
}

// Every field of the window options under every option value, with and without a field task:
// -2 (254 for the bytes) keeps the style's value, -5 (251) takes the database default, -6 (250)
// the field task's value, any other value is taken as it stands.
TEST_F(EVENTTEST, EveryWindowOptionFieldUnderEveryOptionValue)
{
    auto fill = [](SWINSTYLEHEAD &h, int base) {
        for (int i = 0; i < 6; i++)
            h.colours[i] = base + i;
        h.greyalpha = int8_t(base / 10 + 6);
        h.tiling = int8_t(base / 10 + 7);
        for (int i = 0; i < 3; i++)
            h.cursors[i] = int16_t(base + 8 + i);
        h.frame = int16_t(base + 11);
        h.background = int16_t(base + 12);
    };
    auto fields = [](const SWINSTYLEHEAD &h) {
        std::vector<int64_t> v(h.colours, h.colours + 6);
        v.push_back(h.greyalpha);
        v.push_back(h.tiling);
        v.insert(v.end(), h.cursors, h.cursors + 3);
        v.push_back(h.frame);
        v.push_back(h.background);
        return v;
    };
    usefield();
    fill(gamedb.base.winstyle, 100);
    fill(field.task.winstyle.head, 200);
    SWINSTYLEHEAD style0, base, fieldhead;
    fill(style0, 300);
    fill(base, 100);
    fill(fieldhead, 200);
    SWINSTYLEHEAD none; // no field task: 0 for the values and bytes, -1 for the picture ids
    for (int i = 0; i < 6; i++)
        none.colours[i] = 0;
    none.greyalpha = none.tiling = 0;
    for (int i = 0; i < 3; i++)
        none.cursors[i] = -1;
    none.frame = none.background = -1;
    const struct {
        int32_t wide;
        uint8_t byte;
        bool withfield;
        const SWINSTYLEHEAD *gives;
    } rows[] = {
        {-2, 254, true, &style0}, {-2, 254, false, &style0}, {-5, 251, true, &base},   {-5, 251, false, &base},
        {-6, 250, true, &fieldhead}, {-6, 250, false, &none}, {0, 0, true, nullptr}, {-3, 253, false, nullptr},
    };
    for (const auto &r : rows) {
        SWINOPTS opts;
        for (int32_t &c : opts.colours)
            c = r.wide;
        opts.greyalpha = opts.tiling = int8_t(r.byte);
        for (int16_t &c : opts.cursors)
            c = int16_t(r.wide);
        opts.frame = opts.background = int16_t(r.wide);
        SWINSTYLEHEAD style = style0;
        mergewinopts(style, opts, r.withfield ? fieldptr() : nullptr);
        std::vector<int64_t> expect;
        if (r.gives) {
            expect = fields(*r.gives);
        } else {
            expect.assign(13, r.wide);
            expect[6] = expect[7] = int8_t(r.byte);
        }
        EXPECT_EQ(fields(style), expect) << r.wide << (r.withfield ? " with a field" : " without a field");
    }
    gamedb.base.winstyle = SWINSTYLEHEAD();
}

// The music number unless it is -2; the volume offset when it is 0 or below.
TEST_F(EVENTTEST, MusicMergeRows)
{
    const struct {
        int16_t music;
        int32_t mode;
        int16_t expectmusic;
        int32_t expectmode;
    } rows[] = {
        {-2, 50, 3, -100}, {-2, 1, 3, -100}, {-2, 0, 3, 0}, {-1, -1, -1, -1}, {-3, -20, -3, -20}, {0, 5, 0, -100},
        {7, -20, 7, -20},
    };
    for (const auto &r : rows) {
        SMUSICSET request;
        request.music = 3;
        request.mode = -100;
        SMUSICSET given;
        given.music = r.music;
        given.mode = r.mode;
        mergemusic(request, given);
        EXPECT_EQ(request.music, r.expectmusic) << r.music << " " << r.mode;
        EXPECT_EQ(request.mode, r.expectmode) << r.music << " " << r.mode;
    }
}

TEST_F(EVENTTEST, MusicMerge)
{
    SMUSICSET request;
    request.music = 3;
    request.mode = -100;
    SMUSICSET given;
    given.music = -2;
    given.mode = 50;
    mergemusic(request, given);
    EXPECT_EQ(request.music, 3);
    EXPECT_EQ(request.mode, -100); // a positive offset keeps the old one
    given.music = 7;
    given.mode = -20;
    mergemusic(request, given);
    EXPECT_EQ(request.music, 7);
    EXPECT_EQ(request.mode, -20);
}

// The first id of a list, whether the list holds it alone or before others; an empty list has
// none.
TEST_F(EVENTTEST, FirstIdIs)
{
    const struct {
        SINDEXARRAY list;
        int16_t id;
        bool want;
    } rows[] = {
        {SINDEXARRAY{}, -5, false},     {SINDEXARRAY{-5}, -5, true},  {SINDEXARRAY{-8}, -8, true},
        {SINDEXARRAY{-8}, -5, false},   {SINDEXARRAY{0}, 0, true},    {SINDEXARRAY{-5, 2}, -5, true},
        {SINDEXARRAY{2, -5}, -5, false},
    };
    for (const auto &r : rows)
        EXPECT_EQ(firstidis(r.list, r.id), r.want) << r.list.count() << " " << r.id;
}

namespace {

int waits = 0;
int waithandler(SEVRUNNER &context, uint32_t start, SJUDGE &)
{
    uint32_t &pc = context.pc;
    int16_t n = int16_t(context.code.data()[pc] | context.code.data()[pc + 1] << 8);
    pc += 2;
    if (++waits < n) {
        pc = start; // run again at the next step
        return 1;
    }
    return 0;
}

} // namespace

TEST_F(EVENTTEST, FamilyHandlersRunTheirCommands)
{
    waits = 0;
    evcommands[81] = waithandler;
    int e = common("wait(3); evflag(w2, =, 1);");
    EXPECT_EQ(runcommon(e), 3);
    EXPECT_EQ(flag(2), 1);
    evcommands[81] = nullptr;
}

TEST_F(EVENTTEST, PositionSubCommands)
{
    SPOSINFO0 pos;
    pos.regions.add(1);
    SBUFFER code;
    code.adddata(0, 1);  // blrgn
    code.adddata(32, 1); // |=
    code.adddata(2, 2);
    code.adddata(1, 2);
    code.adddata(4, 2);
    code.adddata(2, 1);  // evtime
    code.adddata(0x41, 1);
    code.adddata(3, 1);  // height +=
    code.adddata(21, 1);
    code.adddata(5, 2);
    code.adddata(3, 1);  // height >
    code.adddata(2, 1);
    code.adddata(4, 2);
    code.adddata(1, 1);  // event 0:3 with one argument
    code.adddata(0, 2);
    code.adddata(3, 2);
    code.adddata(1, 2);
    code.adddata(9, 4);
    code.adddata(0, 4);
    SEVRUNNER context(SEVSCENE{&task, nullptr, nullptr, nullptr}, &code, nullptr, nullptr, false, -1, nullptr);
    SJUDGE j;
    for (int i = 0; i < 5; i++)
        posinfocmd(context, &pos, j);
    EXPECT_EQ(context.pc, code.len());
    EXPECT_EQ(pos.regions.ids(), (std::vector<int16_t>{1, 4}));
    EXPECT_EQ(pos.pos.flags, 0x41);
    EXPECT_EQ(pos.pos.height, 5);
    EXPECT_EQ(j.value, 1);
    EXPECT_EQ(pos.event.kind, 0);
    EXPECT_EQ(pos.event.index, 3);
    EXPECT_EQ(pos.event.args.get(0), 9);
    // Without a position: the same operands are read, judgements are undefined.
    context.pc = 0;
    SJUDGE k;
    k.apply(1);
    for (int i = 0; i < 5; i++)
        posinfocmd(context, nullptr, k);
    EXPECT_EQ(context.pc, code.len());
    EXPECT_EQ(k.value, -1);
}

// The height's operator: every byte below 20 is a judgement (19 among them, which compares
// nothing and leaves the height), from 20 on an assignment.
TEST_F(EVENTTEST, PositionHeightJudgedBelowTwentyAssignedFromTwenty)
{
    const struct {
        uint8_t op;
        int16_t value;
        int8_t judged;
        int16_t height;
    } rows[] = {
        {0, 5, 1, 5}, {13, 5, 1, 5}, {19, 5, 0, 5}, {19, 9, 0, 5}, {20, 9, -1, 9}, {21, 9, -1, 14}, {22, 2, -1, 3},
    };
    for (const auto &r : rows) {
        SPOSINFO0 pos;
        pos.pos.height = 5;
        SBUFFER code;
        code.adddata(3, 1); // height
        code.adddata(r.op, 1);
        code.adddata(uint16_t(r.value), 2);
        SEVRUNNER context(SEVSCENE{&task, nullptr, nullptr, nullptr}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE j;
        posinfocmd(context, &pos, j);
        EXPECT_EQ(context.pc, code.len()) << int(r.op);
        EXPECT_EQ(j.value, r.judged) << int(r.op);
        EXPECT_EQ(pos.pos.height, r.height) << int(r.op);
    }
}

namespace {

int64_t playedkind = -1;
int16_t playedloops = 0;

} // namespace

TEST_F(EVENTTEST, AnimationSubCommands)
{
    SANIPLAYER player;
    player.oneshot = 3;
    player.loopcount = 5;
    player.actioncounter = 2;
    SBUFFER code;
    code.adddata(2, 1); // endan
    code.adddata(3, 1); // waitedan
    code.adddata(5, 1); // waitdown
    code.adddata(0, 1); // startan kind 9, 2 loops
    SBUFFER kind = ex("9");
    kind.write(code);
    code.adddata(2, 2);
    SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
    SJUDGE j;
    EXPECT_EQ(animcmd(context, &player, PIC_WALK, nullptr, nullptr, 0, j), 0);
    EXPECT_EQ(player.loopcount, 0);
    uint32_t at = context.pc;
    EXPECT_EQ(animcmd(context, &player, PIC_WALK, nullptr, nullptr, at, j), 1); // the one-shot still plays
    EXPECT_EQ(context.pc, at);
    player.oneshot = 0xFFFE;
    EXPECT_EQ(animcmd(context, &player, PIC_WALK, nullptr, nullptr, at, j), 0);
    at = context.pc;
    EXPECT_EQ(animcmd(context, &player, PIC_WALK, nullptr, nullptr, at, j), 1);
    player.actioncounter = 0;
    EXPECT_EQ(animcmd(context, &player, PIC_WALK, nullptr, nullptr, at, j), 0);
    playedkind = -1;
    evworld.playanimation = [](CFCHARA *, int64_t k, int16_t loops) {
        playedkind = k;
        playedloops = loops;
    };
    CFCHARA *someone = reinterpret_cast<CFCHARA *>(&player);
    EXPECT_EQ(animcmd(context, &player, PIC_WALK, someone, nullptr, context.pc, j), 0);
    EXPECT_EQ(playedkind, 9);
    EXPECT_EQ(playedloops, 2);
    EXPECT_EQ(context.pc, code.len());
}
// Without a position the sub-commands read their operands: a judgement becomes undefined, an
// assignment leaves the judgement as it was.
TEST_F(EVENTTEST, PositionSubCommandsWithoutAPositionJudgeNothing)
{
    const struct {
        uint8_t sub, op;
        int8_t judged;
    } rows[] = {
        {0, 0, -1}, {0, 19, -1}, {0, 20, 1}, {0, 32, 1}, {3, 0, -1}, {3, 19, -1}, {3, 20, 1}, {3, 21, 1},
        {2, 0, 1},  {1, 0, 1},
    };
    for (const auto &r : rows) {
        SBUFFER code;
        code.adddata(r.sub, 1);
        if (r.sub == 0) {
            code.adddata(r.op, 1);
            code.adddata(1, 2);
            code.adddata(4, 2);
        } else if (r.sub == 3) {
            code.adddata(r.op, 1);
            code.adddata(5, 2);
        } else if (r.sub == 2) {
            code.adddata(0x41, 1);
        } else {
            code.adddata(0, 2);
            code.adddata(3, 2);
            code.adddata(0, 2);
        }
        SEVRUNNER context(SEVSCENE{&task}, &code, nullptr, nullptr, false, -1, nullptr);
        SJUDGE judge;
        judge.apply(1);
        posinfocmd(context, nullptr, judge);
        EXPECT_EQ(context.pc, code.len()) << int(r.sub) << " " << int(r.op);
        EXPECT_EQ(judge.value, r.judged) << int(r.sub) << " " << int(r.op);
    }
}

// A message or choice window starts from the style of the task that runs the event, or of the
// root task for an event without one, or the game's default without either.
TEST_F(EVENTTEST, EventWindowsStartFromTheOwnersStyle)
{
    CEVTESTTASK root;
    CESSENCE *const savedgame = game;
    gamedb.base.winstyle.colours[0] = 0x303030;
    task.winstyle.head.colours[0] = 0x101010;
    root.winstyle.head.colours[0] = 0x202020;
    SWINOPTS keep; // every field kept
    SBUFFER none;
    SEVRUNNER owned(SEVSCENE{&task}, &none, nullptr, nullptr, false, -1, nullptr);
    SEVRUNNER ownerless(SEVSCENE{nullptr}, &none, nullptr, nullptr, false, -1, nullptr);
    game = &root;
    EXPECT_EQ(eventwinstyle(owned, keep).colours[0], 0x101010);
    EXPECT_EQ(eventwinstyle(ownerless, keep).colours[0], 0x202020);
    game = nullptr;
    EXPECT_EQ(eventwinstyle(ownerless, keep).colours[0], 0x303030);
    // The options are merged over it.
    SWINOPTS given;
    given.colours[0] = 0x404040;
    EXPECT_EQ(eventwinstyle(owned, given).colours[0], 0x404040);
    game = savedgame;
    gamedb.base.winstyle = SWINSTYLEHEAD();
}

