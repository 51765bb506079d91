// The sections of "b_info.dat" in file order with their builders. A section parser plugs in by
// replacing buildplaceholder in its row with its builder.
#include "converter/driver.h"

#include "converter/gamedbsection.h"
#include "converter/sectionbuilders.h"

namespace {

const SSECTIONDEF defaults[SECTIONCOUNT] = {
    {"基本情報を解読中…", buildgamedb, SECTIONWHOLE},                      // 0 game database
    {"メンバー情報を解読中…", buildmembers, SECTIONWHOLE},             // 1 members
    {"パーティ情報を解読中…", buildparties, SECTIONWHOLE},             // 2 parties
    {"フィールド固定キャラ情報を解読中…", buildfixedcharas, SECTIONWHOLE}, // 3 fixed field characters
    {"初期化情報を解読中…", buildinitstate, SECTIONWHOLE},               // 4 initial state
    {"敵情報を解読中…", buildenemies, SECTIONRECORDS},                 // 5 enemies
    {"敵グループ情報を解読中…", buildenemygroups, SECTIONRECORDS},         // 6 enemy groups
    {"エフェクト情報を解読中…", buildeffects, SECTIONRECORDS},         // 7 effects
    {"バトルフィールド情報を解読中…", buildbattlefields, SECTIONRECORDS},   // 8 battlefields
    {"マップ情報を解読中…", buildmaps, SECTIONRECORDS},             // 9 maps
    {"音楽情報を解読中…", buildmusic, SECTIONWHOLE},                 // 10 music
    {"サウンド情報を解読中…", buildmusic, SECTIONWHOLE},             // 11 sound effects
    {"アイコン情報を解読中…", buildpictures, SECTIONWHOLE},             // 12 icons
    {"顔絵情報を解読中…", buildpictures, SECTIONWHOLE},                 // 13 face pictures
    {"歩行画像情報を解読中…", buildpictures, SECTIONWHOLE},             // 14 walking pictures
    {"戦闘画像情報を解読中…", buildpictures, SECTIONWHOLE},             // 15 battle pictures
    {"効果画像情報を解読中…", buildpictures, SECTIONWHOLE},             // 16 effect pictures
    {"カーソル情報を解読中…", buildpictures, SECTIONWHOLE},             // 17 cursors
    {"フレーム情報を解読中…", buildframes, SECTIONWHOLE},             // 18 window frames
    {"ピクチャ情報を解読中…", buildpictures, SECTIONWHOLE},             // 19 pictures
    {"ショップ情報を解読中…", buildshops, SECTIONRECORDS},           // 20 shops
    {"入力画面情報を解読中…", buildinputscreen, SECTIONWHOLE},             // 21 input screen
    {"移動地点情報を解読中…", buildmovepoints, SECTIONRECORDS},           // 22 move points
};

SSECTIONDEF sections[SECTIONCOUNT] = {
    defaults[0],  defaults[1],  defaults[2],  defaults[3],  defaults[4],  defaults[5],
    defaults[6],  defaults[7],  defaults[8],  defaults[9],  defaults[10], defaults[11],
    defaults[12], defaults[13], defaults[14], defaults[15], defaults[16], defaults[17],
    defaults[18], defaults[19], defaults[20], defaults[21], defaults[22],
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
        sections[number].builder = builder ? builder : defaults[number].builder;
}

void buildplaceholder(SBUFFER &, int32_t)
{
}
