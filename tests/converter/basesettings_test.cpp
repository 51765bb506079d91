// The base settings file: a file that fills every line converts without a report, reads back
// byte-identical, and stores each line's values at their places in the 3200-byte block.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "basefixture.h"
#include "converter/basefile.h"
#include "converter/gamedbsection.h"
#include "converter/infolists.h"
#include "converter/baseloaders.h"
#include "converter/driver.h"
#include "converter/progress.h"
#include "core/data/gamedb.h"
#include "core/data/serial.h"
#include "tests/support/logfile.h"

namespace {

using V = std::vector<std::string>;

V loglines(const TEMPGAME &game) { return logmessages(game.read("log.txt")); }

class BaseSettings : public ::testing::Test {
protected:
    void TearDown() override
    {
        warnlevel = 0;
        warnduplicates = 0;
    }
    // Loads base.txt into a new database; the reports are kept in capture.
    std::unique_ptr<SGAMEDB> load()
    {
        game.write();
        std::remove("log.txt");
        auto db = std::make_unique<SGAMEDB>();
        capture.clear();
        EXPECT_TRUE(loadbase(*db));
        return db;
    }
    std::vector<uint8_t> block(const SGAMEDB &db)
    {
        std::vector<uint8_t> raw(SGAMEDB_C::size);
        db.base.toraw(raw.data());
        return raw;
    }
    BASEGAME game;
    REPORTCAPTURE capture;
};

int16_t i16(const std::vector<uint8_t> &b, size_t at)
{
    return int16_t(b[at] | b[at + 1] << 8);
}
int32_t i32(const std::vector<uint8_t> &b, size_t at)
{
    return int32_t(uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24);
}
double real(const std::vector<uint8_t> &b, size_t at)
{
    return omra::ser::getreal(b.data() + at);
}
int64_t i64(const std::vector<uint8_t> &b, size_t at)
{
    return omra::ser::get64(b.data() + at);
}
std::string text(const std::vector<uint8_t> &b, size_t at)
{
    return std::string(reinterpret_cast<const char *>(b.data() + at));
}

TEST_F(BaseSettings, FullFileConvertsWithoutReports)
{
    auto db = load();
    EXPECT_EQ(capture.texts(), V{});
    EXPECT_STREQ(db->title, "My Game");
    EXPECT_EQ(db->titlepictures.ids(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(warnlevel, 3);
    EXPECT_EQ(warnduplicates, 2);
    EXPECT_EQ(db->systexts[0], "text0");
    EXPECT_EQ(db->systexts[51], "text51");
    EXPECT_EQ(db->dmgeqsets.count(), 1);
    EXPECT_EQ(db->ustimes.count(), 1);
    ASSERT_EQ(db->commonskills.count(), 1);
    EXPECT_EQ(db->commonevents.count(), 2);
    EXPECT_EQ(initbtlflags.values(), (std::vector<int32_t>{1, 4, 3}));
}

TEST_F(BaseSettings, SectionReadsBackByteIdentical)
{
    auto db = load();
    SBUFFER first;
    db->write(first);
    SGAMEDB again;
    uint32_t cursor = 0;
    ASSERT_TRUE(again.read(first, cursor));
    EXPECT_EQ(cursor, first.len());
    SBUFFER second;
    again.write(second);
    ASSERT_EQ(first.len(), second.len());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.len()), 0);
}

// Offsets written out from the layout of the block, one chosen value per line.
TEST_F(BaseSettings, EachLineStoresAtItsOffset)
{
    auto db = load();
    auto b = block(*db);
    EXPECT_EQ(i16(b, 0), 640);                    // 2
    EXPECT_EQ(i16(b, 2), 480);
    EXPECT_EQ(i16(b, 4), 2);                      // 10
    EXPECT_EQ(b[6], 3);
    for (int k = 0; k < 5; k++)                   // 11
        EXPECT_EQ(i16(b, 8 + 2 * k), k + 1);
    EXPECT_EQ(i16(b, 20), 1);                     // 12
    EXPECT_EQ(i32(b, 24), 5);
    for (int k = 0; k < 11; k++)                  // 13
        EXPECT_EQ(text(b, 28 + 41 * k), "pic" + std::to_string(k) + "/");
    EXPECT_EQ(i16(b, 480), 100);                  // 14
    EXPECT_EQ(i16(b, 482), 200);
    EXPECT_EQ(i32(b, 484), 0x332211);             // 15
    EXPECT_EQ(i32(b, 504), 0x030201);
    EXPECT_EQ(b[508], 7);
    EXPECT_EQ(b[509], 1);
    EXPECT_EQ(i16(b, 518), 2);
    EXPECT_EQ(i16(b, 516), 1);                    // 16
    EXPECT_EQ(i16(b, 510), 0);                    // 17
    EXPECT_EQ(i16(b, 514), 2);
    EXPECT_EQ(b[520], 9);                         // 18
    EXPECT_EQ(b[523], 7);
    EXPECT_EQ(i16(b, 524), 10);
    EXPECT_EQ(b[528], 1);                         // 19: fade
    EXPECT_EQ(i16(b, 528 + 14), 20);
    EXPECT_EQ(b[544], 1);                         // 20
    EXPECT_EQ(i16(b, 546), 2);
    EXPECT_EQ(text(b, 548), "File");              // 21
    EXPECT_EQ(text(b, 573), "No");
    EXPECT_EQ(text(b, 598 + 25 * 3), "r3");       // 22
    EXPECT_EQ(text(b, 698 + 25 * 11), "k11");     // 23
    EXPECT_EQ(text(b, 998 + 25 * 8), "e8");       // 24
    EXPECT_EQ(text(b, 1223 + 25 * 28), "d28");    // 25
    EXPECT_EQ(i16(b, 1948), 20);                  // 29
    EXPECT_EQ(i16(b, 1950), 24);
    EXPECT_EQ(b[1953], 3);                        // 30
    EXPECT_EQ(b[1952], 4);
    EXPECT_EQ(i16(b, 1954), 3000);                // 31
    EXPECT_EQ(i16(b, 1956), 1200);
    EXPECT_EQ(b[1958], 1);
    EXPECT_EQ(i16(b, 1960), 6000);                // 32
    EXPECT_EQ(b[1964], 2);
    EXPECT_EQ(real(b, 1968), 1.0);                // 33
    EXPECT_EQ(real(b, 1976), 0.5);
    EXPECT_EQ(real(b, 1984), 10.0);
    EXPECT_EQ(real(b, 1992), 2.0);
    EXPECT_EQ(real(b, 2000), 5.0);
    EXPECT_EQ(real(b, 2008), 2.5);
    EXPECT_EQ(i16(b, 2016), 0);
    EXPECT_EQ(i64(b, 2024), 1000);
    EXPECT_EQ(i16(b, 2032), 1);                   // 35
    EXPECT_EQ(i16(b, 2034), 2);
    EXPECT_EQ(i16(b, 2036), -6);
    EXPECT_EQ(i16(b, 2038), -1);
    EXPECT_EQ(i16(b, 2040), 0);
    EXPECT_EQ(i32(b, 2044), 0xFF);                // 36
    EXPECT_EQ(i16(b, 2048), 3);                   // 40
    EXPECT_EQ(i16(b, 2050), 1);
    EXPECT_EQ(i16(b, 2052), 2);
    EXPECT_EQ(i16(b, 2054), 1);                   // 41
    EXPECT_EQ(b[2056], 2);                        // 43-46
    EXPECT_EQ(b[2072], 3);
    EXPECT_EQ(b[2088], 7);
    EXPECT_EQ(b[2104], 6);
    EXPECT_EQ(i16(b, 2122), 1);                   // 47
    EXPECT_EQ(i16(b, 2124), 2);
    EXPECT_EQ(i16(b, 2126), 1);                   // 48
    EXPECT_EQ(i16(b, 2128), 5);
    EXPECT_EQ(i16(b, 2130), 6);
    EXPECT_EQ(i16(b, 2132), 2);                   // 49
    EXPECT_EQ(i16(b, 2134), 7);
    EXPECT_EQ(i16(b, 2136), 1);                   // 50
    EXPECT_EQ(i16(b, 2138), 8);
    EXPECT_EQ(i16(b, 2140), 1);                   // 51
    EXPECT_EQ(real(b, 2144), 0.1);
    EXPECT_EQ(real(b, 2144 + 64), 0.9);
    EXPECT_EQ(b[2216], 3);
    EXPECT_EQ(text(b, 2217), "t0");               // 52
    EXPECT_EQ(text(b, 2217 + 225), "t9");
    EXPECT_EQ(i16(b, 2468), 1);                   // 53
    EXPECT_EQ(i16(b, 2470), 2);
    EXPECT_EQ(b[2472], 3);
    EXPECT_EQ(i16(b, 2474), 25);                  // 54
    EXPECT_EQ(i16(b, 2476), 0);                   // 55
    EXPECT_EQ(i16(b, 2478), 1);                   // 56
    EXPECT_EQ(i16(b, 2480), 900);                 // 57
    EXPECT_EQ(i16(b, 2482), 180);                 // 58
    EXPECT_EQ(b[2484], 1);
    EXPECT_EQ(b[2485], 0);
    EXPECT_EQ(text(b, 2486 + 150), "n6");         // 59
    EXPECT_EQ(text(b, 2664), "A1");               // 60
    EXPECT_EQ(text(b, 2664 + 25), "A2");
    EXPECT_EQ(i32(b, 2664 + 52), 3);
    EXPECT_EQ(i16(b, 2664 + 56), 2);
    EXPECT_EQ(i32(b, 2664 + 60), 100000000);
    EXPECT_EQ(i16(b, 2664 + 58), 3);
    EXPECT_EQ(i16(b, 2664 + 64), 1800);
    EXPECT_EQ(real(b, 2664 + 72), 1.5);
    EXPECT_EQ(text(b, 2744), "B1");               // 61
    EXPECT_EQ(i32(b, 2744 + 60), 99999999);
    EXPECT_EQ(real(b, 2744 + 72), 2.5);
    EXPECT_EQ(text(b, 2824), "P1");               // 62
    EXPECT_EQ(b[2824 + 25], 1);
    EXPECT_EQ(real(b, 2824 + 32), 2.0);
    EXPECT_EQ(real(b, 2824 + 40), 0.5);
    EXPECT_EQ(real(b, 2824 + 56), 1.0);
    EXPECT_EQ(b[2824 + 48], 1);
    EXPECT_EQ(i16(b, 2824 + 64), 2);
    EXPECT_EQ(i32(b, 2824 + 68), 99999999);
    EXPECT_EQ(i16(b, 2824 + 66), 3);
    EXPECT_EQ(i16(b, 2824 + 72), 900);
    EXPECT_EQ(b[2904 + 25], 5);                   // 63
    EXPECT_EQ(real(b, 2904 + 56), 2.0);
    EXPECT_EQ(i16(b, 2984), 8);                   // 64
    EXPECT_EQ(i16(b, 2986), 9999);                // 65
    EXPECT_EQ(text(b, 2992), "Esc");              // 69
    EXPECT_EQ(real(b, 2992 + 32), -1.0);
    EXPECT_EQ(real(b, 2992 + 88), 1.0);
    EXPECT_EQ(real(b, 2992 + 40), 2.0);
    EXPECT_EQ(real(b, 2992 + 48), 3.0);
    EXPECT_EQ(real(b, 2992 + 56), 100000000.0);
    EXPECT_EQ(real(b, 2992 + 80), 7.0);
    EXPECT_EQ(real(b, 3088 + 32), -2.0);          // 70
    EXPECT_EQ(real(b, 3088 + 56), 100.0);
    EXPECT_EQ(i16(b, 3184), 60);                  // 71
    EXPECT_EQ(i16(b, 3186), 90);
    EXPECT_EQ(b[3188], 3);                        // 72
    EXPECT_EQ(i16(b, 3190), 2);                   // 73
    EXPECT_EQ(b[3192], 3);                        // 74
    EXPECT_EQ(i16(b, 3194), 55);

    // The members outside the block.
    EXPECT_EQ(db->titlemenu.opened, SEVREF(0, 0));
    EXPECT_EQ(db->titlemenu.closed, SEVREF(0, 1));
    EXPECT_EQ(db->titlemenu.margin, 3);
    EXPECT_EQ(db->titlemenu.frames, 5);
    EXPECT_EQ(db->fieldmenu.opened, SEVREF(0, 1));
    EXPECT_FALSE(db->fieldmenu.closed.isset());
    EXPECT_EQ(db->keyevents[1].args.values(), (std::vector<int64_t>{1, 2}));
    for (int k = 0; k < 8; k++) {
        const int field = std::vector<int>{1, 2, 4, 5, 6, 3, 7, 8}[size_t(k)];
        EXPECT_EQ(db->generalevents[k].args.values(), (std::vector<int64_t>{field})) << k;
    }
    EXPECT_EQ(db->battlestartevent, SEVREF(0, 1));
    EXPECT_EQ(db->battleendevent, SEVREF(0, 0));
    EXPECT_EQ(db->fixedconds.ids(), (std::vector<int16_t>{0, 1}));
    EXPECT_FALSE(db->gaugeequation.empty());
    EXPECT_EQ(db->critical.rowcount(), 2);
    EXPECT_EQ(db->block.rowcount(), 1);
    EXPECT_EQ(db->positions.count(), 3);
    EXPECT_STREQ(db->positions.name(2), "back");
    EXPECT_EQ(db->positions.rate1, 1800);
}

TEST_F(BaseSettings, BuilderWritesTheSectionOnlyWithABaseFile)
{
    game.write();
    SBUFFER section;
    buildgamedb(section, 0);
    SBUFFER expected;
    gamedb.write(expected);
    ASSERT_GT(section.len(), SGAMEDB_C::size);
    ASSERT_EQ(section.len(), expected.len());
    EXPECT_EQ(std::memcmp(section.data(), expected.data(), section.len()), 0);

    std::remove("t_info/base.txt");
    capture.clear();
    SBUFFER none;
    buildgamedb(none, 0);
    EXPECT_EQ(none.len(), 0u);
    EXPECT_EQ(capture.texts(), V{"t_info/base.txtが開けません！"});
    gamedb.clear();
}

TEST_F(BaseSettings, ConversionWritesSectionZeroThatTheGameLoads)
{
    game.write();
    capture.clear();
    ASSERT_TRUE(convert());
    SBUFFER converted;
    gamedb.write(converted);
    SGAMEDB loaded;
    ASSERT_TRUE(loaded.load());
    SBUFFER again;
    loaded.write(again);
    ASSERT_EQ(converted.len(), again.len());
    EXPECT_EQ(std::memcmp(converted.data(), again.data(), again.len()), 0);
    EXPECT_STREQ(loaded.title, "My Game");
    EXPECT_EQ(loaded.base.debugvalue, 55);
    gamedb.clear();
}

struct LINECASE {
    int line;
    const char *text;
    V reports;
};

TEST_F(BaseSettings, LineReports)
{
    const std::string f = "t_info/base.txt";
    const LINECASE cases[] = {
        {11, "s1,s2,s3,s4", {f + "：システムサウンドのデータが不足しています。"}},
        {11, "s1,s2,s3,s4,s5,s0", {f + "：システムサウンドのデータが過剰です。不備が有る可能性が有ります。"}},
        {11, "s1,zz,s3,s4,s5", {f + "：システムサウンド：キー「zz」が見つかりません。"}},
        {2, "640,abc", {f + "：画面サイズ：非数値「abc」が指定されています。"}},
        {74, "1,55", {f + "：デバッグモードのデータが過剰です。不備が有る可能性が有ります。"}},
        {58, "0.05,1,0", {f + "：命中の計算法指定のデータが不足しています。"}},
        {16, "f1,f0", {f + "：フレーム設定のデータが過剰です。不備が有る可能性が有ります。"}},
        {21, "File,0123456789012345678901234", {f + "：文字列指定＠ファイルナンバー「0123456789012345678901234」文字数の限界を超えています"}},
        {60, "A1,A2,3,-1.5,2,inf,3,0.5", {f + "：攻撃・防御系の情報：攻撃or命中倍率設定：下限「0.000000」に満たない値「-1.500000」が指定されています。"}},
        {69, "Esc,max", {"t_info/base.txt逃走率指定のデータが不足しています。"}},
        {68, "2,0,0,0,0,a", {f + "：立ち位置情報：立ち位置情報指定のデータが不足しています。"}},
        {66, "C1,C2,5,1,1,0,0,0,(r1,a1,1,2)", {f + "：クリティカル情報：r1のデータが不足しています。"}},
        {58, "0.05,1,0,10001,0", {f + "：命中の計算法指定：試行回数は10000回までにしてください。"}},
        {35, "Fire,Ice,Nope,,Cure", {f + "：Ａ～Ｆキーで選択できる技：キー「Nope」が見つかりません。"}},
    };
    for (const LINECASE &c : cases) {
        BASEGAME fresh;
        fresh.set(c.line, c.text);
        fresh.write();
        SGAMEDB db;
        REPORTCAPTURE local;
        loadbase(db);
        EXPECT_EQ(local.texts(), c.reports) << c.line << ": " << c.text;
    }
}

// Every line reports under its own name: one row per setting, each with a value that the line's
// reader reports, so that a line read under a neighbour's name fails its row.
TEST_F(BaseSettings, EveryLineReportsUnderItsOwnName)
{
    const std::string f = "t_info/base.txt";
    const std::string nonnumeric = "：非数値「x」が指定されています。";
    const std::string unknown = "：キー「zz」が見つかりません。";
    const std::string undefinedkey = "：キー「zz」は定義されていません。";
    const std::string surplus = "のデータが過剰です。不備が有る可能性が有ります。";
    const std::string missing = "のデータが不足しています。";
    const std::string title(100, 'a'), folder(41, 'p');
    const LINECASE cases[] = {
        {1, title.c_str(), {f + "：タイトル「" + title + "」文字数の限界を超えています"}},
        {2, "x,480", {f + "：画面サイズ" + nonnumeric}},
        {3, "(b1,zz)", {f + "：タイトル画像" + unknown}},
        {4, "x,1,2,0", {f + "：警告レベル" + nonnumeric}},
        {5, "1,(zz)", {f + "：警告レベル" + unknown}},
        {10, "x,3", {f + "：サウンドロード方式" + nonnumeric}},
        {11, "s1,zz,s3,s4,s5", {f + "：システムサウンド" + unknown}},
        {12, "zz:5", {f + "：システム音楽" + unknown}},
        {13, folder.c_str(), {f + "：画像ファイルのディレクトリ「" + folder + "」文字数の限界を超えています"}},
        {14, "x,200", {f + "：画像のキャッシュしておける数の目安" + nonnumeric}},
        {15, "zz,112233,445566,778899,AABBCC,DDEEFF,010203,7,1", {f + "：ボックス配色設定" + unknown}},
        {16, "zz", {f + "：フレーム設定" + unknown}},
        {17, "c0,c1,zz", {f + "：カーソル設定" + unknown}},
        {18, "x,5,6,7,10", {f + "：デフォルトのマージン＆開閉ウェイト" + nonnumeric}},
        {19, "(type=fade,zz=20)", {f + "：デフォルトのフェード" + undefinedkey}},
        {20, "x,i2", {f + "：プレイ時間表示の指定" + nonnumeric}},
        {21, "File,No,x", {f + "：文字列指定＠ファイルナンバー" + surplus}},
        {22, "r0,r1,r2,r3,x", {f + "：文字列指定＠耐性～" + surplus}},
        {23, "k0,k1,k2,k3,k4,k5,k6,k7,k8,k9,k10,k11,x", {f + "：文字列指定＠カウンター類無視～" + surplus}},
        {24, "e0,e1,e2,e3,e4,e5,e6,e7,e8,x", {f + "：効果範囲の文字列指定" + surplus}},
        {25, "d0,d1,d2,d3,d4,d5,d6,d7,d8,d9,d10,d11,d12,d13,d14,d15,d16,d17,d18,d19,d20,d21,d22,d23,d24,d25,d26,d27,d28,x",
         {f + "：状態詳細の文字列指定" + surplus}},
        {26, "opening,ending,x,4,5", {f + "：タイトルメニュー：メニュー情報設定" + nonnumeric}},
        {27, "ending,,x,2,3", {f + "：移動メニュー：メニュー情報設定" + nonnumeric}},
        {28, ",,x,0,0", {f + "：戦闘メニュー：メニュー情報設定" + nonnumeric}},
        {29, "x,24", {f + "：ボックスの高さ" + nonnumeric}},
        {30, "x,4", {f + "：経験値分配モード" + nonnumeric}},
        {31, "x,1200,1", {f + "：経験値取得情報" + nonnumeric}},
        {32, "x,0,2", {f + "：お金取得情報" + nonnumeric}},
        {33, "1,0.5,10,2,5,x,2.5,1000,0,-1,0", {f + "：レベルの計算方式" + nonnumeric}},
        {34, "zz", {f + "メンバー共通の技使用技指定" + unknown}},
        {35, "Fire,Ice,zz,,Cure", {f + "：Ａ～Ｆキーで選択できる技" + unknown}},
        {37, "opening,ending(1,2),opening,ending,opening,ending,opening,ending", {f + "：キーイベント指定" + surplus}},
        {38, "opening,opening,opening,opening,opening,opening,opening,opening,opening", {f + "：各種イベント指定" + surplus}},
        {39, "zz,opening", {f + "：戦闘中の戦闘開始時・終了時のデフォルトイベント：イベント" + unknown}},
        {40, "x,i1,i2", {f + "：頭上に表示する状態アイコンの最大数と省略アイコン" + nonnumeric}},
        {41, "zz", {f + "：ゲージピクチャ" + unknown}},
        {42, "(sleep,zz)", {f + "：固定グローバル状態" + unknown}},
        {43, "(type=zoom,zz=1)", {f + "：戦闘開始時フェードアウト効果" + undefinedkey}},
        {44, "(type=mosaic,zz=1)", {f + "：戦闘開始時フェードイン効果" + undefinedkey}},
        {45, "(type=circle,zz=1)", {f + "：戦闘開始時フェードアウト効果（ダンジョン）" + undefinedkey}},
        {46, "(type=flash,zz=1)", {f + "：戦闘開始時フェードイン効果（ダンジョン）" + undefinedkey}},
        {47, "d0,d1,zz", {f + "：再生時＆逃走時効果" + unknown}},
        {48, "a1,x,6", {f + "：ダメージアクション" + nonnumeric}},
        {49, "a2,x", {f + "：回復アクション" + nonnumeric}},
        {50, "a0,x", {f + "：戦闘開始アクション" + nonnumeric}},
        {51, "x,0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,3", {f + "：ダメージ表示指定" + nonnumeric}},
        {52, "t0,t1,t2,t3,t4,t5,t6,t7,t8,t9,x", {f + "：ダメージ文字指定" + surplus}},
        {53, "x,2,3", {f + "：道具・技名表示の情報" + nonnumeric}},
        {54, "x", {f + "：先制攻撃、または不意打ちになる確率" + nonnumeric}},
        {55, "atk*2,zz", {f + "：行動ゲージ系情報" + unknown}},
        {56, "zz", {f + "：ターンとなるＣＤＰ" + unknown}},
        {57, "x", {f + "：最低ダメージ" + nonnumeric}},
        {58, "x,1,0,0,4", {f + "：命中の計算法" + nonnumeric}},
        {59, "n0,n1,n2,n3,n4,n5,n6,x", {f + "：戦闘ナビ系文字列指定" + surplus}},
        {60, "A1,A2,3,1.5,2,inf,3,0.5,x", {f + "：攻撃・防御系の情報：攻撃or命中倍率設定" + surplus}},
        {61, "B1,B2,4,2.5,1,max,2,0.25,x", {f + "：攻撃・防御系の情報：攻撃or命中倍率設定" + surplus}},
        {62, "P1,1,2,0.5,1,1,2,max,3,0.25,0,0,0,x", {f + "：貫通・守備（正確・回避）の情報：貫通or命中設定" + surplus}},
        {63, "P2,5,3,0.75,2,0,0,inf,0,0,0,0,0,x", {f + "：貫通・守備（正確・回避）の情報：貫通or命中設定" + surplus}},
        {64, "x", {f + "：状態耐性の影響度" + nonnumeric}},
        {65, "x", {f + "：属性耐性・状態耐性の最大値" + nonnumeric}},
        {66, "C1,C2,5,1,1,0,0,0,(r1,a1,1,2)", {f + "：クリティカル情報：r1" + missing}},
        {67, "B1,B2,0,1,0,0,0,0,(q1,a0,-1,-1)", {f + "：ブロック＆ブロック防止情報：q1" + missing}},
        {68, "2,0,0,0,0,a", {f + "：立ち位置情報：立ち位置情報指定" + missing}},
        {69, "Esc,max", {f + "逃走率指定" + missing}},
        {70, "Money,min", {f + "守銭率指定" + missing}},
        {71, "x,90", {f + "：マップ名表示時間" + nonnumeric}},
        {72, "x", {f + "：エンカウント率の安定度" + nonnumeric}},
        {73, "zz", {f + "：優先表示する消費ＣＤＰ" + unknown}},
        {74, "1,55", {f + "：デバッグモード" + surplus}},
    };
    for (const LINECASE &c : cases) {
        BASEGAME fresh;
        fresh.set(c.line, c.text);
        fresh.write();
        SGAMEDB db;
        REPORTCAPTURE local;
        loadbase(db);
        EXPECT_EQ(local.texts(), c.reports) << c.line << ": " << c.text;
    }
}

TEST_F(BaseSettings, FourSoundsLeaveTheFifthAtZero)
{
    game.set(11, "s1,s2,s3,s4");
    auto db = load();
    EXPECT_EQ(db->base.systemsounds[3], 4);
    EXPECT_EQ(db->base.systemsounds[4], 0);
}

TEST_F(BaseSettings, MarginsFromEmptyFields)
{
    struct CASE {
        const char *text;
        std::vector<int> expected;
    };
    // An empty last field counts as absent; "!" is an empty line that stores nothing.
    for (const CASE &c : {CASE{",,,,,", {8, 4, 4, 4, 8}}, CASE{",,,,", {8, 4, 4, 4, 0}}, CASE{"!", {0, 0, 0, 0, 0}}}) {
        game.set(18, c.text);
        auto db = load();
        const SGAMEDB_C &base = db->base;
        EXPECT_EQ((std::vector<int>{base.margins[0], base.margins[1], base.margins[2], base.margins[3], base.margin5}),
                  c.expected)
            << c.text;
    }
}

TEST_F(BaseSettings, ExponentIsClampedAndTheTableWritten)
{
    for (auto [p, stored] : {std::pair{"0.5", 1.0}, std::pair{"9", 4.0}, std::pair{"2", 2.0}}) {
        game.set(33, std::string("1,0.5,10,2,5,0,") + p + ",1000,0,-1,0");
        auto db = load();
        EXPECT_EQ(db->base.expP, stored) << p;
    }
    game.set(33, "0,0,1,1,0,0,1,100,2,3,0");
    auto db = load();
    // Curve L (A = 1, B = 1): experience 100 * L / 2 from level 0 on.
    EXPECT_EQ(loglines(game.game), (V{"Lv:0   Ex:0            (+0)         St:0.00000",
                                      "Lv:1   Ex:50           (+50)        St:0.50000",
                                      "Lv:2   Ex:100          (+50)        St:1.00000",
                                      "Lv:3   Ex:150          (+50)        St:1.50000"}));
    game.set(33, "0,0,1,1,0,0,1,0,2,1,1");
    db = load();
    EXPECT_EQ(loglines(game.game), (V{"0\t------\t\t0.00000", "1\t------\t\t0.50000"}));
    // The reference level is a 16-bit level: one past 32767 reads as 32767, so level 1 needs
    // ceil(65533 / 32767) = 2 at a ratio of 1 / 32767 (a reference of 32766 would need 3).
    for (const char *reference : {"32767", "32768", "70000"}) {
        game.set(33, std::string("0,0,1,1,0,0,1,65533,") + reference + ",1,0");
        load();
        EXPECT_EQ(loglines(game.game), (V{"Lv:0   Ex:0            (+0)         St:0.00000",
                                          "Lv:1   Ex:2            (+2)         St:0.00003"}))
            << reference;
    }
}

// The test fields of lines 33 and 58 left empty: the last level N defaults to -1 (no table),
// the reference level R and the form T to 0, the trials M to 0 (no table), the hit count H to 4.
TEST_F(BaseSettings, TestFieldsLeftEmpty)
{
    game.set(33, "0,0,1,1,0,0,1,100,2,,0");
    load();
    EXPECT_EQ(loglines(game.game), V{});
    // The table form left empty is 0, the "Lv:" form (the surplus field keeps it present).
    game.set(33, "0,0,1,1,0,0,1,100,0,0,,x");
    load();
    V form = loglines(game.game);
    ASSERT_EQ(form.size(), 2u) << ::testing::PrintToString(form);
    EXPECT_EQ(form[1].substr(0, 3), "Lv:");
    // N = 0 still writes the line of level 0.
    game.set(33, "0,0,1,1,0,0,1,100,0,0,0");
    load();
    EXPECT_EQ(loglines(game.game).size(), 1u);
    game.set(33, "0,0,1,1,0,0,1,100,,1,0");
    game.set(58, "0.05,1,0,,4");
    load();
    // R = 0: the ratio is 1 at level 0 (the reference) and curve(1) / curve(0) at level 1.
    V log = loglines(game.game);
    ASSERT_EQ(log.size(), 2u) << ::testing::PrintToString(log);
    EXPECT_EQ(log[0], "Lv:0   Ex:0            (+0)         St:1.00000");
    EXPECT_EQ(log[1].substr(0, 7), "Lv:1   ");
    game.set(33, "1,0.5,10,2,5,0,2.5,1000,0,-1,0");
    game.set(58, "0.05,1,0,1,,x");
    load();
    log = loglines(game.game);
    auto hit = std::find_if(log.begin(), log.end(), [](const std::string &l) { return l.rfind("HIT:", 0) == 0; });
    ASSERT_NE(hit, log.end());
    EXPECT_EQ(hit->substr(0, 8), "HIT:0/4\t");
}

// More trials than the hit table takes are warned, and each rate's table then counts 10000 trials.
TEST_F(BaseSettings, HitTableKeepsToItsLargestNumberOfTrials)
{
    game.set(58, "0.05,1,0,10001,1");
    REPORTCAPTURE capture;
    load();
    int64_t trials = 0;
    V rates;
    for (const std::string &l : loglines(game.game)) {
        if (l.rfind("<<hitrate:", 0) == 0)
            rates.push_back(l);
        if (l.rfind("HIT:", 0) == 0)
            trials += std::stoll(l.substr(l.rfind('\t') + 1));
    }
    ASSERT_EQ(rates.size(), 100u);
    // Under the lowest rate of 0.05 a hit of one try scales below one hit, which marks the rate's
    // heading; from 0.05 on no hit is scaled.
    EXPECT_EQ(rates[0], "<<hitrate:0.0000000>> evade");
    EXPECT_EQ(rates[4], "<<hitrate:0.0400000>> evade");
    EXPECT_EQ(rates[5], "<<hitrate:0.0500000>>");
    EXPECT_EQ(rates[6], "<<hitrate:0.0600000>>");
    EXPECT_EQ(rates[99], "<<hitrate:0.9900000>>");
    EXPECT_EQ(trials, 100 * 10000);
    EXPECT_EQ(capture.texts(), V{"t_info/base.txt：命中の計算法指定：試行回数は10000回までにしてください。"});
    // A line that ends before the hit count counts 4 tries.
    game.set(58, "0.05,1,0,1");
    capture.clear();
    load();
    V log = loglines(game.game);
    auto hit = std::find_if(log.begin(), log.end(), [](const std::string &l) { return l.rfind("HIT:", 0) == 0; });
    ASSERT_NE(hit, log.end());
    EXPECT_EQ(hit->substr(0, 8), "HIT:0/4\t");
    EXPECT_EQ(capture.texts(), V{"t_info/base.txt：命中の計算法指定のデータが不足しています。"});
    // One that ends before the number of trials writes no table, and neither does a hit count
    // of 0 or below.
    for (const char *text : {"0.05,1,0", "0.05,1,0,3,0", "0.05,1,0,3,-1"}) {
        game.set(58, text);
        load();
        log = loglines(game.game);
        EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string &l) { return l.rfind("<<hitrate:", 0) == 0; }),
                  0)
            << text;
    }
}

