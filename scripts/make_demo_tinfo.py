#!/usr/bin/env python3
"""Writes the demo game's definitions, games/demo/t_info/, as Shift-JIS files.

The definitions are kept here, in readable UTF-8, and written out encoded the way the converter
reads them. The generated files are committed so that the game converts without this script;
run it again after changing a definition. Standard library only.
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "games", "demo", "t_info")

FILES = {}


def put(name, lines):
    FILES[name] = lines


def row(*fields):
    return ",".join(str(f) for f in fields)


def blanks(n):
    return [""] * n


# ------------------------------------------------------------------ the constant table

# (type name / picture file, key source); the line number is the data type.
DTYPES = [
    ("データ型", "t_info/datatype.txt"),          # 0
    ("システムメッセージ", "t_info/sysname.txt"),  # 1
    ("名前種別", "t_info/namekind.txt"),           # 2
    ("メンバー", "t_info/member.txt"),             # 3
    ("パーティ", "t_info/party.txt"),              # 4
    ("敵", "t_info/enemy.txt"),                    # 5
    ("敵グループ", "t_info/enemygroup.txt"),       # 6
    ("アイテム", "t_info/item.txt"),               # 7
    ("スキル", "t_info/skill.txt"),                # 8
    ("ジョブ", "t_info/job.txt"),                  # 9
    ("状態", "t_info/cond.txt"),                   # 10
    ("属性", "t_info/elem.txt"),                   # 11
    ("ステータス", "t_info/stat.txt"),             # 12
    ("ＣＤＰ", "t_info/cdp.txt"),                  # 13
    ("装備種別", "t_info/eqtype.txt"),             # 14
    ("ジョブ種別", "t_info/jobtype.txt"),          # 15
    ("音楽", "t_info/music.txt"),                  # 16
    ("効果音", "t_info/sound.txt"),                # 17
    ("t_info/icon.txt", "t_info/icon.txt"),        # 18
    ("t_info/face.txt", "t_info/face.txt"),        # 19
    ("t_info/walkpic.txt", "t_info/walkpic.txt"),  # 20
    ("t_info/btlpic.txt", "t_info/btlpic.txt"),    # 21
    ("t_info/efcpic.txt", "t_info/efcpic.txt"),    # 22
    ("t_info/cursor.txt", "t_info/cursor.txt"),    # 23
    ("t_info/frame.txt", "t_info/frame.txt"),      # 24
    ("t_info/picture.txt", "t_info/picture.txt"),  # 25
    ("エフェクト", "t_info/effect.txt"),           # 26
    ("バトルフィールド", "t_info/btlfield.txt"),   # 27
    ("マップ", "t_info/map.txt"),                  # 28
    ("アクション", "t_info/action.txt"),           # 29
    ("ダウン効果", "t_info/down.txt"),             # 30
    ("戦闘領域", "t_info/region.txt"),             # 31
    ("移動地点", "t_info/warp.txt"),               # 32
    ("コモンイベント", "/t_info/commonev.txt"),    # 33
    ("イベントフラグ", "t_info/evflag.txt"),       # 34
    ("文字列変数", "t_info/strvar.txt"),           # 35
    ("ID集合変数", "*(seenitem,seenenemy)"),       # 36
    ("キャラ", "*(hero,mage,sora,elder,merchant,villager,chest)"),  # 37
    ("予備", "*()"),                               # 38
    ("名前付き値", "*(zero,one)"),                 # 39
]
put("dtype.txt", ["# 番号,型名,予備,予備,キーの出所"] +
    [row(i, name, "", "", src) for i, (name, src) in enumerate(DTYPES)])

TYPENAMES = ["dtp", "sysm", "nams", "mem", "pty", "ene", "eng", "it", "sk", "job", "cond", "elem", "stat",
             "cdp", "eqt", "jbt", "music", "sound", "icon", "face", "fcp", "bcp", "efp", "cur", "frame",
             "pict", "efc", "btf", "map", "act", "down", "blrgn", "warp", "cev", "evf", "str", "idv", "chr",
             "rsv", "val"]
put("datatype.txt", [row(key, DTYPES[i][0] if not DTYPES[i][0].startswith("t_info") else key, "", "", "", "", "",
                         "データ型" + key) for i, key in enumerate(TYPENAMES)])

# ------------------------------------------------------------------ small named lists

# The system's own words, by their place: the save dialog's titles (1-4), the member lists'
# titles (10-17), the item dialog's commands and labels (22-35), the lists' placeholders and
# labels (37-46), the money, level and experience words (48-55).
SYSNAMES = ["ファイル", "ロード", "セーブ", "削除", "入れ替え", "", "", "やめる", "", "",
            "ステータス", "並び替え", "立ち位置", "状態", "スキル", "アイテム", "装備", "ジョブ", "調べる",
            "ターン終了", "オート", "パーティ", "使う", "整理", "並べ替え", "捨てる", "買う", "売る",
            "ひとつずつ", "数を指定", "はずす", "閉じる", "もどる", "預ける", "引き出す", "見る", "", "音楽",
            "効果音", "敵", "敵一覧", "効果", "正常", "？？？", "連携", "だれに", "敵の群れ", "", "所持金",
            "預金", "プレイ時間", "現在地", "レベル", "経験値", "立ち位置", "ゴールド", "説明", "装備",
            "ジョブ", "状態", "", "", "状態変化", "属性", "装備できる者", "値段", "持てる数", "報酬",
            "倒した数", "使える時", "範囲", "効果", "能力の変化", "消費", "", "ダメージ式", "位置補正",
            "効果率", "回数", "回数", "特性", "特性", "その他", "反射", "吸収", "その他"]
SYSNAMES += [""] * (89 - len(SYSNAMES))
put("sysname.txt", [row("sm%d" % i, n or "項目%d" % i, "", "", "", "システム項目%d" % i)
                    for i, n in enumerate(SYSNAMES)])
put("namekind.txt", [row("short", "略称", "", "", "", "短い名前")])
put("region.txt", [row("land", "地上", "", "", "", "地面の上"), row("air", "空中", "", "", "", "空を飛ぶもの")])

put("stat.txt", [
    row("maxhp", "最大ＨＰ", "", "", 0, 9999, 0, "", "体力の上限"),
    row("maxmp", "最大ＭＰ", "", "", 0, 999, 0, "", "魔力の上限"),
    row("atk", "攻撃力", "", "", 0, 999, 0, "", "武器での強さ"),
    row("def", "防御力", "", "", 0, 999, 0, "", "守りの固さ"),
    row("mag", "魔力", "", "", 0, 999, 0, "", "魔法の強さ"),
    row("spd", "素早さ", "", "", 0, 999, 0, "", "行動の速さ"),
])
put("cdp.txt", [
    # flags: 1 a line under the battler, 2 pop-ups show the number
    row("hp", "ＨＰ", "", "", "ＨＰ", "maxhp", "dead", 0, 0, 0, "", "", 3, "", "体力"),
    row("mp", "ＭＰ", "", "", "ＭＰ", "maxmp", "", 0, 0, 0, "", "", 3, "", "魔力"),
    row("gauge", "ゲージ", "", "", "行動", "spd", "", 0, 0, 0, "", "", 0, "", "行動ゲージ"),
    row("turn", "ターン", "", "", "ターン", "", "", 0, 0, 0, "", "", 0, "", "経過ターン数"),
])
SLOTSHOWN, SLOTENABLED, SLOTCHANGE, SLOTBATTLE = 1, 2, 4, 8
put("jobtype.txt", [row("main", "職業", "", "", SLOTSHOWN | SLOTENABLED | SLOTCHANGE, "職業", "", "", "", "主な職業")])
put("eqtype.txt", [row("weapon", "武器", "", "", SLOTSHOWN | SLOTENABLED | SLOTCHANGE | SLOTBATTLE, "武器", "", "", "", "手に持つもの"),
                   row("armor", "防具", "", "", SLOTSHOWN | SLOTENABLED | SLOTCHANGE | SLOTBATTLE, "防具", "", "", "", "身に着けるもの")])
put("action.txt", [row(a, n, "", "", "", "", d) for a, n, d in [
    ("stand", "待機", "立っている"), ("walk", "歩く", "歩いている"), ("attack", "攻撃", "攻撃する"),
    ("magic", "魔法", "魔法を唱える"), ("damage", "被弾", "攻撃を受ける"), ("down", "ダウン", "倒れている")]])
# Down effects: the first value is the length in steps; 13 and 14 move the picture (sixteenths of
# a pixel per step), 15 and 16 shake it; one strip (10, 11) draws it whole.
put("down.txt", [row("fade", "消える", "", "", 20, *([0] * 9), 1, 1, *([0] * 6), "", "", "", "静かに消える"),
                 row("fall", "崩れる", "", "", 30, *([0] * 9), 1, 1, 0, 0, 24, 2, 0, 0, "hit", "", "", "崩れ落ちる")])
put("elem.txt", [row("fire", "炎", "", "", 1, "", "炎の力"), row("ice", "氷", "", "", 1, "", "氷の力")])


def cond(key, name, desc, fields):
    f = [""] * 27
    for k, v in fields.items():
        f[k - 1] = v
    return row(key, name, "", "", *f, "", desc)


put("cond.txt", [
    # Knocked out: stops the gauge and loses the turn.
    cond("dead", "戦闘不能", "倒れて動けない", {5: "snf1|mah|stp"}),
    # Poison hurts its holder by 5 at each battle turn through a skill used on itself.
    cond("poison", "毒", "少しずつ体力が減る", {6: "((dok,,0,,,poisonhurt,600,))", 13: "1"}),
    cond("sleep", "睡眠", "眠っていて動けない", {5: "stp", 15: "3"}),
])

# ------------------------------------------------------------------ skills, items, jobs


# The values of a first basic effect: condition power, hit, critical, anti-block, penetration,
# precision. Hits always land (the demo's hit and penetration equations are even) and no block.
BASIC = "0,1,0,inf,1,1"


def effect(amounts="", value_a="", dmgeq="", conds="", elems="", flags="", power=0):
    """An effect specification: fixed amounts per point value (negative heals) in its first basic
    effect, a share of the maximum left empty."""
    basic = "(%s,%d,%s)" % (amounts, power, BASIC.split(",", 1)[1])
    return "(" + row(basic, "", value_a, "", dmgeq, conds, 1, elems, 0, 0, 0, flags, "") + ")"


def spec(kind, visual, action, eff, target, costs="", rates="", flags="", items=""):
    """A skill specification; rates: the user's equations' shares per point value (the attack
    equation's share of hit points for an attack), in the second basic effect; flags: "j" lets
    anyone use it, listed or not; items: what a use consumes ("*self" the item itself)."""
    return "(" + row(kind, flags, "", "", visual, action, "", rates, eff, target, 1, "", "", costs, items, 0) + ")"


def hprate(share):
    return "((hp:%s),0,0,0,0,0,0)" % share


# The attack and the escape are the common skills every member takes; neither may be used by one
# who lacks it, so a member fights with what its skill-use list holds.
put("skill.txt", [
    row("attack", "攻撃", "", "", spec("attk", "efslash", "attack", effect(value_a=1, dmgeq="std"), "rd1",
                                     rates=hprate(1)),
        "", "武器で攻撃する"),
    row("fire", "ファイア", "", "", spec("attk", "effire", "magic",
                                         effect(value_a=1.5, dmgeq="magic", elems="(fire:100)"), "rd1",
                                         "(mp:4)", rates=hprate(1.5)), "", "炎で敵を焼く"),
    row("heal", "ヒール", "", "", spec("recv", "efheal", "magic", effect(amounts="(hp:-30)", dmgeq="fixed"), "al1", "(mp:3)"),
        "", "味方の体力を回復する"),
    row("bite", "かみつき", "", "", spec("attk", "efslash", "attack",
                                         effect(value_a=1, dmgeq="std", conds="(poison:30)", power=1), "rd1",
                                         rates=hprate(1)),
        "", "かみついて毒を与える"),
    row("rockfall", "落石", "", "", spec("attk", "efslash", "attack", effect(value_a=1.2, dmgeq="std"), "rd2",
                                         rates=hprate(1.2)), "", "岩を落として全体を攻撃する"),
    row("poisonhurt", "毒のダメージ", "", "", spec("attk", "", "", effect(amounts="(hp:5)", dmgeq="fixed"), "slf"),
        "", "毒で体力が減る"),
    # An escape: its value 1 against the enemies' escape equations, by the physical equation set.
    row("flee", "逃げる", "", "", "(escp,,,,,,,1,1,0,0,std,,,,0)", "", "戦いから逃げる"),
])


def stats(walk="", face="", battle="", main="", skills="", use="", down=""):
    """The twelve fields of a stat block (pictures, down effect, events, status, level, types, skills)."""
    return [walk, "", battle, "", face, down, "", "", "", "(%s,,,,)" % main if main else "", "", "", "", skills, "", use]


def itemline(key, name, use, equip, stack, price, desc):
    return row(key, name, "", "", use, equip, stack, 0, price, "", desc)


NOSTATS = ",".join(stats())
put("item.txt", [
    itemline("herb", "薬草", spec("recv", "efheal", "magic", effect(amounts="(hp:-40)", dmgeq="fixed"), "al1",
                                 items="(*self:1)"), "no_eq", 99, 10,
             "体力を４０回復する"),
    itemline("antidote", "毒消し草", spec("recv", "efheal", "magic", effect(dmgeq="fixed", conds="(poison:-100)", power=1), "al1",
                                          items="(*self:1)"),
             "no_eq", 99, 15, "毒を治す"),
    itemline("sword", "銅の剣", "no_use", "(" + row("(weapon)", "(fighter)", *stats(main="(0,0,5,0,0,0)")) + ")",
             1, 100, "攻撃力＋５"),
    itemline("robe", "旅人の服", "no_use", "(" + row("(armor)", "(all)", *stats(main="(0,0,0,3,0,0)")) + ")",
             1, 60, "防御力＋３"),
    itemline("oldkey", "古い鍵", "no_use", "no_eq", 1, 0, "洞窟の奥の宝箱の鍵"),
])
put("job.txt", [
    row("fighter", "剣士", "", "", "(main)", *stats(main="(30,0,4,3,0,2)", skills="attack"), "", "剣で戦う"),
    row("wizard", "魔法使い", "", "", "(main)", *stats(main="(15,10,1,1,5,3)", skills="(fire,heal)"), "",
        "魔法で戦う"),
])
put("jobmix.txt", [row("", "(fighter,wizard)", "", "", *stats(use="(heal)"))])

# ------------------------------------------------------------------ key lists of fixed files

put("btlflag.txt", ["escape,1", "boss,0"])
put("evflagsw.txt", ["gateopen,*inmap:gate,0,1", "talked,chat,1,1"])
put("condflag.txt", ["bad,poison,sleep"])
# Word 1 of a map's flags is the engine's: while it is not 0 the map keeps no return place for the
# party and the characters' music does not apply. The demo's own flags stand around it.
put("defmapflag.txt", ["visited,0", "noreturn,0", "gate,0"])
# Fields: attack, anti-attack, hit, anti-hit, penetration, anti-penetration, precision,
# anti-precision, critical, anti-critical, anti-block, block, condition defence.
put("dmgeq.txt", [row("std", "物理", "atk", "def", 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, "def"),
                  row("magic", "魔法", "mag", "mag/2", 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, "mag"),
                  row("fixed", "固定", 1, 1, 1, 1, 1, 1, 1, 1, 0, 1, 0, 1, 1)])
put("dskflag.txt", ["magic"])
put("elemflag.txt", ["allelem,fire,ice"])
put("jobflag.txt", ["all,fighter,wizard"])
put("mvpat.txt", ["stay,no,wait(60)",
                  "wander,rand,wait(40),no,wait(20)",
                  "pace,l,wait(30),r,wait(30)",
                  "follow,follow",
                  "player,key"])
put("shop.txt", [row("itemshop", "いらっしゃい！", "(herb, gdc=10)", "(antidote, gdc=15)", "(robe, gdc=60)")])
put("timerflag.txt", ["cavetimer"])
put("ustime.txt", [row("always", "いつでも", "1", "今は使えません。", 0),
                   row("field", "移動中", "1", "移動中しか使えません。", 0)])

# ------------------------------------------------------------------ system texts, flags, strings

# The game's own lines: templates where %[m] is the one acting, %[s] the thing named and %[n] a
# number (the save dialog's delete question, results, refusals, the battle screen's texts).
SYSTEXTS = [
    "消す", "消さない",                                              # 0-1 delete a save?
    "しかし　逃げられなかった！",                                    # 2
    "%[m]の　%[s]が　%[n]　上がった！",                              # 3 level up
    "%[m]は　%[s]を　%[n]　手に入れた。",                            # 4 experience
    "%[m]は　%[s]を　%[n]　失った。",                                # 5
    "%[s]を　手に入れた。",                                          # 6 money
    "%[s]を　失った。",                                              # 7
    "%[s]を　手に入れた！",                                          # 8 items
    "%[m]は　%[s]を　覚えた！",                                      # 9 new skill
    "%[s]が　%[n]　上がった。",                                      # 10 stat rise
    "セーブしました。",                                              # 11
    "お金が　足りません。",                                          # 12
    "これ以上　お金を　持てません。",                                # 13
    "%[m]の　%[s]では　装備できません。",                            # 14
    "%[s]が　合いません。",                                          # 15
    "%[m]は　そこに　%[s]を　装備できません。",                      # 16
    "%[m]の　%[s]は　変えられません。",                              # 17
    "今は　変えられません。",                                        # 18
    "%[m]の　%[s]は　外せません。",                                  # 19
    "%[s]は　これ以上　持てません。",                                # 20
    "%[s]は　売れません。",                                          # 21
    "%[s]は　捨てられません。",                                      # 22
    "それは　預けられません。",                                      # 23
    "これ以上　預けられません。",                                    # 24
    "%[s]は　今は　使えません。",                                    # 25
    "%[m]は　外せません。",                                          # 26
    "%[m]は　加えられません。",                                      # 27
    "%[m]は　ほかの　パーティに　います。",                          # 28
    "%[n]人までしか　入れません。",                                  # 29
    "%[n]人は　必要です。",                                          # 30
    "今は　作戦を　選べません。",                                    # 31
    "逃げられない！",                                                # 32
    "%[m]は　動けない！",                                            # 33
    "%[s]が　足りない！",                                            # 34
    "今は　使えない！",                                              # 35
    "%[s]が　足りません。",                                          # 36
    "%[m]は　%[s]を　使えない！",                                    # 37
    "しかし　なにも　おこらなかった。",                              # 38
    "あきらめる", "戦い続ける", "あきらめる", "戦い続ける",          # 39-42 the battle's small menu
    "決定：選ぶ　取消：戻る",                                        # 43 target help
    "魔物同士の戦い", "戦闘中", "メニューを開いています", "オートバトル中",  # 44-47 battle lines
    "アイテム", "くわしく", "そうび",                                # 48-50 list headings
    "上下：数　左右：桁　決定：終わり",                              # 51 number entry keys
]
put("sysmsg.txt", SYSTEXTS)
put("evflag.txt", ["chat,4", "story,0", "gold,0", "quest,0"])
put("strvar.txt", ["heroname,ユウ", "place,ルミナ村"])
put("init.txt", ["main", "(herb:3,antidote:1)", "()"])
put("input.txt", ["アイウエオカキクケコ", "サシスセソタチツテト", "ナニヌネノハヒフヘホ",
                  "なまえを　いれてください", "けってい", "もどる", "けす", "おわり"])

# ------------------------------------------------------------------ music, sound, pictures

put("music.txt", [row(k, n, "", "", "music/%s.mid" % k, "", n) for k, n in [
    ("title", "タイトル"), ("village", "村"), ("cave", "洞窟"), ("battle", "戦闘")]])
put("sound.txt", [row(k, n, "", "", "sound/%s.wav" % k, "", n) for k, n in [
    ("cursor", "カーソル"), ("confirm", "決定"), ("cancel", "取消"), ("hit", "打撃"), ("heal", "回復"),
    ("buy", "購入"), ("fire", "炎")]])


def pic(key, name, fname, w, h, frames, extra="", desc=""):
    settings = "(fname=%s,w=%d,h=%d%s)" % (fname, w, h, extra)
    return row(key, name, "", "", settings, frames, "", "", "", desc or name)


put("icon.txt", [pic(k, n, "icons.png", 24, 24, 1, ",icols=8,ifst=%d" % i) for i, (k, n) in enumerate([
    ("iherb", "薬草"), ("isword", "剣"), ("irobe", "服"), ("ikey", "鍵"), ("ifire", "炎"), ("iheal", "回復"),
    ("ipoison", "毒"), ("isleep", "睡眠")])])
put("face.txt", [pic("f" + k, k, "face_%s.png" % k, 64, 64, 1, ",icols=1") for k in
                 ["hero", "mage", "villager", "elder", "merchant"]])
put("walkpic.txt", [pic("w" + k, k, "walk_%s.png" % k, 32, 48, 3, ",icols=3,direc=4,wait=12") for k in
                    ["hero", "mage", "villager", "elder", "merchant", "chest"]])
put("btlpic.txt", [pic("b" + k, k, "btl_%s.png" % k, 64, 64, 1, ",icols=4") for k in ["hero", "mage"]] +
    [pic("b" + k, k, "enemy_%s.png" % k, 96, 96, 1, ",icols=1") for k in ["slime", "bat", "golem"]])
put("efcpic.txt", [pic("p" + k, k, "efc_%s.png" % k, 64, 64, 6, ",icols=6,wait=4") for k in
                   ["slash", "fire", "heal"]])
put("cursor.txt", [pic("cur", "カーソル", "cursor.png", 16, 16, 4, ",icols=4,wait=8")])
put("frame.txt", [row("win", "枠", "", "", "window.png", "", 0, 1, 256, 16, 16, 0, "", "窓枠")])
put("picture.txt", [pic("title", "タイトル", "back_title.png", 640, 480, 1),
                    pic("skin", "窓", "windowback.png", 32, 32, 1),
                    pic("gauge", "ゲージ", "windowback.png", 32, 8, 1),
                    pic("mapchip", "マップチップ", "mapchip.png", 32, 32, 1)])

put("effect.txt", [row("ef" + k, n, "", "", "bmp", "nrm", "p" + k, 0, 1, 24, "", "", "", s, 0, 0, "", n)
                   for k, n, s in [("slash", "斬撃", "hit"), ("fire", "炎", "fire"), ("heal", "回復", "heal")]])


def field_layer(key, name, fname, desc):
    return row(key, name, "", "", "normal", fname, 640, 480, "", 1, "", 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, "", "",
               desc)


put("btlfield.txt", [field_layer("bfield", "草原", "back_field.png", "村の外の草原"),
                     field_layer("bcave", "洞窟", "back_cave.png", "暗い洞窟")])

# ------------------------------------------------------------------ battlers


def battler(walk, face, battle, main, skilluse, exp, gold, drops="", down=""):
    st = stats(walk=walk, face=face, battle=battle, main=main, use=skilluse, down=down)
    return ["", *st, exp, gold, drops]


# The first number: flags (4: the level follows the experience). Mina's job names its spells but
# gives her no skill-use entries, so her skill id list ends empty: she fights with the common
# skills alone, the attack and the escape.
put("member.txt", [
    row("hero", "ユウ", "", "", 4, 0, 0, "(main=fighter)", "(weapon=sword,armor=robe)", 1, 20, 1, "",
        *battler("(stand=whero)", "(stand=fhero)", "(stand=bhero)", "(40,5,8,6,2,5)", "", 0, 0), "",
        "村の若者"),
    row("mage", "ミナ", "", "", 4, 0, 0, "(main=wizard)", "(armor=robe)", 1, 20, 1, "",
        *battler("(stand=wmage)", "(stand=fmage)", "(stand=bmage)", "(28,20,3,3,9,6)", "", 0, 0), "",
        "見習いの魔法使い"),
    row("sora", "ソラ", "", "", 4, 0, 0, "(main=fighter)", "(armor=robe)", 1, 20, 1, "",
        *battler("(stand=wvillager)", "(stand=fvillager)", "(stand=bhero)", "(34,0,7,5,0,4)", "", 0, 0), "",
        "長老の孫"),
])
put("party.txt", [row("main", "ユウの一行", "", "", "((hero,470,230,0,0),(mage,520,290,0,0),(,570,350,0,0))", 50, "(herb:2)", "",
                      "旅の一行")])
put("enemy.txt", [
    row("slime", "スライム", "", "", *battler("", "", "(stand=bslime)", "(20,0,6,2,0,3)", "(bite)", "6+2", "4+1",
                                                 "(herb(120))", "fall"), "", "ぷるぷるした魔物"),
    row("bat", "コウモリ", "", "", *battler("", "", "(stand=bbat)", "(16,0,24,1,0,8)", "(attack)", "40+2", "5+1", "", "fall"), "",
        "洞窟に住む魔物"),
    row("golem", "ゴーレム", "", "", *battler("", "", "(stand=bgolem)", "(50,0,12,1,0,2)", "(rockfall;attack)", "60", "40",
                                               "(oldkey:1(600))", "fall"), "", "洞窟の番人"),
])
put("enemygroup.txt", [
    row("slimes", "スライム２匹", "", "", "", "", "(slime(x=200,y=240),slime(x=320,y=260))", "", "村の外の魔物"),
    row("cave", "洞窟の魔物", "", "", "", "", "(bat(x=140,y=200),golem(x=280,y=250))", "", "洞窟の魔物"),
    row("bats", "コウモリの群れ", "", "", "", "", "(bat(x=200,y=220),bat(x=330,y=250))", "", "洞窟を飛ぶ魔物"),
])

# ------------------------------------------------------------------ maps, characters, move points

put("map.txt", [row("village", "ルミナ村", "", "", "village.txt", "", "小さな村"),
                row("cave", "北の洞窟", "", "", "cave.txt", "", "魔物の住む洞窟")])


def party_chara(name, position, walk, pattern, value, x, y):
    # The party's characters: shown as their party position, on the village at the start.
    return row(name, position, "(stand=%s,walk=%s)" % (walk, walk), "", "", "", "", pattern, value, "", "", "",
               0, 0, 16, 0, 1, "village", x, y, "u", 0, 0, 0)


put("solidfch.txt", [party_chara("hero", 0, "whero", "player", "", 10, 12),
                     party_chara("mage", 1, "wmage", "", 0, 10, 13),
                     party_chara("sora", 2, "wvillager", "", 0, 10, 14)])
put("warp.txt", [row("home", "村の入口", "", "", "((hero,,village,10,12,u,0))", "", "村へ戻る"),
                  row("cavein", "洞窟の入口", "", "", "((hero,,cave,10,12,u,0))", "", "洞窟へ入る"),
                  row("caveout", "村の北", "", "", "((hero,,village,10,2,d,0))", "", "洞窟から出る")])


def chara(name, walk, pattern, event, trigger, speed, visible, x, y, direction, regions=""):
    # name, party position (none), five picture fields, pattern, value, flags, regions, position,
    # width, height, speed, a number, visible, x, y, dir, 3 numbers; a character whose position
    # names a region the party cannot enter stands in its way
    return row(name, "", "(stand=%s,walk=%s)" % (walk, walk), "", "", "", "", pattern, "", "", "",
               "(%s,%s,%s,0,0)" % (regions, event, trigger), 0, 0, speed, 0, visible, x, y, direction, 0, 0, 0)


def cells(special):
    # Every tile of the map chip up to the water group's base is a cell kind of its own number
    # (an unlisted kind draws nothing); the cells with events or encounters are given in full.
    return [special.get(n, str(n)) for n in range(WATER + 1)]


WATER = 29  # base tile of the map chip's water group


put("map/village.txt", [
    "<map>", "village.dat",
    "<event>", "village_ev.txt",
    "<flag>", "shopvisit,0",
    "<mappicture>", "mapchip.png,,0",
    "<fieldchara>",
    chara("elder", "welder", "stay", "@talkelder", "tk", 0, 1, 6, 5, "d"),
    chara("merchant", "wmerchant", "stay", "@shop", "tk", 0, 1, 13, 5, "d"),
    chara("villager", "wvillager", "pace", "@talkvillager", "tk", 8, 1, 9, 9, "d"),
    "<mapcell>",
    *cells({11: "11,posinfo=(,@tocave,ov)", 15: "15,encount=20,enegr=(slimes:1),btf=(bfield)"}),
    "<mapmode>",
    "bgm=(village:0,village:0,battle:0,village:0),",
    "init=@enter",
])
put("map/cave.txt", [
    "<map>", "cave.dat",
    "<event>", "cave_ev.txt",
    "<mappicture>", "mapchip.png,,0",
    # monsters meet the party in the cave
    "<defflag>", "visited,4",
    "<fieldchara>",
    chara("chest", "wchest", "stay", "@chest", "tk", 0, 1, 10, 3, "d", "land"),
    "<mapcell>",
    *cells({9: "9,encount=8,enegr=(bats:1),btf=(bcave)", 12: "12,posinfo=(,@tovillage,ov)"}),
    "<mapmode>",
    "bgm=(cave:0,cave:0,battle:0,cave:0),",
    # The cave loops left and right and mirrors at the top and the bottom.
    "outevent=(*loop,*loop,,),",
    "defblock=(" + ",".join(["loop", "loop", "mirror", "loop"] * 4) + ")",
])
put("map/village_ev.txt", [
    "<enter>", "evflag(*inmap:visited, =, 1);",
    "<talkelder>",
    "if(evf(quest) == 0);",
    # The question and its answers in one message box; the answer is the chosen line.
    "text(1, (face=felder, select=はい\\nいいえ), 長老「北の洞窟に　魔物が住みついた。　孫の　ソラを　連れて行ってくれ。」);",
    "if(evf(*selected) == 0);",
    "text(1, (face=felder), 長老「たのんだぞ。」);",
    "party(main, on, , sora);",
    "evflag(quest, =, 1);",
    "text(1, (face=fvillager), ソラが　仲間に　加わった！);",
    "else;", "text(1, (face=felder), 長老「そうか……。」);", "endif;",
    "else;", "text(1, (face=felder), 長老「洞窟の奥の　宝箱を　たのむ。」);", "endif;",
    "<talkvillager>", "text(0, 村人「いい天気だね。」);",
    "<shop>", "buy(itemshop, 100);",
    "<tocave>", "changemap(cave);",

])
put("map/cave_ev.txt", [
    "<tovillage>", "changemap(village);",

    "<chest>",
    "if(evf(quest) >= 2);",
    "subevent(ending);",
    "else;",
    "text(1, (face=fmage), ミナ「ゴーレムが　宝箱を　守っているわ！」);",
    # the guardian wakes in a burst of fire over the chest
    "feffect(effire, +, (chest), hero, 1);",
    "waiteffect;",
    "battle((enegr=cave, back=(bcave)));",
    "evflag(quest, =, 2);",
    "text(1, (face=fmage), ミナ「やったわ！　これで　宝箱を　開けられる。」);",
    "endif;",
])

put("commonev.txt", [
    "<opening>", "select(+はじめから(id=-2));", "select(+つづきから(id=-3));", "select(+やめる(id=-9));",
    # a new game opens on two messages, one after the other
    "<newgame>",
    "text(0, 北の洞窟に　魔物が　住みついたという。);",
    "text(0, 長老に　会いに　行こう。);",
    "<ending>",
    "caproll(ルミナ村の冒険\\n\\n洞窟の魔物は　去った。\\n\\nおしまい, FFFFFF, 000000, 16, 0, 8, 1);",
    "<gameover>", "gameover;",
    "<encounter>", "battle((enegr=*def, back=*def));",
    "<camp>", "campbox;",
    "<menuopen>",
    "select(+アイテム(id=-100, event=campitem));",
    "select(+ステータス(id=-12));",
    "select(+装備(id=-18));",
    "select(+セーブ(id=-101, event=campsave));",
    "<campitem>", "item(use);",
    # a battle won pays its rewards once its fallen have faded; any battle then ends as it stands
    "<battleend>",
    "btwaitdown;",
    "if(evf(*btres) == 1);",
    "btres(魔物を　やっつけた！,);",
    "text(0, %str[0]);",
    "endif;",
    "btover(def);",
    "<battlemenu>",
    "select(+攻撃(id=0));",
    "select(+技(id=-16));",
    "select(+道具(id=-17));",
    "select(+作戦(id=-23));",
    "select(+調べる(id=-20));",
    "select(+逃げる(id=6));",
    "<campsave>", "savebox;",
])

# ------------------------------------------------------------------ base settings

BASE = [
    "ルミナ村の冒険",                                   # 1 title
    "640,480",                                          # 2 screen
    "(bfield)",                                         # 3 title pictures
    "0,0,0,0",                                          # 4 warnings
    "1,(attack)",                                       # 5 unused skills reported
    "1,(oldkey)",                                       # 6 items
    "1,()",                                             # 7 enemies
    "1,()",                                             # 8 groups
    "1,(ending,gameover,menuopen)",                     # 9 events
    "0,0",                                              # 10 sound loading
    "cursor,confirm,cancel,heal,hit",                   # 11 system sounds
    "title:0",                                          # 12 system music
] + ["./"] * 11 + [                                     # 13 picture folders
    "40,40",                                            # 14 caches
    # window colours: text, second and third text, rises, falls, shadow
    "skin,FFFFFF,C0C0C0,FFFF80,80FF80,FF8080,4060C0,0,0",  # 15
    "win",                                              # 16 frame
    "cur,cur,cur",                                      # 17 cursors
    "8,4,4,4,8",                                        # 18 margins
    "(type=fade,wait=20)",                              # 19 fade
    "1,iherb",                                          # 20 play time
    "ファイル,Ｌｖ",                                    # 21 save file and level labels
    "弱い,普通,強い,無効",                              # 22
    # what the descriptions say of counters and of items: an item's own use, not for sale, held
    "反撃無視,追撃無視,連携無視,反射無視,吸収無視,このアイテム,回避無視,防御無視,非売品,所持,預かり,装備中",  # 23
    ",".join("範囲%d" % i for i in range(9)),           # 24
    ",".join("状態%d" % i for i in range(29)),          # 25
    "opening,*none,0,0,0",                              # 26 title menu: build event only
    "menuopen,*none,0,0,0",                             # 27 camp menu: build event only
    "battlemenu,*none,0,0,0",                           # 28 battle menu: build event only
    "16,16",                                            # 29 box heights
    "0,0",                                              # 30
    "6000,0,0",                                         # 31
    "6000,0,0",                                         # 32
    # level curve: level L needs 15 L^2 experience (E, F, A, B, C, D, P, scale, reference level)
    "0,0,1,2,0,0,1,15,1,-1,0",                          # 33
    "attack,flee",                                      # 34 common skills
    "attack,fire,heal,,",                               # 35
    "0",                                                # 36
    "*none,camp,*none,*none,*none,*none,*none",         # 37 key events: cancel opens the camp menu
    "newgame,*none,*none,encounter,gameover,*none,*none,*none",  # 38 new game, encounter, party down
    "*none,battleend",                                  # 39 battle start: none; its end: the rewards
    "3,ipoison,isleep",                                 # 40
    "gauge",                                            # 41
    "()",                                               # 42
    "(type=fade,wait=10)",                              # 43
    "(type=fade,wait=10)",                              # 44
    "(type=fade,wait=10)",                              # 45
    "(type=fade,wait=10)",                              # 46
    "fade,fade,fall",                                   # 47
    "damage,0,0",                                       # 48
    "stand,0",                                          # 49
    "stand,0",                                          # 50
    # pop-ups: life, start offset, velocity, its spread, gravity, floor, bounce (pixels, steps)
    "60,0,-48,0,-3,1,0,0.25,-24,0.5,0",                 # 51
    ",".join("ダメージ%d" % i for i in range(10)),      # 52
    "0,0,0",                                            # 53
    "10",                                               # 54
    "spd,gauge",                                        # 55
    "turn",                                             # 56 turn counter
    "0.05",                                             # 57
    "0.05,1,0,0,4",                                     # 58
    ",".join("ナビ%d" % i for i in range(7)),           # 59
    # name, name, fixed anti value, multiplier; element power a, limit, level power b, rate
    "攻撃,防御,0,1,8,inf,8,0",                          # 60
    "命中,回避,0,1,0,inf,0,0",                          # 61
    # name, curve mode, p, q, scale, selector; a, limit, b, rate; three test fields
    "貫通,5,1,1,1,0,0,inf,0,0,0,0,0",                   # 62
    "守備,5,1,1,1,0,0,inf,0,0,0,0,0",                   # 63
    "8",                                                # 64
    "max",                                              # 65
    "会心,阻止,0,0,0,1.5,1,1",                          # 66
    "ブロック,防止,0,0,0,1,1,1",                        # 67
    "0,0,0,0,0",                                        # 68
    "逃走,max,1,1,1,inf,1,1,1",                         # 69
    "守銭,max,1,1,1,inf,1,1,1",                         # 70
    # map name: display time, opening steps (the name shows once the balloon is fully open)
    "60,10",                                            # 71
    "0",                                                # 72
    "mp",                                               # 73
    "0",                                                # 74
]
put("base.txt", BASE)


def main():
    for name, lines in FILES.items():
        path = os.path.join(ROOT, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(("\n".join(lines) + ("\n" if lines else "")).encode("cp932"))
    print("wrote %d files under %s" % (len(FILES), os.path.normpath(ROOT)))


if __name__ == "__main__":
    main()
