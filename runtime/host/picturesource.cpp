/*
 * Feeds the picture code from the loaded game data. usegamedatapictures installs three hooks: one
 * fills a category's pictures from its data section, converting record by record, one notes seen
 * entries in the game state, and one hands out action-motion parameters from a single shared
 * buffer.
 */
#include "runtime/host/picturesource.h"

#include "core/base/datafile.h"
#include "core/base/sbuffer.h"
#include "core/data/gamedb.h"
#include "core/data/gamestate.h"
#include "core/data/pictrecords.h"
#include "runtime/host/pictureplayer.h"

namespace {

// Overwritten by each successful lookup, so a caller that needs two blocks at once has to copy the
// first.
int16_t actionparams[20];

const int16_t *gamedbactionblock(int index)
{
    SDOWNEFC *d = gamedb.downeffects.at(index);
    if (!d)
        return nullptr;
    for (int i = 0; i < 20; i++)
        actionparams[i] = d->downc.get16(size_t(i) * 2);
    return actionparams;
}

void gamestateseen(int datatype, int index)
{
    gamestate.addzuk(datatype, index);
}

} // namespace

SPICTURE picturefromrecord(const SANIPICT &record)
{
    SPICTURE p;
    p.directions = record.pict.directions;
    p.firstdirection = record.pict.firstdir;
    p.framesperdir = record.pict.framesperdir;
    // The cast keeps the low byte as a signed value: 255 becomes -1.
    p.waitframe = int8_t(record.pict.anim[0]);
    p.loopstart = record.pict.anim[1];
    p.loopend = record.pict.anim[2];
    p.colourkey = record.pict.colourkey;
    p.corner = record.pict.partwidth;
    p.edge = record.pict.partlength;
    p.border = record.pict.partthird;
    p.file = record.file;
    for (const SANIFRAME &f : record.frames) {
        SPICTUREFRAME g;
        g.x = f.srcx;
        g.y = f.srcy;
        g.width = f.width;
        g.height = f.height;
        g.pivotx = f.centrex;
        g.pivoty = f.centrey;
        g.angle = f.angle;
        g.duration = f.wait;
        p.frames.push_back(g);
    }
    return p;
}

int sectionpictures(int category, std::vector<SPICTURE> &pictures)
{
    int section = picturesection(category);
    if (section <= 0)
        return 0;
    SBUFFER buffer;
    DATAFILEREADS datareads;
    loadsection(&buffer, section, -1);
    uint32_t cursor = 0;
    if (buffer.len() < 2)
        return 0;
    uint32_t count = buffer.readdata(2, cursor);
    // The stored count is only an upper limit: reading also stops once the cursor reaches the end
    // of the buffer.
    for (uint32_t i = 0; i < count && cursor < buffer.len(); i++) {
        SANIPICT record;
        record.read(buffer, cursor);
        pictures.push_back(picturefromrecord(record));
    }
    // Pictures are appended, so entries already in the vector are counted too.
    return int(pictures.size());
}

void usegamedatapictures()
{
    picturesource = sectionpictures;
    pictureseen = gamestateseen;
    actionblock = gamedbactionblock;
}