TEST_F(BaseSettings, GeneralEventsTakeTheirShuffledPlaces)
{
    game.set(38, "opening,ending,ending(3),opening(4),opening(5),opening(6),ending,opening");
    auto db = load();
    EXPECT_EQ(db->generalevents[5].args.values(), (std::vector<int64_t>{3}));
    EXPECT_EQ(db->generalevents[2].args.values(), (std::vector<int64_t>{4}));
    EXPECT_EQ(db->generalevents[3].args.values(), (std::vector<int64_t>{5}));
    EXPECT_EQ(db->generalevents[4].args.values(), (std::vector<int64_t>{6}));
    EXPECT_EQ(db->generalevents[6], SEVREF(0, 1));
    EXPECT_EQ(db->generalevents[7], SEVREF(0, 0));
}

TEST_F(BaseSettings, DebugValueOnlyForModesTwoAndThree)
{
    game.set(74, "1");
    auto db = load();
    EXPECT_EQ(db->base.debugmode, 1);
    EXPECT_EQ(db->base.debugvalue, 0);
    EXPECT_EQ(capture.texts(), V{});
}

// Modes other than 2 and 3 set the debug value to 0, whatever the database held.
TEST_F(BaseSettings, DebugValueClearedForOtherModes)
{
    game.set(74, "1");
    game.write();
    auto db = std::make_unique<SGAMEDB>();
    db->base.debugvalue = 9;
    capture.clear();
    EXPECT_TRUE(loadbase(*db));
    EXPECT_EQ(db->base.debugvalue, 0);
    EXPECT_EQ(capture.texts(), V{});
}

