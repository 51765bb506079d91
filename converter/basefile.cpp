/*
 * Reads the settings file t_info/base.txt into the game database. The file is positional: what a
 * line means depends only on its place, so the section readers run in one fixed order and share a
 * single reader whose cursor they advance field by field. Names in the fields become indexes
 * through the key lists in consttable, which therefore have to be filled before the read starts.
 * The usage trackers are set up early in the run, ahead of the sections that refer to skills. Two
 * optional tables, experience per level and hit distribution, go to the log for the person tuning
 * the numbers.
 */
#include "converter/basefile.h"

#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <string>
#include <vector>

#include "converter/battlerules.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/equation.h"
#include "converter/keylist.h"
#include "converter/lines/linecursor.h"
#include "converter/lines/linereader.h"
#include "converter/lines/scanner.h"
#include "converter/numbers.h"
#include "converter/positionalreaders.h"
#include "converter/progress.h"
#include "converter/recordline.h"
#include "converter/skilluse.h"
#include "converter/usage.h"
#include "converter/valueparsers.h"
#include "core/data/gamedb.h"

namespace {

constexpr const char *BASEFILE = "t_info/base.txt";

// The reader of base.txt and the context of the line being read.
struct BASEREADER {
    // Shared by all section readers; helpers that take only the bare reader move it too, without
    // touching context or present.
    SFGETSTK reader;
    // Names the current line in messages. It is replaced on the next call of line(), so a pointer
    // obtained from ctx() must not be kept beyond that.
    std::string context;
    // Tells a line that was read from the end of the file, for callers that must leave their
    // target untouched when nothing is there.
    bool present = false;

