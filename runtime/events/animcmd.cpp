/*
 * Runs one animation command, either on a character's or battler's sprite player or through the
 * event world. Kinds 0, 2, 4 and 6 act at once, while kinds 1, 3 and 5 wait for the player to
 * reach a state. A wait puts pc back to the command's start and returns 1, so the whole command is
 * read again on the next run.
 */
#include "runtime/events/evcommands.h"
#include "runtime/host/pictureplayer.h"
#include "runtime/script/codereader.h"
#include "runtime/script/evrunner.h"
#include "runtime/script/evworld.h"
#include "runtime/script/expreval.h"

int animcmd(SEVRUNNER &context, SANIPLAYER *player, int category, CFCHARA *character, CBCHARA *battler,
            uint32_t start, SJUDGE &judge)
{
    const SBUFFER &code = context.code;
    uint32_t &pc = context.pc;
    auto wait = [&]() {
        pc = start;
        return 1;
    };
    switch (codeu8(code, pc)) {
    case 0: {
        int64_t kind = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
        int16_t loops = codes16(code, pc);
        // A character goes first; the battler's pose is set when there is no character or no
        // animation seam.
        if (character && evworld.playanimation)
            evworld.playanimation(character, kind, loops);
        else if (battler && evworld.setpose)
            evworld.setpose(battler, kind, loops);
        return 0;
    }
    case 1: {
        // As a signed value, a negative oneshot means no one-shot is playing, so there is nothing
        // to wait for.
        if (!player || int16_t(player->oneshot) < 0)
            return 0;
        SPICTURE *p = piccategories[category].getpict(player->oneshot);
        // Waits for one pass over the picture's frames: with framesperdir 4, frames 0 to 3 wait
        // and 4 goes on. A missing picture ends the wait.
        return p && player->oneshotframe < p->framesperdir ? wait() : 0;
    }
    case 2:
        if (player)
            player->loopcount = 0;
        return 0;
    case 3:
        // Unlike kind 1, this waits until oneshot itself has gone negative, whatever its frame.
        return player && int16_t(player->oneshot) >= 0 ? wait() : 0;
    case 4: {
        int64_t action = readevalexpr(code, pc, &context, context.field, context.battle, &judge);
        uint8_t mode = codeu8(code, pc);
        if (player)
            player->setaction(int16_t(action), mode);
        return 0;
    }
    case 5:
        return player && player->actioncounter != 0 ? wait() : 0;
    case 6: {
        int16_t interval = codes16(code, pc);
        if (player) {
            player->phasespeed = interval;
            // 0 stops the blink at once, shown.
            if (interval == 0)
                player->phase = 0;
        }
        return 0;
    }
    default:
        return 0;
    }
}