// Defaults of empty fields and the stated bounds of single settings, one line changed at a time.
TEST_F(BaseSettings, EmptyFieldsAndBoundsOfSingleSettings)
{
    using GET = int64_t (*)(const SGAMEDB &);
    struct CASE {
        int line;
        const char *text;
        GET get;
        int64_t expected;
        size_t reports;
    };
    GET warn = [](const SGAMEDB &) -> int64_t { return warnlevel; };
    GET dup = [](const SGAMEDB &) -> int64_t { return warnduplicates; };
    GET exprate = [](const SGAMEDB &db) -> int64_t { return db.base.expgain.rate; };
    GET moneyrate = [](const SGAMEDB &db) -> int64_t { return db.base.moneygain.rate; };
    GET scaling = [](const SGAMEDB &db) -> int64_t { return db.base.hitscaling; };
    GET hitswitch = [](const SGAMEDB &db) -> int64_t { return db.base.hitswitch; };
    GET influence = [](const SGAMEDB &db) -> int64_t { return db.base.condresinfluence; };
    GET limit = [](const SGAMEDB &db) -> int64_t { return db.base.resistlimit; };
    GET mindamage = [](const SGAMEDB &db) -> int64_t { return db.base.mindamage; };
    GET hitrate = [](const SGAMEDB &db) -> int64_t { return db.base.minhitrate; };
    GET box1 = [](const SGAMEDB &db) -> int64_t { return db.base.boxheights[0]; };
    GET box2 = [](const SGAMEDB &db) -> int64_t { return db.base.boxheights[1]; };
    GET mode = [](const SGAMEDB &db) -> int64_t { return db.base.debugmode; };
    GET value = [](const SGAMEDB &db) -> int64_t { return db.base.debugvalue; };
    const CASE cases[] = {
        // The four warning switches: bit 0, bit 1, the duplicate flag, bit 2.
        {4, "0,0,0,0", warn, 0, 0},
        {4, "3,0,0,0", warn, 1, 0},
        {4, "0,3,0,0", warn, 2, 0},
        {4, "0,0,0,3", warn, 4, 0},
        {4, "0,0,1,0", warn, 0, 0},
        {4, "0,0,1,0", dup, 1, 0},
        {4, "1,1,0,1", dup, 0, 0},
        // Each switch left empty is 0 (the surplus field keeps the fourth present).
        {4, ",,,,x", warn, 0, 0},
        {4, ",,,,x", dup, 0, 0},
        // Gain rates default to 6000, which leaves a gain unchanged.
        {31, ",,0", exprate, 6000, 0},
        {31, ",,0", [](const SGAMEDB &db) -> int64_t { return db.base.expgain.rate2; }, 0, 0},
        {31, "1,2,", [](const SGAMEDB &db) -> int64_t { return db.base.expgain.rate2; }, 2, 1},
        {32, ",,0", moneyrate, 6000, 0},
        // The hit scaling switch defaults to 1, the second switch to 0.
        {58, "0.05,,1,0,4", scaling, 1, 0},
        {58, "0.05,0,,0,4", scaling, 0, 0},
        {58, "0.05,1,,0,4", hitswitch, 0, 0},
        // Influence of condition resistance: 0 to 16; one past either end still passes.
        {64, ",x", influence, 0, 0},
        {64, "0", influence, 0, 0},
        {64, "16", influence, 16, 0},
        {64, "17", influence, 17, 0},
        {64, "18", influence, 16, 1},
        {64, "-1", influence, -1, 0},
        {64, "-2", influence, 0, 1},
        // The limit form of the largest resistance.
        {65, "inf", limit, 10000, 0},
        {65, "+inf", limit, 10000, 0},
        {65, "-inf", limit, -10000, 0},
        {65, "max", limit, 9999, 0},
        {65, "+max", limit, 9999, 0},
        {65, "-max", limit, -9999, 0},
        {65, ",x", limit, 0, 0},
        {65, "12", limit, 12, 0},
        // The minimum damage: a rate from 0 to 1 in 1/3600.
        {57, ",x", mindamage, 0, 0},
        {57, "0.5", mindamage, 1800, 0},
        {57, "1", mindamage, 3600, 0},
        {57, "max", mindamage, 3600, 0},
        {57, "min", mindamage, 0, 0},
        {57, "inf", mindamage, 3601, 0},
        {57, "2", mindamage, 3600, 1},
        {57, "0", mindamage, 0, 0},
        {57, "-inf", mindamage, -1, 0},
        {57, "-0.5", mindamage, 0, 1},
        // The hit rate is the same bounded rate.
        {58, ",1,0,0,4", hitrate, 0, 0},
        {58, "0.5,1,0,0,4", hitrate, 1800, 0},
        {58, "max,1,0,0,4", hitrate, 3600, 0},
        {58, "min,1,0,0,4", hitrate, 0, 0},
        {58, "inf,1,0,0,4", hitrate, 3601, 0},
        {58, "-inf,1,0,0,4", hitrate, -1, 0},
        {58, "2,1,0,0,4", hitrate, 3600, 1},
        {58, "-0.5,1,0,0,4", hitrate, 0, 1},
        // Box heights default to 16.
        {29, ",5", box1, 16, 0},
        {29, "5,", box1, 5, 0},
        {29, "5,,x", box2, 16, 0},
        // Numbers whose empty field gives 0.
        {10, ",0", [](const SGAMEDB &db) -> int64_t { return db.base.soundloadmode; }, 0, 0},
        {14, ",0", [](const SGAMEDB &db) -> int64_t { return db.base.picturecachekeep; }, 0, 0},
        {20, ",i1", [](const SGAMEDB &db) -> int64_t { return db.base.playtimemode; }, 0, 0},
        {30, ",4", [](const SGAMEDB &db) -> int64_t { return db.base.expshare[1]; }, 0, 0},
        {30, "3,", [](const SGAMEDB &db) -> int64_t { return db.base.expshare[1]; }, 3, 0},
        {30, "3,,", [](const SGAMEDB &db) -> int64_t { return db.base.expshare[0]; }, 0, 0},
        {30, ",4", [](const SGAMEDB &db) -> int64_t { return db.base.expshare[0]; }, 4, 0},
        // The two numbers of the distribution mode end at "," or ")".
        {30, "3)4", [](const SGAMEDB &db) -> int64_t { return db.base.expshare[1]; }, 3, 0},
        {30, "3)4", [](const SGAMEDB &db) -> int64_t { return db.base.expshare[0]; }, 4, 0},
        // So do the fields of the window colours.
        {15, "p2)112233)445566)778899)AABBCC)DDEEFF)010203)7)1",
         [](const SGAMEDB &db) -> int64_t { return db.base.winstyle.colours[0]; }, 0x332211, 0},
        {15, "p2)112233)445566)778899)AABBCC)DDEEFF)010203)7)1",
         [](const SGAMEDB &db) -> int64_t { return db.base.winstyle.colours[5]; }, 0x030201, 0},
        {15, "p2)112233)445566)778899)AABBCC)DDEEFF)010203)7)1",
         [](const SGAMEDB &db) -> int64_t { return db.base.winstyle.greyalpha; }, 7, 0},
        {15, "p2)112233)445566)778899)AABBCC)DDEEFF)010203)7)1)",
         [](const SGAMEDB &db) -> int64_t { return db.base.winstyle.tiling; }, 1, 0},
        {40, ",i1,i2", [](const SGAMEDB &db) -> int64_t { return db.base.condiconmax; }, 0, 0},
        {48, "a1,,6", [](const SGAMEDB &db) -> int64_t { return db.base.damageaction[1]; }, 0, 0},
        {53, ",,3", [](const SGAMEDB &db) -> int64_t { return db.base.namedisplay[0]; }, 0, 0},
        {54, ",x", [](const SGAMEDB &db) -> int64_t { return db.base.strikechance; }, 0, 0},
        {71, ",5", [](const SGAMEDB &db) -> int64_t { return db.base.mapnametimes[0]; }, 0, 0},
        // A key-bound skill field naming a system message stands for -2 minus its index, index 0
        // included; a skill name stands for the skill, the first one too.
        {35, "m0", [](const SGAMEDB &db) -> int64_t { return db.base.keyskills[0]; }, -2, 0},
        {35, "m1", [](const SGAMEDB &db) -> int64_t { return db.base.keyskills[0]; }, -3, 0},
        {35, "Cure", [](const SGAMEDB &db) -> int64_t { return db.base.keyskills[0]; }, 0, 0},
        {72, ",x", [](const SGAMEDB &db) -> int64_t { return db.base.encounterstability; }, 0, 0},
        // The debug value is read for debug modes 2 and 3 only.
        {74, "0", value, 0, 0},
        {74, ",55", mode, 0, 1},
        {74, "1,55", value, 0, 1},
        {74, "2,55", mode, 2, 0},
        {74, "2,55", value, 55, 0},
        {74, "3,55", value, 55, 0},
        {74, "4,55", mode, 4, 1},
        {74, "4,55", value, 0, 1},
        {74, "2", value, 0, 1},
        {74, "2,,x", value, 0, 1},
        // The damping level and the scale of the experience curve left empty are 0.
        {33, "1,0.5,10,2,5,,2.5,1000,0,-1,0", [](const SGAMEDB &db) -> int64_t { return db.base.expD; }, 0, 0},
        {33, "1,0.5,10,2,5,0,2.5,,0,-1,0", [](const SGAMEDB &db) -> int64_t { return db.base.expscale; }, 0, 0},
        // The two bytes of the window colours left empty are 0.
        {15, "p2,112233,445566,778899,AABBCC,DDEEFF,010203,,0",
         [](const SGAMEDB &db) -> int64_t { return db.base.winstyle.greyalpha; }, 0, 0},
        {15, "p2,112233,445566,778899,AABBCC,DDEEFF,010203,7,,x",
         [](const SGAMEDB &db) -> int64_t { return db.base.winstyle.tiling; }, 0, 1},
    };
    for (const CASE &c : cases) {
        game.base = baselines();
        game.set(c.line, c.text);
        warnlevel = 0;
        warnduplicates = 0;
        auto db = load();
        EXPECT_EQ(c.get(*db), c.expected) << "line " << c.line << ": " << c.text;
        EXPECT_EQ(capture.reports.size(), c.reports) << "line " << c.line << ": " << c.text;
    }
}