    // The next logical line: the cursor is null when the file has ended.
    char *&line(const char *name)
    {
        context = std::string(BASEFILE) + name;
        present = reader.nextline() != nullptr;
        // The cursor is nulled here so that field readers do not go on with text of the previous
        // line.
        if (!present)
            reader.cursor = nullptr;
        // Returned by reference: whatever a field reader consumes through it also moves
        // reader.cursor, which is what lets exact() look at the remainder of the same line.
        return reader.cursor;
    }
    // The first field of the next logical line; null when the file has ended or the line is empty.
    char *first(const char *name)
    {
        char *&c = line(name);
        return nextfield(c);
    }
    const char *ctx() const { return context.c_str(); }
    // Called after the last expected field, to check what is left of the line.
    void exact() { checkrest(reader.cursor, ctx()); }
};

// Fills n consecutive slots from n fields. The bound of 24 is one below the slot size of 25, which
// leaves a byte for the terminating zero. The caller must make sure that n slots exist.
void readtexts(char *&cursor, char (*texts)[25], int n, const char *context)
{
    for (int i = 0; i < n; i++)
        readtext(cursor, texts[i], 24, context);
}

// Without a field the reference keeps its old value, so a caller that wants "no event" as the
// default has to reset it first, as parsemenudef does.
void readeventref(char *&cursor, SEVREF &ref, const char *context)
{
    // Bracket-aware, so that the arguments of "ev(1,2)" stay with their event.
    if (char *f = nextfield(cursor))
        parseevref(ref, nullptr, f, context);
}

// Consumes its line in every case, but leaves the transition as it was when the file has ended or
// there is no text to parse.
void readtransition(BASEREADER &b, const char *name, STRANSITION &out)
{
    char *&c = b.line(name);
    if (b.present && c)
        parsetransition(out, c, b.ctx());
}

// Lines 1-3: title, screen, title pictures.
void readtitle(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    {
        char *&c = b.line("：タイトル");
        if ((f = nextfield(c))) {
            SSTR name(b.ctx());
            copybounded(db.title, f, SGAMEDB::titlelength, &name);
        }
    }
    {
        char *&c = b.line("：画面サイズ");
        readint16(c, base.screenwidth, 0, b.ctx());
        readint16(c, base.screenheight, 0, b.ctx());
    }
    if ((f = b.first("：タイトル画像")))
        parseidlist(db.titlepictures, f, consttable.entry(DATATYPE_BATTLEFIELD).keys.c_str(), nullptr, b.ctx());
}

// Lines 4-9: warning switches and the unused-name reports.
void readwarnings(SGAMEDB &, BASEREADER &b)
{
    {
        char *&c = b.line("：警告レベル");
        int32_t v[4] = {};
        for (int32_t &x : v)
            readint32(c, x, 0, b.ctx());
        // Packs three of the four switches into bits, while the third has a variable of its own.
        // Fields 1, 0, 1, 1 give warnlevel 1 + 4 = 5 and warnduplicates 1.
        warnlevel = uint8_t((v[0] ? 1 : 0) | (v[1] ? 2 : 0) | (v[3] ? 4 : 0));
        warnduplicates = uint8_t(v[2]);
        std::string context = b.context;
        // Each tracker takes one further line, in exactly this order, even if its switch is off.
        // These lines bypass b.line(), so messages about them carry the context of the warning
        // line.
        for (SUSAGETRACKER *t : {&usedskills, &useditems, &usedenemies, &usedgroups, &usedevents})
            readtrackerline(*t, b.reader, context.c_str());
    }
}

// Lines 10-14: sounds, music, picture folders, caches.
void readmedia(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    {
        char *&c = b.line("：サウンドロード方式");
        readint16(c, base.soundloadmode, 0, b.ctx());
        readbyte(c, base.soundloadvalue, 0, b.ctx());
        b.exact();
    }
    {
        char *&c = b.line("：システムサウンド");
        for (int16_t &s : base.systemsounds)
            readname(c, s, DATATYPE_SOUND, b.ctx());
        b.exact();
    }
    if ((f = b.first("：システム音楽"))) {
        char *mc = f;
        parsemusicset(base.systemmusic, mc, b.ctx());
    }
    // One line per folder slot: the size of the array decides how many lines are consumed, and an
    // empty line still uses up its slot, whose value stays.
    for (auto &folder : base.picturefolders)
        if ((f = b.first("：画像ファイルのディレクトリ"))) {
            SSTR name(b.ctx());
            copybounded(folder, f, 40, &name);
        }
    {
        char *&c = b.line("：画像のキャッシュしておける数の目安");
        readint16(c, base.picturecachekeep, 0, b.ctx());
        readint16(c, base.glyphcachekeep, 0, b.ctx());
        b.exact();
    }
}

// Lines 15-20: window style, margins, fade, play time.
void readwindows(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;

    // Consumes three lines straight from the reader; b.context is stale until the next b.line()
    // call.
    loadwinstyle(base.winstyle, b.reader);
    {
        char *&c = b.line("：デフォルトのマージン＆開閉ウェイト");
        readbyte(c, base.margins[0], 8, b.ctx());
        readbyte(c, base.margins[1], 4, b.ctx());
        readbyte(c, base.margins[2], 4, b.ctx());
        readbyte(c, base.margins[3], 4, b.ctx());
        readint16(c, base.margin5, 8, b.ctx());
    }
    readtransition(b, "：デフォルトのフェード", base.transition);
    {
        char *&c = b.line("：プレイ時間表示の指定");
        readbyte(c, base.playtimemode, 0, b.ctx());
        readname(c, base.playtimeicon, DATATYPE_ICON, b.ctx());
        b.exact();
    }
}

// Lines 21-25: label texts.
void readlabels(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;

    // One line of the file and the run of base.labels it fills, starting at first. The runs must
    // lie within the array, since readtexts checks no upper end.
    struct LABELS {
        const char *name;
        int first, count;
    };
    for (const LABELS &l : {LABELS{"：文字列指定＠ファイルナンバー", SGAMEDB_C::LABEL_SAVESLOT, 2},
                            LABELS{"：文字列指定＠耐性～", SGAMEDB_C::LABEL_RESIST, 4},
                            LABELS{"：文字列指定＠カウンター類無視～", SGAMEDB_C::LABEL_COUNTER, 12},
                            LABELS{"：効果範囲の文字列指定", SGAMEDB_C::LABEL_RANGE, 9},
                            LABELS{"：状態詳細の文字列指定", SGAMEDB_C::LABEL_CONDDETAIL, 29}}) {
        char *&c = b.line(l.name);
        readtexts(c, base.labels + l.first, l.count, b.ctx());
        b.exact();
    }
}

// Lines 26-28: menus.
void readmenus(SGAMEDB &db, BASEREADER &b)
{
    // The order of the pairs is the order of the lines in the file.
    for (auto [name, menu] :
         {std::pair{"：タイトルメニュー", &db.titlemenu}, std::pair{"：移動メニュー", &db.fieldmenu},
          std::pair{"：戦闘メニュー", &db.battlemenu}}) {
        char *&c = b.line(name);
        // parsemenudef resets both events before reading, so it is skipped at the end of the file
        // to keep the menu as it was.
        if (b.present)
            parsemenudef(*menu, c, b.ctx());
    }
}

// Lines 29-33: boxes, experience and money.
void readgrowth(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    {
        char *&c = b.line("：ボックスの高さ");
        readint16(c, base.boxheights[0], 16, b.ctx());
        readint16(c, base.boxheights[1], 16, b.ctx());
    }
    {
        char *&c = b.line("：経験値分配モード");
        if (b.present) {
            // The two fields are stored in reverse: the first goes to slot 1, the second to slot
            // 0. A closing bracket ends a field here as well as a comma.
            readbyte(c, base.expshare[1], 0, b.ctx(), ",)");
            readbyte(c, base.expshare[0], 0, b.ctx(), ",)");
        }
    }
    {
        char *&c = b.line("：経験値取得情報");
        parsegaininfo(base.expgain, c, b.ctx());
    }
    {
        char *&c = b.line("：お金取得情報");
        parsegaininfo(base.moneygain, c, b.ctx());
    }
    {
        char *&c = b.line("：レベルの計算方式");
        // The order in the file is E, F, A, B, C, D, P, not alphabetical; swapping two reads would
        // silently change the level curve.
        readreal(c, base.expE, b.ctx());
        readreal(c, base.expF, b.ctx());
        readreal(c, base.expA, b.ctx());
        readreal(c, base.expB, b.ctx());
        readreal(c, base.expC, b.ctx());
        readint16(c, base.expD, 0, b.ctx());
        // Limits P to the range 1 to 4, but only if readreal returns true. 0.5 becomes 1, 2.5
        // stays, 7 becomes 4; a value that is not a number fails both comparisons and ends as 1.
        if (readreal(c, base.expP, b.ctx()))
            base.expP = base.expP > 4.0 ? 4.0 : base.expP >= 1.0 ? base.expP : 1.0;
        if ((f = nextfield(c)))
            base.expscale = parseint64(f, 0, b.ctx());
        // The table is optional: last stays at -1 without its field, and writeexptable then writes
        // nothing.
        int32_t reference = 0, last = -1, form = 0;
        readint32(c, reference, 0, b.ctx());
        readint32(c, last, -1, b.ctx());
        readint32(c, form, 0, b.ctx());
        b.exact();
        // Has to follow the reads above, because the table is computed from the values just stored
        // in db.
        writeexptable(db, last, reference, form);
    }
}

// Lines 34-42: skills, events, icons, global conditions.
void readfieldrefs(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    {
        char *&c = b.line("メンバー共通の技");
        if (b.present)
            parseskilllist(db.commonskills, c, b.ctx());
    }
    {
        char *&c = b.line("：Ａ～Ｆキーで選択できる技");
        for (int16_t &k : base.keyskills) {
            f = nextfield(c);
            // Each key slot is assigned, even without a field: parseskillref then gets an empty
            // name instead of a null pointer. Skills named here count as used.
            k = parseskillref(f ? f : "", b.ctx());
        }
    }
    if ((f = b.first("：地形ダメージのモードと画面効果")))
        base.terraindamage = parsecolourvalue(f);
    {
        char *&c = b.line("：キーイベント指定");
        for (SEVREF &e : db.keyevents)
            readeventref(c, e, b.ctx());
        b.exact();
    }
    {
        char *&c = b.line("：各種イベント指定");
        // The fields do not follow the slot numbers: the third field fills slot 5, and the fourth
        // to sixth fill slots 2 to 4.
        for (int i : {0, 1, 5, 2, 3, 4, 6, 7})
            readeventref(c, db.generalevents[i], b.ctx());
        b.exact();
    }
    {
        char *&c = b.line("：戦闘中の戦闘開始時・終了時のデフォルトイベント");
        readeventref(c, db.battlestartevent, b.ctx());
        readeventref(c, db.battleendevent, b.ctx());
    }
    {
        char *&c = b.line("：頭上に表示する状態アイコンの最大数と省略アイコン");
        readint16(c, base.condiconmax, 0, b.ctx());
        readname(c, base.condicons[0], DATATYPE_ICON, b.ctx());
        readname(c, base.condicons[1], DATATYPE_ICON, b.ctx());
    }
    if ((f = b.first("：ゲージピクチャ")))
        base.gaugepicture = int16_t(findkey(consttable.entry(DATATYPE_PICTURE).keys.c_str(), ",", f, b.ctx()));
    {
        char *&c = b.line("：固定グローバル状態");
        if (b.present && c)
            parseidlist(db.fixedconds, c, consttable.entry(DATATYPE_COND).keys.c_str(), keycondflag.c_str(), b.ctx());
    }
}

// Lines 43-56: battle start, actions, damage display, gauge.
void readbattledisplay(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    readtransition(b, "：戦闘開始時フェードアウト効果", base.battlefades[0]);
    readtransition(b, "：戦闘開始時フェードイン効果", base.battlefades[1]);
    readtransition(b, "：戦闘開始時フェードアウト効果（ダンジョン）", base.battlefades[2]);
    readtransition(b, "：戦闘開始時フェードイン効果（ダンジョン）", base.battlefades[3]);
    {
        char *&c = b.line("：再生時＆逃走時効果");
        for (int16_t &d : base.revivedowns)
            readname(c, d, DATATYPE_DOWN, b.ctx());
    }
    {
        char *&c = b.line("：ダメージアクション");
        readname(c, base.damageaction[0], DATATYPE_ACTION, b.ctx());
        readint16(c, base.damageaction[1], 0, b.ctx());
        readint16(c, base.damageaction[2], 0, b.ctx());
    }
    {
        char *&c = b.line("：回復アクション");
        readname(c, base.recoveraction[0], DATATYPE_ACTION, b.ctx());
        readint16(c, base.recoveraction[1], 0, b.ctx());
    }
    {
        char *&c = b.line("：戦闘開始アクション");
        readname(c, base.startaction[0], DATATYPE_ACTION, b.ctx());
        readint16(c, base.startaction[1], 0, b.ctx());
    }
    {
        char *&c = b.line("：ダメージ表示指定");
        readint16(c, base.damagedisplay, 0, b.ctx());
        for (double &p : base.damageparams)
            readreal(c, p, b.ctx());
        readbyte(c, base.damagebyte, 0, b.ctx());
        b.exact();
    }
    {
        char *&c = b.line("：ダメージ文字指定");
        readtexts(c, base.damagetexts, 10, b.ctx());
        b.exact();
    }
    {
        char *&c = b.line("：道具・技名表示の情報");
        readint16(c, base.namedisplay[0], 0, b.ctx());
        readint16(c, base.namedisplay[1], 0, b.ctx());
        readbyte(c, base.namedisplay3, 0, b.ctx());
    }
    if ((f = b.first("：先制攻撃、または不意打ちになる確率")))
        base.strikechance = int16_t(parseint(f, 0, b.ctx()));
    {
        char *&c = b.line("：行動ゲージ系情報");
        if ((f = nextfield(c))) {
            // Cleared only when there is a field to compile, so a line without one keeps the
            // equation already in db.
            db.gaugeequation.clear();
            compileequation(db.gaugeequation, f, b.ctx());
        }
        readname(c, base.gaugecdp, DATATYPE_CDP, b.ctx());
    }
    {
        char *&c = b.line("：ターンとなるＣＤＰ");
        readname(c, base.turncdp, DATATYPE_CDP, b.ctx());
    }
}

// Lines 57-59: damage and hit.
void readhitrules(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    if ((f = b.first("：最低ダメージ")))
        base.mindamage = int16_t(parsebounded(f, 3600, 0, 0, 3600, b.ctx()));
    {
        char *&c = b.line("：命中の計算法");
        readrate(c, base.minhitrate, b.ctx());
        readbyte(c, base.hitscaling, 1, b.ctx());
        readbyte(c, base.hitswitch, 0, b.ctx());
        // Defaults for absent fields: no trials, which means no table, and four tries per roll.
        int32_t trials = 0, tries = 4;
        readint32(c, trials, 0, b.ctx());
        readint32(c, tries, 4, b.ctx());
        const std::string context = std::string(BASEFILE) + "：命中の計算法指定";
        checkrest(c, context.c_str());
        // A table is for looking at: beyond this many trials per rate it only costs time.
        if (trials > MAXHITTRIALS) {
            // Too large a number is reported and then cut down, so the table is still written,
            // with fewer trials than asked for.
            cvreport(context + "：試行回数は" + std::to_string(MAXHITTRIALS) + "回までにしてください。",
                     CAPTION_WARNING);
            trials = MAXHITTRIALS;
        }
        writehittable(db, trials, tries);
    }
    {
        char *&c = b.line("：戦闘ナビ系文字列指定");
        readtexts(c, base.navtexts, 7, b.ctx());
        b.exact();
    }
}

// Lines 60-70: battle-rule records.
void readbattlerules(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    // The size of the array fixes how many lines are read here. Enlarging atkrates or penrates
    // shifts the meaning of every line after them.
    for (SATKRATE &r : base.atkrates) {
        char *&c = b.line("：攻撃・防御系の情報");
        parseatkrate(r, c, b.ctx());
    }
    for (SPENRATE &r : base.penrates) {
        char *&c = b.line("：貫通・守備（正確・回避）の情報");
        parsepenrate(r, c, b.ctx());
    }
    if ((f = b.first("：状態耐性の影響度")))
        base.condresinfluence = int16_t(parseboundedint(f, 16, 0, 0, b.ctx()));
    if ((f = b.first("：属性耐性・状態耐性の最大値")))
        base.resistlimit = int16_t(parselimit(f, 0, b.ctx()));
    {
        char *&c = b.line("：クリティカル情報");
        parsedmglabels(db.critical, c, b.ctx());
    }
    {
        char *&c = b.line("：ブロック＆ブロック防止情報");
        parsedmglabels(db.block, c, b.ctx());
    }
    {
        char *&c = b.line("：立ち位置情報");
        parsepositions(db.positions, c, b.ctx());
    }
    {
        char *&c = b.line("逃走率指定");
        parseescrate(base.escaperate, c, b.ctx());
    }
    {
        char *&c = b.line("守銭率指定");
        parseescrate(base.moneykeeprate, c, b.ctx());
    }
}

// Lines 71-74: map names, encounters, costs, debug.
void readmisc(SGAMEDB &db, BASEREADER &b)
{
    SGAMEDB_C &base = db.base;
    char *f;

    {
        char *&c = b.line("：マップ名表示時間");
        readint16(c, base.mapnametimes[0], 0, b.ctx());
        readint16(c, base.mapnametimes[1], 0, b.ctx());
    }
    if ((f = b.first("：エンカウント率の安定度")))
        base.encounterstability = int8_t(parseint(f, 0, b.ctx()));
    if ((f = b.first("：優先表示する消費ＣＤＰ")))
        base.costcdp = int16_t(findkey(consttable.entry(DATATYPE_CDP).keys.c_str(), ",", f, b.ctx()));
    {
        char *&c = b.line("：デバッグモード");
        readbyte(c, base.debugmode, 0, b.ctx());
        // Only modes 2 and 3 have a second field. In the others the value is zeroed, and a field
        // that is there anyway is left for exact() to find.
        if (base.debugmode == 2 || base.debugmode == 3)
            readint16(c, base.debugvalue, 0, b.ctx());
        else
            base.debugvalue = 0;
        b.exact();
    }
}

// The settings lines in their order, section by section.
void readsettings(SGAMEDB &db, BASEREADER &b)
{
    // Each section starts at the line where the one before it stopped. A line added or dropped in
    // one of them moves all later settings; the names given to b.line() only label messages and
    // are not compared with the file.
    readtitle(db, b);
    readwarnings(db, b);
    readmedia(db, b);
    readwindows(db, b);
    readlabels(db, b);
    readmenus(db, b);
    readgrowth(db, b);
    readfieldrefs(db, b);
    readbattledisplay(db, b);
    readhitrules(db, b);
    readbattlerules(db, b);
    readmisc(db, b);
}

} // namespace

