// The sections of "b_info.dat" in file order with their builders. A section parser plugs in by
// replacing buildplaceholder in its row with its builder.
#include "converter/driver.h"

#include "converter/baseloaders.h"
#include "converter/progress.h"

namespace {

SSECTIONDEF sections[SECTIONCOUNT] = {
    {"基本情報を解読中…", buildgamedb, SECTIONWHOLE},                      // 0 game database
    {"メンバー情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 1 members
    {"パーティ情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 2 parties
    {"フィールド固定キャラ情報を解読中…", buildplaceholder, SECTIONWHOLE}, // 3 fixed field characters
    {"初期化情報を解読中…", buildplaceholder, SECTIONWHOLE},               // 4 initial state
    {"敵情報を解読中…", buildplaceholder, SECTIONRECORDS},                 // 5 enemies
    {"敵グループ情報を解読中…", buildplaceholder, SECTIONRECORDS},         // 6 enemy groups
    {"エフェクト情報を解読中…", buildplaceholder, SECTIONRECORDS},         // 7 effects
    {"バトルフィールド情報を解読中…", buildplaceholder, SECTIONRECORDS},   // 8 battlefields
    {"マップ情報を解読中…", buildplaceholder, SECTIONRECORDS},             // 9 maps
    {"音楽情報を解読中…", buildplaceholder, SECTIONWHOLE},                 // 10 music
    {"サウンド情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 11 sound effects
    {"アイコン情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 12 icons
    {"顔絵情報を解読中…", buildplaceholder, SECTIONWHOLE},                 // 13 face pictures
    {"歩行画像情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 14 walking pictures
    {"戦闘画像情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 15 battle pictures
    {"効果画像情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 16 effect pictures
    {"カーソル情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 17 cursors
    {"フレーム情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 18 window frames
    {"ピクチャ情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 19 pictures
    {"ショップ情報を解読中…", buildplaceholder, SECTIONRECORDS},           // 20 shops
    {"入力画面情報を解読中…", buildplaceholder, SECTIONWHOLE},             // 21 input screen
    {"移動地点情報を解読中…", buildplaceholder, SECTIONRECORDS},           // 22 move points
};

} // namespace

SSECTIONDEF &sectiondef(int32_t number)
{
    if (number < 0 || number >= SECTIONCOUNT)
        number = 0;
    return sections[number];
}

void setsectionbuilder(int32_t number, SECTIONBUILDER builder)
{
    if (number >= 0 && number < SECTIONCOUNT)
        sections[number].builder = builder ? builder : buildplaceholder;
}

void buildplaceholder(SBUFFER &section, int32_t number)
{
    (void)section;
    setprogress(sectiondef(number).progress);
}