// The title holds 99 bytes, a picture folder 40 and a text of the text lines 24: at the limit
// the text is kept whole, one byte over it is cut with a report.
TEST_F(BaseSettings, TextLimits)
{
    struct CASE {
        int line;
        size_t limit;
        std::string (*get)(const SGAMEDB &);
    } cases[] = {
        {1, 99, [](const SGAMEDB &db) { return std::string(db.title); }},
        {13, 40, [](const SGAMEDB &db) { return std::string(db.base.picturefolders[0]); }},
        {21, 24, [](const SGAMEDB &db) { return std::string(db.base.labels[0]); }},
        {52, 24, [](const SGAMEDB &db) { return std::string(db.base.damagetexts[0]); }},
        {59, 24, [](const SGAMEDB &db) { return std::string(db.base.navtexts[0]); }},
    };
    for (const CASE &c : cases) {
        for (size_t extra : {0u, 1u}) {
            game.base = baselines();
            std::string text(c.limit + extra, 'a');
            std::string line = game.base[baseline(c.line)];
            size_t comma = line.find(',');
            game.set(c.line, comma == std::string::npos ? text : text + line.substr(comma));
            auto db = load();
            EXPECT_EQ(c.get(*db), std::string(c.limit, 'a')) << "line " << c.line << " +" << extra;
            EXPECT_EQ(capture.reports.size(), extra) << "line " << c.line << " +" << extra;
        }
    }
}