// Marks the listed names as used, so that they do not count as unused later. A list like "(a,b)"
// yields a and b: the opening bracket is skipped and the closing one ends the last name. Names
// that are not found are passed over.
void exemptnames(SUSAGETRACKER &tracker, const char *text, const char *context)
{
    if (!text)
        return;
    // The fields are taken from a copy, because text is const and nextfield works through a
    // writable pointer.
    LINECOPY line(text);
    line.skipopen();
    while (char *name = nextfield(line.cursor, ",)")) {
        int32_t i = findkey(tracker.keys, ",", name, context);
        if (i >= 0)
            tracker.markused(int16_t(i));
    }
}

// Reads one line: a switch, then a bracketed list of exempt names. With the switch on, the tracker
// is kept and the names are marked; with it off, or at the end of the file, the tracker is
// cleared.
void readtrackerline(SUSAGETRACKER &tracker, SFGETSTK &reader, const char *context)
{
    char *cursor = reader.nextline() ? reader.cursor : nullptr;
    int32_t flag = 0;
    readint32(cursor, flag, 0, context);
    if (flag)
        exemptnames(tracker, nextfield(cursor), context);
    else
        tracker.clear();
}

// Returns one number for two kinds of reference: a skill index from 0 up, or a system entry i as
// -2 - i, so entry 0 is -2 and entry 3 is -5. That leaves -1 out of both ranges. A name found in
// both lists is taken as the system entry.
int16_t parseskillref(const char *field, const char *context)
{
    // No context is passed, as failing to match here is normal: most fields name a skill. The
    // second search does get the context.
    int32_t i = findkey(consttable.entry(DATATYPE_SYSMSG).keys.c_str(), ",", field, nullptr);
    if (i >= 0)
        return int16_t(-2 - i);
    i = findkey(consttable.entry(DATATYPE_SKILL).keys.c_str(), ",", field, context);
    if (i >= 0)
        markused(DATATYPE_SKILL, i);
    return int16_t(i);
}

