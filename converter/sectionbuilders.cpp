#include "converter/sectionbuilders.h"

#include <string>
#include <vector>

#include "converter/battlefielddefs.h"
#include "converter/bufferops.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/effectdefs.h"
#include "converter/fielddefs.h"
#include "converter/groups.h"
#include "converter/maplist.h"
#include "converter/members.h"
#include "converter/picturedefs.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/smalldefs.h"
#include "converter/tokenizer.h"
#include "core/data/battlefieldrecord.h"
#include "core/data/fieldchara.h"
#include "core/data/gamestate.h"
#include "core/data/mapinfo.h"
#include "core/data/partyrecords.h"
#include "core/data/pictrecords.h"
#include "core/data/serial.h"
#include "core/data/shoprecords.h"

namespace {

// Record-list form: one fresh record per logical line, appended scrambled.
template <class T, class PARSE> void recordlist(SBUFFER &section, const char *file, PARSE parse)
{
    SFGETSTK reader;
    if (!openreport(reader, file))
        return;
    while (reader.nextline()) {
        T record;
        char *cursor = reader.cursor;
        parse(record, cursor);
        SBUFFER one;
        record.write(one);
        appendscrambled(one, section);
    }
}

// Count form: all records made first, line k parsed into record k, then the count and each
// record. A file that cannot be opened gives the count 0.
template <class T, class PARSE> void countlist(SBUFFER &section, SFGETSTK &reader, bool opened, PARSE parse)
{
    std::vector<T> records;
    if (opened) {
        int32_t lines = countlines(reader);
        if (lines > int32_t(omra::ser::MAXCOUNT)) {
            cvreport(std::string(progresstext) + "：定義が32767個を超えています。超えた分は無視されます。",
                     CAPTION_ERROR);
            lines = int32_t(omra::ser::MAXCOUNT);
        }
        records.resize(size_t(lines > 0 ? lines : 0));
        for (size_t k = 0; k < records.size() && reader.nextline(); k++) {
            char *cursor = reader.cursor;
            parse(records[k], cursor, int32_t(k));
        }
    }
    omra::ser::writecount(section, records.size());
    for (const T &r : records)
        r.write(section);
}

const char *picturetext(int32_t number, int32_t &type)
{
    static const char *texts[] = {"アイコン情報を解読中…", "顔絵情報を解読中…", "歩行画像情報を解読中…",
                                  "戦闘画像情報を解読中…", "効果画像情報を解読中…", "カーソル情報を解読中…",
                                  nullptr, "ピクチャ情報を解読中…"};
    type = -1;
    if (number < 12 || number > 19 || number == 18)
        return nullptr;
    type = number + 6;
    return texts[number - 12];
}

} // namespace

void buildmembers(SBUFFER &section, int32_t)
{
    setprogress("メンバー情報を解読中…");
    SMEMBERDEFS members;
    loadmemberdefs(members);
    members.write(section);
}

void buildparties(SBUFFER &section, int32_t)
{
    setprogress("パーティ情報を解読中…");
    SPARTYDEFS parties;
    loadpartydefs(parties);
    parties.write(section);
}

void buildenemies(SBUFFER &section, int32_t)
{
    setprogress("敵情報を解読中…");
    recordlist<SBCHLOAD>(section, consttable.entry(DATATYPE_ENEMY).file.c_str(),
                         [](SBCHLOAD &r, char *&c) { return parseenemy(r, c); });
}

void buildenemygroups(SBUFFER &section, int32_t)
{
    setprogress("敵グループ情報を解読中…");
    recordlist<SENEMYGROUP>(section, consttable.entry(DATATYPE_ENEMYGROUP).file.c_str(),
                            [](SENEMYGROUP &r, char *&c) { return parseenemygroup(r, c); });
}

void buildfixedcharas(SBUFFER &section, int32_t)
{
    setprogress("フィールド固定キャラ情報を解読中…");
    SFCHARALIST list;
    loadfixedcharas(list);
    list.write(section);
}

void buildinitstate(SBUFFER &section, int32_t)
{
    setprogress("初期化情報を解読中…");
    SEVVARIA state;
    loadinitstate(state);
    state.write(section);
}

