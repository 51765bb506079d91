/*
 * Stores and loads a battlefield layer part by part; both directions share one order, and moving a
 * part in only one misreads the rest.
 */
#include "core/data/battlefieldrecord.h"

void CBTFLOAD::write(SBUFFER &dst) const
{
    SNMICEX::write(dst);
    btfc.writeblock(dst);
    picture.write(dst);
    mapfile.write(dst);
    tiles.write(dst);
    children.write(dst);
}

void CBTFLOAD::read(const SBUFFER &src, uint32_t &cursor)
{
    SNMICEX::read(src, cursor);
    btfc.read(src, cursor);
    picture.read(src, cursor);
    mapfile.read(src, cursor);
    tiles.read(src, cursor);
    children.read(src, cursor);
}