// Takes the bare reader instead of a BASEREADER and consumes three lines: box colours, frame,
// cursors. The local lambda does the work of BASEREADER::line, with the context kept by this
// function.
void loadwinstyle(SWINSTYLEHEAD &style, SFGETSTK &reader)
{
    auto line = [&](const char *name, std::string &context) -> char *& {
        context = std::string(BASEFILE) + name;
        if (!reader.nextline())
            reader.cursor = nullptr;
        return reader.cursor;
    };
    std::string context;
    {
        char *&c = line("：ボックス配色設定", context);
        readname(c, style.background, DATATYPE_PICTURE, context.c_str(), ",)");
        // A colour without a field keeps its present value, so the style should hold sensible
        // values before the call.
        for (int32_t &colour : style.colours)
            if (char *f = nextfield(c, ",)"))
                colour = parsecolourvalue(f);
        readsbyte(c, style.greyalpha, 0, context.c_str(), ",)");
        readsbyte(c, style.tiling, 0, context.c_str(), ",)");
        checkrest(c, context.c_str());
    }
    {
        char *&c = line("：フレーム設定", context);
        readname(c, style.frame, DATATYPE_FRAME, context.c_str());
        checkrest(c, context.c_str());
    }
    {
        char *&c = line("：カーソル設定", context);
        for (int16_t &cursor : style.cursors)
            readname(c, cursor, DATATYPE_CURSOR, context.c_str());
        checkrest(c, context.c_str());
    }
}