void buildeffects(SBUFFER &section, int32_t)
{
    setprogress("エフェクト情報を解読中…");
    recordlist<SEFCLOAD>(section, consttable.entry(DATATYPE_EFFECT).file.c_str(),
                         [](SEFCLOAD &r, char *&c) { return parseeffect(r, c); });
}

void buildbattlefields(SBUFFER &section, int32_t)
{
    setprogress("バトルフィールド情報を解読中…");
    recordlist<CBTFLOAD>(section, consttable.entry(DATATYPE_BATTLEFIELD).file.c_str(),
                         [](CBTFLOAD &r, char *&c) { return parsebattlefield(r, c); });
}

void buildmaps(SBUFFER &section, int32_t)
{
    setprogress("マップ情報を解読中…");
    // The default map flags first: every map definition starts from them.
    defmapflags.clear();
    static const char *FLAGS = "t_info/defmapflag.txt";
    static const char *SWITCHES = "t_info/evflagsw.txt";
    SFGETS reader;
    if (openreport(reader, FLAGS))
        readflaglist(reader, defmapflags, 0, FLAGS);
    if (openreport(reader, SWITCHES))
        readswitches(reader, keydefmapflag.c_str(), defmapflags, 2, SWITCHES);
    reader.close();
    recordlist<CFLDMAPINFO>(section, consttable.entry(DATATYPE_MAP).file.c_str(),
                            [](CFLDMAPINFO &r, char *&c) { return parsemapinfo(r, c); });
}

void buildmusic(SBUFFER &section, int32_t number)
{
    const bool sounds = number == 11;
    setprogress(sounds ? "サウンド情報を解読中…" : "音楽情報を解読中…");
    const char *file = consttable.entry(sounds ? 17 : 16).file.c_str();
    // A game without music or sounds is normal: no report, and no count either.
    SFGETSTK reader;
    if (!reader.tryopen(file))
        return;
    int32_t count = countlines(reader);
    if (count > int32_t(omra::ser::MAXCOUNT))
        count = int32_t(omra::ser::MAXCOUNT);
    omra::ser::writecount(section, size_t(count));
    for (int32_t k = 0; k < count; k++) {
        SMSCINFO record;
        if (reader.nextline()) {
            char *cursor = reader.cursor;
            parsemusicinfo(record, cursor, file);
        }
        record.write(section);
    }
}

void buildpictures(SBUFFER &section, int32_t number)
{
    int32_t type = -1;
    const char *text = picturetext(number, type);
    if (!text)
        return;
    setprogress(text);
    const char *file = consttable.entry(type).typetext.c_str();
    SFGETSTK reader;
    bool opened = openreport(reader, file);
    const bool icons = number == 12;
    countlist<SANIPICT>(section, reader, opened, [&](SANIPICT &p, char *&c, int32_t k) {
        parsepicture(p, c, file);
        // An icon shows itself unless the line names another.
        if (icons && p.icon < 0)
            p.icon = int16_t(k);
    });
}

void buildframes(SBUFFER &section, int32_t)
{
    setprogress("フレーム情報を解読中…");
    SFGETSTK reader;
    bool opened = openreport(reader, consttable.entry(DATATYPE_FRAME).file.c_str());
    countlist<SANIPICT>(section, reader, opened, [](SANIPICT &p, char *&c, int32_t) { parsewindowframe(p, c); });
}

void buildshops(SBUFFER &section, int32_t)
{
    setprogress("ショップ情報を解読中…");
    recordlist<SSHOPLIST>(section, "t_info/shop.txt", [](SSHOPLIST &r, char *&c) { return parseshop(r, c); });
}

void buildinputscreen(SBUFFER &section, int32_t)
{
    setprogress("入力画面情報を解読中…");
    SINPDLG screen;
    loadinputscreen(screen);
    screen.write(section);
}

void buildmovepoints(SBUFFER &section, int32_t)
{
    setprogress("移動地点情報を解読中…");
    recordlist<SWARPPOS>(section, consttable.entry(DATATYPE_WARP).file.c_str(),
                         [](SWARPPOS &r, char *&c) { return parsewarppos(r, c); });
}
