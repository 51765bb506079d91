#pragma once
// The event byte code: one buffer per event, a plain run of instructions, each a 16-bit command
// id and its operands. Integers are little-endian; positions are 32-bit offsets into the event's
// code, and a position not known yet is written as JUMPPLACEHOLDER.
#include <cstdint>

inline constexpr uint32_t JUMPPLACEHOLDER = 0xFFFFFFFFu;

enum EVCMD : uint16_t {
    EV_END = 0, EV_RETURN = 1, EV_GOTO = 2, EV_IF = 3, EV_UNIF = 4, EV_AND = 5, EV_OR = 6, EV_NOT = 7,
    EV_TRUE = 8, EV_GAMEOVER = 9, EV_SUBEVENT = 10, EV_RESEVENT = 11, EV_EVFLAG = 12, EV_EVTEXT = 13,
    EV_EVCOMBI = 14, EV_GLCOND = 15,
    EV_TEXT = 20, EV_SELECT = 21, EV_SELECT2 = 22, EV_INPNUM = 23, EV_IMAGE = 24, EV_BATTLE = 25,
    EV_RAND = 26, EV_TIMER = 27,
    EV_FCSLC = 31, EV_FC = 32, EV_FCACTOR = 33, EV_FCWAIT = 34, EV_FCSCROLL = 35,
    EV_CHANGEMAP = 40, EV_SETMAPDAT = 41, EV_MC = 42, EV_ITEM = 43, EV_ZUKAN = 44, EV_BUY = 45,
    EV_PARTY = 46, EV_ENPARTY = 47, EV_GETDLG = 48, EV_MEMSLC = 49, EV_MEMSLCBOX = 50, EV_MEMBER = 51,
    EV_ENEDF = 52, EV_CONSUME = 53, EV_RETPOS = 54, EV_SAVEBOX = 55, EV_CAMPBOX = 56, EV_CONFIG = 57,
    EV_CAPROLL = 58, EV_PLAYTIME = 59,
    EV_SOUND = 70, EV_MUSIC = 71, EV_FLASH = 72, EV_SHAKE = 73, EV_FADE = 74, EV_SETBTFADE = 75,
    EV_RASOP = 80, EV_WAIT = 81, EV_SCROLL = 82, EV_SCRBEND = 83, EV_SCRPOS = 84, EV_MAPNAME = 85,
    EV_MFADE = 86, EV_HOLCIRCLE = 87, EV_FEFFECT = 88, EV_WAITEFFECT = 89, EV_CLEAREFFECT = 90,
    EV_FRAME = 91, EV_BOXCOL = 92, EV_CURSOR = 93,
    EV_BCSLC = 100, EV_BCMSLC = 101, EV_BC = 102, EV_BEFFECT = 103, EV_BTFIELD = 104, EV_FRONTEFC = 105,
    EV_BTCHDMG = 106, EV_BTOVER = 107, EV_BTTOPDSP = 108, EV_BTWAITDOWN = 109, EV_BTRES = 110,
    EV_BTFSTEVS = 111, EV_EXIWARP = 112,
};

// True for the ids the compiler writes.
bool isevcmd(int32_t id);

// Operator byte of comparisons (0-13) and assignments (20-36).
enum EVOPMODE : uint8_t {
    OP_EQ = 0, OP_NE = 1, OP_GT = 2, OP_LT = 3, OP_GE = 4, OP_LE = 5, OP_NOTDIV = 6, OP_ANDNZ = 7,
    OP_ORNZ = 8, OP_ANDZ = 9, OP_ORZ = 10, OP_XORNZ = 11, OP_SUPERSET = 12, OP_SUBSET = 13,
    OP_SET = 20, OP_ADD = 21, OP_SUB = 22, OP_MAX = 23, OP_MIN = 24, OP_MOD = 25, OP_MUL = 26,
    OP_MULFLOOR = 27, OP_MULCEIL = 28, OP_DIV = 29, OP_DIVCEIL = 30, OP_BITAND = 31, OP_BITOR = 32,
    OP_BITANDNOT = 33, OP_BITORNOT = 34, OP_BITXOR = 35, OP_POW = 36,
    OP_UNKNOWN = 0xFF,
};

// Node kinds of the expression byte code.
enum EXPRKIND : uint16_t {
    EX_LITERAL = 0, EX_PAREN = 1, EX_NEG = 2, EX_NOT = 3, EX_ADD = 4, EX_SUB = 5, EX_MUL = 6, EX_DIV = 7,
    EX_MOD = 8, EX_POW = 9, EX_LAND = 10, EX_LOR = 11, EX_BAND = 12, EX_BOR = 13, EX_BXOR = 14,
    EX_EQ = 15, EX_NE = 16, EX_GT = 17, EX_LT = 18, EX_GE = 19, EX_LE = 20, EX_MAX = 21, EX_MIN = 22,
    EX_RAND = 23, EX_IF = 24, EX_EVF = 25, EX_EVC = 26, EX_MC = 27, EX_FC = 28, EX_MEM = 29,
    EX_PARTY = 30, EX_ENEDF = 31, EX_MFADE = 32, EX_HOLCIRCLE = 33, EX_NOWRES = 34, EX_MAP = 35,
    EX_EVENT = 36, EX_EVECOM = 37,
};

// Flag reference kinds.
enum FLAGREFKIND : uint8_t {
    FR_FLAG = 0, FR_VAR64 = 1, FR_INMAP = 2, FR_INMAP64 = 3, FR_INBTL = 4, FR_EVARG = 5, FR_DGTYPE = 6,
    FR_PHASE = 7, FR_RIDING = 8, FR_SYSFLAG = 9, FR_SAVEABLE = 10, FR_SWITCH = 11, FR_SELECTED = 12,
    FR_SLCMEM = 13, FR_BTRES = 14, FR_RESET = 15, FR_CONFIG = 16, FR_REDRAWIADLG = 17, FR_SRC = 18,
};

// Member selector modes.
enum MEMSELMODE : uint8_t {
    MS_HEAD = 0, MS_POSITION = 1, MS_NAME = 2, MS_EXPR = 3, MS_BCSLC = 4, MS_RAND = 5, MS_SELECT = 6,
    MS_FSTPT = 7, MS_FSTALL = 8, MS_NXTPT = 9, MS_NXTALL = 10, MS_ALL = 11, MS_UNKNOWN = 0xFF,
};

// Character reference targets.
enum CHARTARGET : int16_t {
    CT_TARGET = -1, CT_ACTOR = -2, CT_NULL = -3, CT_SELECT = -4, CT_NEXTLABEL = -5, CT_ALL = -6,
    CT_NEXT = -7, CT_SLCMEM = -9, CT_EVF = -10,
};
