#pragma once
// The base settings block of the game database: 3200 bytes of section 0 that hold every
// system-wide setting of a game. Each plain record below knows its own size and lists its
// fields once, with their offsets (fields, core/base/fieldlist.h); toraw and fromraw run that
// list, and bytes that no field covers are written as 0.
#include <cstddef>
#include <cstdint>

// A music setting: music number (-2 none, other negatives are codes the callers
// resolve), two spare bytes, and a 32-bit second value (the volume offset).
struct SMUSICSET {
    static constexpr size_t size = 8;
    int16_t music = 0;
    int32_t mode = 0;

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    // Inline: other records' field lists embed it.
    template <class SELF, class IO> static void fields(SELF &r, IO &io)
    {
        io(0, r.music);
        io(4, r.mode);
    }
    bool operator==(const SMUSICSET &) const = default;
};

// A screen-transition setting. The codes 255/254/253 in the byte fields and -1/-2/-3
// in the wider fields stand for "default", "battle fade-out default" and
// "battle fade-in default".
struct STRANSITION {
    static constexpr size_t size = 16;
    uint8_t kind = 0;     // 0
    uint8_t param1 = 0;   // 1
    uint8_t param2 = 0;   // 2
    int32_t colour = 0;   // 4
    int16_t strength = 0; // 8
    uint8_t rotcode = 0;  // 10
    int16_t rotation = 0; // 12
    int16_t duration = 0; // 14

    // Every field takes the code (-1, -2 or -3) in its own width; parameters and
    // rotation become 0.
    void setdefault(int code);
    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const STRANSITION &) const = default;
};

// The 36-byte head of a window style: the part that the database stores and tasks copy.
struct SWINSTYLEHEAD {
    static constexpr size_t size = 36;
    int32_t colours[6] = {}; // 0..20
    int8_t greyalpha = 0;    // 24
    int8_t tiling = 0;       // 25
    int16_t cursors[3] = {}; // 26, 28, 30
    int16_t frame = 0;       // 32
    int16_t background = 0;  // 34

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SWINSTYLEHEAD &) const = default;
};

// Window options carried in event code: a window style head whose fields override the style
// of a message or choice window. -2 keeps the style's value, -5 takes the database default,
// -6 the value of the owning task's style; every field starts at -2.
struct SWINOPTS : SWINSTYLEHEAD {
    SWINOPTS();
};

// Experience or money gain: rates in 1/6000 and a flag byte.
struct SGAININFO {
    static constexpr size_t size = 6;
    int16_t rate = 0;  // 0
    int16_t rate2 = 0; // 2
    uint8_t flags = 0; // 4

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SGAININFO &) const = default;
};

// Options shared by the attack and penetration settings.
struct SRATEOPTS {
    static constexpr size_t size = 12;
    int16_t first = 0;  // 0
    int16_t second = 0; // 2
    int32_t limit = 0;  // 4
    int16_t rate = 0;   // 8, 1/3600

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SRATEOPTS &) const = default;
};

// Attack-or-hit multiplier setting.
struct SATKRATE {
    static constexpr size_t size = 80;
    char name1[25] = {};   // 0
    char name2[25] = {};   // 25
    int32_t value = 0;     // 52
    SRATEOPTS opts;        // 56
    double multiplier = 0; // 72

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SATKRATE &) const = default;
};

// Penetration-or-hit setting.
struct SPENRATE {
    static constexpr size_t size = 80;
    char name[25] = {};   // 0
    uint8_t mode = 0;     // 25
    double p = 0;         // 32
    double q = 0;         // 40
    uint8_t selector = 0; // 48
    double scale = 0;     // 56
    SRATEOPTS opts;       // 64

    // The probability curve over a ratio x: a value from 0 to 1 (the ratio 100,000,000 stands
    // for a sure success and gives 1, the ratio 0 gives 0).
    double curve(double x) const;
    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SPENRATE &) const = default;
};

// Escape-rate or money-keeping-rate setting. Fields are named by their place on the
// definition line; their storage order differs (value3 sits last).
struct SESCRATE {
    static constexpr size_t size = 96;
    char name[25] = {}; // 0
    double combine = 0; // 32: -1 the largest, -2 the smallest, else an exponent
    double value4 = 0;  // 40
    double value5 = 0;  // 48
    double cap = 0;     // 56
    double value7 = 0;  // 64
    double value8 = 0;  // 72
    double value9 = 0;  // 80
    double value3 = 0;  // 88

    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SESCRATE &) const = default;
};

