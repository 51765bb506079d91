#pragma once
// Movement-pattern code: a plain run of commands, each a 16-bit id (MVPATCMD) and its operands
// (their forms are in the operand-layout table, core/code/oplayout.h).
#include <cstdint>

enum MVPATCMD : uint16_t {
    MV_KEY = 0,
    MV_UNKEY = 1,
    MV_WAITKEY = 2,
    MV_WAITNOKEY = 3,
    MV_NO = 4,
    MV_RAND = 5,
    MV_FOLLOW = 6,
    MV_UNFOLLOW = 7,
    MV_L = 8,
    MV_R = 9,
    MV_D = 10,
    MV_U = 11,
    MV_LU = 12,
    MV_RU = 13,
    MV_LD = 14,
    MV_RD = 15,
    MV_FR = 16,
    MV_BK = 17,
    MV_WAIT = 18,
    MV_SPD = 19,
    MV_ANS = 20, // value i16, star byte (1: the value is scaled by the speed)
    MV_ANI = 21, // i8
    MV_ANW = 22,
    MV_JUMP = 23,
    MV_FLOAT = 24,
    MV_G = 25, // i16 each
    MV_DAPR = 26,
    MV_SOUND = 27, // sound key i16
    MV_NOSTOP = 28,
    MV_DIAG = 29,
    MV_AUTHIT = 30,  // i8 each
    MV_FLAG4 = 31,   // i16; no word writes it
    MV_EVENT = 32,   // event reference as SEVREF writes it
    MV_DIRE = 33,    // relative byte, direction byte
    MV_EVTIME = 34,  // flag byte
    MV_BLRGN = 35,   // id list: count i16, ids
    MV_STARTAN = 36, // action key i16, number i16
    MV_WAITSTAN = 37,
    MV_ENDAN = 38,
    MV_WAITEDAN = 39,
    MV_BLINK = 40, // i16
    MV_LAST = MV_BLINK,
};

// True for the commands that end a step and so hand control back to the game.
bool ismvpatyield(uint16_t id);