// Every number of the lines below left empty takes its default of 0; a surplus field keeps the
// last number present (reported only on lines with an exact count).
TEST_F(BaseSettings, NumbersLeftEmptyAreZero)
{
    struct SLOT {
        size_t offset;
        int width;
    };
    struct CASE {
        int line;
        const char *text;
        std::vector<SLOT> slots;
        size_t reports;
    } cases[] = {
        {2, ",,x", {{0, 2}, {2, 2}}, 0},
        {10, ",,x", {{4, 2}, {6, 1}}, 1},
        {14, ",,x", {{480, 2}, {482, 2}}, 1},
        {48, "a1,,,x", {{2128, 2}, {2130, 2}}, 0},
        {49, "a2,,x", {{2134, 2}}, 0},
        {50, "a0,,x", {{2138, 2}}, 0},
        {51, ",0.1,0.2,0.3,0.4,0.5,0.6,0.7,0.8,0.9,,x", {{2140, 2}, {2216, 1}}, 1},
        {53, ",,,x", {{2468, 2}, {2470, 2}, {2472, 1}}, 0},
        {71, ",,x", {{3184, 2}, {3186, 2}}, 0},
    };
    for (const CASE &c : cases) {
        game.base = baselines();
        game.set(c.line, c.text);
        auto db = load();
        auto b = block(*db);
        for (const SLOT &s : c.slots)
            EXPECT_EQ(s.width == 1 ? int(b[s.offset]) : int(i16(b, s.offset)), 0) << "line " << c.line << " @" << s.offset;
        EXPECT_EQ(capture.reports.size(), c.reports) << "line " << c.line;
    }
}