void parsemenudef(SMENUDEF &menu, char *&cursor, const char *context)
{
    std::string c = std::string(context ? context : "") + "：メニュー情報設定";
    // Reset first, since readeventref leaves its target alone when the field is absent; otherwise
    // events of an earlier definition would survive.
    menu.opened = SEVREF();
    menu.closed = SEVREF();
    readeventref(cursor, menu.opened, c.c_str());
    readeventref(cursor, menu.closed, c.c_str());
    readbyte(cursor, menu.margin, 0, c.c_str());
    readbyte(cursor, menu.linegap, 0, c.c_str());
    readint16(cursor, menu.frames, 0, c.c_str());
}

// Reads two rates and a flag byte, then checks the rest of the line. The result tells whether
// readbyte succeeded for the third field; the two rates have no influence on it.
bool parsegaininfo(SGAININFO &gain, char *&cursor, const char *context)
{
    readint16(cursor, gain.rate, 6000, context);
    readint16(cursor, gain.rate2, 0, context);
    bool third = readbyte(cursor, gain.flags, 0, context);
    checkrest(cursor, context);
    return third;
}

// Logs one row per level from 0 to last: experience needed, the step from the level before, and
// the curve relative to the reference level. A negative last turns the table off.
void writeexptable(const SGAMEDB &db, int32_t last, int32_t reference, int32_t form)
{
    if (last < 0)
        return;
    // Levels are passed on as int16_t, so both limits are cut to its range: 40000 becomes 32767.
    // The loop counter stays 32 bits wide, because a 16-bit one could not pass 32767 to end the
    // loop.
    last = std::min(last, 32767);
    const int16_t r = int16_t(std::clamp(reference, -32768, 32767));
    for (int32_t level = 0; level <= last; level++) {
        const int16_t L = int16_t(level);
        int64_t x = db.expneeded(L, int16_t(last), r);
        // Level 0 has no predecessor, so its step is counted from 0.
        int64_t before = level > 0 ? db.expneeded(int16_t(level - 1), int16_t(last), r) : 0;
        char first[32] = "------", second[40] = "";
        // A negative amount keeps the dashes and an empty step. Otherwise 250 after 100 is shown
        // as "250" and "(+150)".
        if (x >= 0) {
            std::snprintf(first, sizeof first, "%" PRId64, x);
            std::snprintf(second, sizeof second, "(%+" PRId64 ")", x - before);
        }
        // The reference level is 1 by definition; skipping the division there also avoids 0/0
        // where the curve is zero.
        double ratio = L == r ? 1.0 : db.expcurve(L) / db.expcurve(r);
        char line[160];
        // Form 0 gives padded columns for reading, any other value tab-separated ones. Both
        // formats must take the same arguments in the same order, as one call serves them.
        std::snprintf(line, sizeof line, form == 0 ? "Lv:%-3d Ex:%-12s %-12s St:%.5f" : "%d\t%s\t%s\t%.5f", level,
                      first, second, ratio);
        writelog(line);
    }
}