// The base settings block. Offsets in the comments are those inside the 3200 bytes.
struct SGAMEDB_C {
    static constexpr size_t size = 3200;
    static constexpr int picturefoldercount = 11;
    static constexpr int labelcount = 56;
    // Groups inside labels[]: where each set of 25-byte texts starts.
    static constexpr int LABEL_SAVESLOT = 0;    // 2 texts
    static constexpr int LABEL_RESIST = 2;      // 4 texts
    static constexpr int LABEL_COUNTER = 6;     // 12 texts
    static constexpr int LABEL_RANGE = 18;      // 9 texts
    static constexpr int LABEL_CONDDETAIL = 27; // 29 texts

    int16_t screenwidth = 0;          // 0
    int16_t screenheight = 0;         // 2
    int16_t soundloadmode = 0;        // 4
    uint8_t soundloadvalue = 0;       // 6
    int16_t systemsounds[5] = {};     // 8..16
    SMUSICSET systemmusic;            // 20
    char picturefolders[11][41] = {}; // 28 + 41k
    int16_t picturecachekeep = 0;     // 480
    int16_t glyphcachekeep = 0;       // 482
    SWINSTYLEHEAD winstyle;           // 484
    uint8_t margins[4] = {};          // 520..523
    int16_t margin5 = 0;              // 524
    STRANSITION transition;           // 528
    uint8_t playtimemode = 0;         // 544
    int16_t playtimeicon = 0;         // 546
    char labels[56][25] = {};         // 548 + 25k
    int16_t boxheights[2] = {};       // 1948, 1950
    uint8_t expshare[2] = {};         // 1952 (value B), 1953 (value A)
    SGAININFO expgain;                // 1954
    SGAININFO moneygain;              // 1960
    double expE = 0;                  // 1968
    double expF = 0;                  // 1976
    double expA = 0;                  // 1984
    double expB = 0;                  // 1992
    double expC = 0;                  // 2000
    double expP = 0;                  // 2008
    int16_t expD = 0;                 // 2016
    int64_t expscale = 0;             // 2024
    int16_t keyskills[5] = {};        // 2032..2040
    int32_t terraindamage = 0;        // 2044
    int16_t condiconmax = 0;          // 2048
    int16_t condicons[2] = {};        // 2050, 2052
    int16_t gaugepicture = 0;         // 2054
    STRANSITION battlefades[4];       // 2056 + 16k
    int16_t revivedowns[3] = {};      // 2120..2124
    int16_t damageaction[3] = {};     // 2126..2130
    int16_t recoveraction[2] = {};    // 2132, 2134
    int16_t startaction[2] = {};      // 2136, 2138
    int16_t damagedisplay = 0;        // 2140
    double damageparams[9] = {};      // 2144 + 8k
    uint8_t damagebyte = 0;           // 2216
    char damagetexts[10][25] = {};    // 2217 + 25k
    int16_t namedisplay[2] = {};      // 2468, 2470
    uint8_t namedisplay3 = 0;         // 2472
    int16_t strikechance = 0;         // 2474
    int16_t gaugecdp = 0;             // 2476
    int16_t turncdp = 0;              // 2478
    int16_t mindamage = 0;            // 2480, 1/3600
    int16_t minhitrate = 0;           // 2482, 1/3600
    uint8_t hitscaling = 0;           // 2484
    uint8_t hitswitch = 0;            // 2485
    char navtexts[7][25] = {};        // 2486 + 25k
    SATKRATE atkrates[2];             // 2664, 2744
    SPENRATE penrates[2];             // 2824, 2904
    int16_t condresinfluence = 0;     // 2984
    int16_t resistlimit = 0;          // 2986
    SESCRATE escaperate;              // 2992
    SESCRATE moneykeeprate;           // 3088
    int16_t mapnametimes[2] = {};     // 3184, 3186
    int8_t encounterstability = 0;    // 3188
    int16_t costcdp = 0;              // 3190
    uint8_t debugmode = 0;            // 3192
    int16_t debugvalue = 0;           // 3194

    // The defaults of a new database: everything 0 except the music, the window style
    // and the screen transitions, which start at their "default" codes.
    void reset();
    void toraw(uint8_t *p) const;
    void fromraw(const uint8_t *p);
    template <class SELF, class IO> static void fields(SELF &r, IO &io);
    bool operator==(const SGAMEDB_C &) const = default;
};