// A gain line: rate (6000 when empty), second rate (0), flag byte (0), an exact count; the
// answer tells whether the flag byte was given.
TEST_F(BaseSettings, GainLineTellsWhetherItsFlagByteWasGiven)
{
    const std::string missing = "gのデータが不足しています。", surplus = "gのデータが過剰です。不備が有る可能性が有ります。";
    struct CASE {
        const char *text;
        int rate, rate2, flags;
        bool third;
        V reports;
    } cases[] = {
        {"1,2,3", 1, 2, 3, true, {}},
        {",,0", 6000, 0, 0, true, {}},
        {"1,2,", 1, 2, 9, false, {missing}},
        {"1,2", 1, 2, 9, false, {missing}},
        {"1,2,3,4", 1, 2, 3, true, {surplus}},
        {"1,2,,4", 1, 2, 0, true, {surplus}},
    };
    for (const CASE &c : cases) {
        REPORTCAPTURE local;
        SGAININFO gain;
        gain.flags = 9;
        std::string text = c.text;
        char *cursor = text.data();
        EXPECT_EQ(parsegaininfo(gain, cursor, "g"), c.third) << c.text;
        EXPECT_EQ(gain.rate, c.rate) << c.text;
        EXPECT_EQ(gain.rate2, c.rate2) << c.text;
        EXPECT_EQ(gain.flags, c.flags) << c.text;
        EXPECT_EQ(local.texts(), c.reports) << c.text;
    }
}