// Simulates the hit roll for rates 0.00 to 0.99 and logs how often each number of hits came up.
// The cost is 100 times trials rolls, which is why readhitrules caps trials first.
void writehittable(const SGAMEDB &db, int32_t trials, int32_t tries)
{
    if (trials <= 0 || tries <= 0)
        return;
    // The number of tries is handed to rollhits as int8_t, whose largest value is 127.
    tries = std::min(tries, 127);
    // Slots 0 to tries, plus one more that collects results above tries.
    std::vector<int64_t> histogram(size_t(tries) + 2);
    for (int p = 0; p < 100; p++) {
        const double rate = p / 100.0;
        std::fill(histogram.begin(), histogram.end(), 0);
        // Zeroed once per rate, not per trial; the heading shows what it holds after the last
        // roll.
        uint16_t flags = 0;
        int largest = 0;
        for (int32_t t = 0; t < trials; t++) {
            int16_t hits = 0;
            db.rollhits(rate, int8_t(tries), &hits, &flags);
            int h = std::clamp<int>(hits, 0, tries + 1);
            histogram[size_t(h)]++;
            largest = std::max(largest, h);
        }
        SSTR head = strformat("<<hitrate:%.7f>>%s", rate, flags ? " evade" : "");
        writelog(head.c_str());
        // Rows stop at the largest count seen, so the row for 0 hits is written even if it never
        // occurred. With 1000 trials, 250 rolls of 2 hits out of 4 give "HIT:2/4", 0.2500000 and
        // 250.
        for (int i = 0; i <= largest; i++) {
            SSTR line = strformat("HIT:%d/%d\t%9.7f\t%" PRId64, i, tries, double(histogram[size_t(i)]) / trials,
                                  histogram[size_t(i)]);
            writelog(line.c_str());
        }
    }
}

// False means only that the file could not be opened, and db is then unchanged. Once it is open
// the result is true, whatever the single lines contained; problems in them show up as messages.
bool readbasefile(SGAMEDB &db)
{
    BASEREADER b;
    if (!openreport(b.reader, BASEFILE))
        return false;
    readsettings(db, b);
    return true;
}