// A menu's three head values left empty are 0 each.
TEST_F(BaseSettings, MenuHeadValuesLeftEmptyAreZero)
{
    game.set(26, "opening,ending,,,0");
    auto db = load();
    EXPECT_EQ(db->titlemenu.margin, 0);
    EXPECT_EQ(db->titlemenu.linegap, 0);
    EXPECT_EQ(db->titlemenu.frames, 0);
    game.set(26, "opening,ending,1,2,");
    db = load();
    EXPECT_EQ(db->titlemenu.margin, 1);
    EXPECT_EQ(db->titlemenu.linegap, 2);
    // The last head value there but empty is 0 too (a menu line has no count check).
    game.set(26, "opening,ending,1,2,,x");
    db = load();
    EXPECT_EQ(db->titlemenu.frames, 0);
    EXPECT_EQ(capture.texts(), V{});
}

// A menu line first resets both event references: empty event fields leave none, whatever the
// menu held.
TEST_F(BaseSettings, MenuEventsResetBeforeTheLineIsRead)
{
    game.write();
    loadconsttable();
    SMENUDEF menu;
    menu.opened = SEVREF(0, 3);
    menu.opened.args.set(0, 5);
    menu.closed = SEVREF(1, 2);
    std::string text = ",,1,2,3";
    char *cursor = text.data();
    capture.clear();
    parsemenudef(menu, cursor, "ctx");
    EXPECT_EQ(capture.texts(), V{});
    EXPECT_EQ(menu.opened, SEVREF());
    EXPECT_EQ(menu.closed, SEVREF());
    EXPECT_EQ(menu.margin, 1);
    EXPECT_EQ(menu.linegap, 2);
    EXPECT_EQ(menu.frames, 3);
}

TEST_F(BaseSettings, EncounterStabilityIsSigned)
{
    game.set(72, "-3");
    auto db = load();
    EXPECT_EQ(db->base.encounterstability, -3);
}

// A skill named by a key-bound field is used, the first skill of the list too.
TEST_F(BaseSettings, KeyBoundSkillsAreUsed)
{
    game.set(5, "1");
    game.set(34, "Fire");
    game.set(35, "Ice,,,,");
    load();
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{0}));
    game.set(35, "Ice,Cure,,,");
    load();
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{}));
    EXPECT_EQ(capture.texts(), V{});
}

TEST_F(BaseSettings, TrackerLines)
{
    // Line 5 exempts Fire: Cure was named by line 35 and Ice too, so no skill is left.
    auto db = load();
    EXPECT_TRUE(usedskills.ids().empty());
    // A line with 0 empties the tracker whatever else names it.
    game.set(35, ",,,,");
    game.set(5, "0");
    load();
    EXPECT_TRUE(usedskills.ids().empty());
    // An empty flag is 0: the names after it are not read, and the tracker is emptied.
    game.set(5, ",(Fire)");
    load();
    EXPECT_TRUE(usedskills.ids().empty());
    // A non-zero flag only exempts the names given; the common skill list named Cure.
    game.set(5, "1,(Fire,Nope)");
    load();
    EXPECT_EQ(usedskills.ids(), (std::vector<int16_t>{2}));
    EXPECT_EQ(capture.texts(), V{"t_info/base.txt：警告レベル：キー「Nope」が見つかりません。"});
    // Events: line 9 exempts ending; the menus named opening.
    EXPECT_TRUE(usedevents.ids().empty());
}

// Lines 5 to 9 belong to the skills, items, enemies, enemy groups and common events in this
// order: a line with a non-zero first field keeps its tracker, one with 0 empties it.
TEST_F(BaseSettings, EachTrackerLineBelongsToItsType)
{
    game.lines[5] = {"*(Slime)", ""};
    game.lines[6] = {"*(Pack)", ""};
    game.lines[7] = {"*(Potion)", ""};
    game.lines[8] = {"*(Cure,Fire,Ice,Spare)", ""};
    game.game.write("t_info/ev.txt", "<opening>\n<ending>\n<spare>\n");
    SUSAGETRACKER *trackers[] = {&usedskills, &useditems, &usedenemies, &usedgroups, &usedevents};
    // What each tracker keeps when its line does: the one name nothing in the fixture names.
    const std::vector<int16_t> kept[] = {{3}, {0}, {0}, {0}, {2}};
    for (int line = 5; line <= 9; line++) {
        for (int k = 5; k <= 9; k++)
            game.set(k, k == line ? "1" : "0");
        load();
        for (int k = 0; k < 5; k++)
            EXPECT_EQ(trackers[k]->ids(), k == line - 5 ? kept[k] : std::vector<int16_t>{})
                << "line " << line << ", tracker " << k;
    }
    // Each line exempts the name it keeps; for items, enemies and groups that is the first name
    // of the list (index 0), exempted like any other.
    game.set(5, "1,(Spare)");
    game.set(6, "1,(Potion)");
    game.set(7, "1,(Slime)");
    game.set(8, "1,(Pack)");
    game.set(9, "1,(spare)");
    load();
    for (int k = 0; k < 5; k++)
        EXPECT_TRUE(trackers[k]->ids().empty()) << "tracker " << k;
}

TEST_F(BaseSettings, FileThatEndsEarly)
{
    game.base.resize(baseline(30));
    auto db = load();
    V texts = capture.texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.front(), "t_info/base.txt：経験値取得情報のデータが不足しています。");
    // The lists and files after the last line are still loaded.
    EXPECT_EQ(db->systexts[3], "text3");
    EXPECT_EQ(db->dmgeqsets.count(), 1);
    EXPECT_EQ(db->base.debugmode, 0);
    EXPECT_EQ(db->base.margin5, 10);
}

TEST_F(BaseSettings, HitTableFormat)
{
    game.set(58, "0,1,0,3,2");
    auto db = load();
    V log = loglines(game.game);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[0], "<<hitrate:0.0000000>>");
    EXPECT_EQ(log[1], "HIT:0/2\t1.0000000\t3");
    // At rate 0 no try hits: the only row is that of count 0, and the next rate follows.
    ASSERT_GT(log.size(), 2u);
    EXPECT_EQ(log[2].rfind("<<hitrate:0.0100000>>", 0), 0u) << log[2];
    // Every rate has its heading and at least the row of count 0 up to the largest count seen.
    int headings = 0;
    for (const std::string &l : log) {
        if (l.rfind("<<hitrate:", 0) == 0)
            headings++;
        else
            EXPECT_EQ(l.rfind("HIT:", 0), 0u) << l;
    }
    EXPECT_EQ(headings, 100);
    EXPECT_EQ(log.back().substr(0, 8), "HIT:2/2\t");
}

} // namespace
