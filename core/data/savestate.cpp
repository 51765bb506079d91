/*
 * Stores a game's state as bytes and restores it. A save holds a plain version number, a header
 * block that can be read alone, and a body block with the parts of the state in a fixed order.
 * Lists are made of length-prefixed blocks, so each entry can be checked against what is left; the
 * first part that fails ends the reading, is noted in reached and is reported once. The state's
 * write and read must change together, and the version test keeps a save with another number from
 * being decoded.
 */
#include "core/data/savestate.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "core/base/fieldlist.h"
#include "core/base/filewrite.h"
#include "core/base/readoverruns.h"
#include "core/base/report.h"
#include "core/base/sstr.h"
#include "core/data/serial.h"
#include "platform/codec/textcodec.h"

void SSAVEHEAD::settext(char *field, const char *text)
{
    // At most 24 bytes are copied into the 25 zeroed ones, so the last byte is left as the
    // terminator.
    SSTR s(text);
    s.truncate(24);
    std::memset(field, 0, 25);
    if (s.notempty())
        std::memcpy(field, s.c_str(), std::strlen(s.c_str()));
}

// The fields fill the 64 bytes without a gap: two texts of 25, then 2, 4 and 8 bytes from offset
// 50.
template <class SELF, class IO> void SSAVEHEAD::fields(SELF &r, IO &io)
{
    io.text(0, r.location, sizeof r.location);
    io.text(25, r.leader, sizeof r.leader);
    io(50, r.level);
    io(52, r.playtime);
    io(56, r.savedat);
}

void SSAVEHEAD::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SSAVEHEAD::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

int SSAVEHEAD::read(std::FILE *file)
{
    uint8_t v[4];
    if (std::fread(v, 1, 4, file) != 4)
        return 0;
    if (omra::ser::get32(v) != VERSION)
        return 2;
    SBUFFER block;
    block.loadfrom(file);
    // A block shorter than 64 bytes leaves zeros in the remaining fields; a longer one is cut.
    uint8_t raw[SIZE] = {};
    if (block.data())
        std::memcpy(raw, block.data(), block.len() < SIZE ? block.len() : SIZE);
    fromraw(raw);
    return 1;
}

int SSAVEHEAD::readfile(const char *filename)
{
    std::FILE *f = filename ? omra::openregular(filename) : nullptr;
    if (!f)
        return 0;
    int r = read(f);
    std::fclose(f);
    return r;
}

template <class SELF, class IO> void SSAVEFIELD::fields(SELF &r, IO &io)
{
    io(0, r.map);
    io(2, r.playerkey);
    io(4, r.camerakey);
    io(6, r.balloon);
    io(8, r.music);
    io(12, r.volume);
}

void SSAVEFIELD::toraw(uint8_t *p) const { omra::writefields(*this, p); }

void SSAVEFIELD::fromraw(const uint8_t *p) { omra::readfields(*this, p); }

bool readblock(const SBUFFER &source, uint32_t &cursor, SBUFFER &target)
{
    target.clear();
    // The first test keeps the unsigned subtraction from wrapping when the cursor is already past
    // the end.
    if (cursor > source.len() || source.len() - cursor < 4)
        return false;
    uint32_t n = source.readdata(4, cursor);
    // Compared with what is left, because cursor + n could wrap for a huge length. With 10 bytes
    // and the cursor at 4, reading the length leaves 2, so n = 3 fails.
    if (source.len() - cursor < n)
        return false;
    target.resize(n);
    if (n)
        source.readdata2(target.data(), n, cursor);
    return true;
}

namespace {

// A u16 count, then one block per entry.
template <class T> void writeblocks(SBUFFER &target, const std::vector<T> &list)
{
    target.adddata(uint32_t(list.size()), 2);
    for (const T &e : list) {
        SBUFFER b;
        e.write(b);
        b.write(target);
    }
}

// Chosen over the template for lists of buffers, whose bytes are finished records; the template
// would wrap each in a second block.
void writeblocks(SBUFFER &target, const std::vector<SBUFFER> &list)
{
    target.adddata(uint32_t(list.size()), 2);
    for (const SBUFFER &b : list)
        b.write(target);
}

// Unlike the signed counts of COUNTREADER, this one is unsigned and may go up to 65535.
bool readcount(const SBUFFER &source, uint32_t &cursor, uint32_t &n)
{
    if (cursor > source.len() || source.len() - cursor < 2)
        return false;
    n = source.readdata(2, cursor);
    return true;
}

// A u16 count, then one block per entry, each handed on as it is read: a count past what the
// state holds allocates nothing for entries that are not there. False at the first block that
// is cut or shorter than minsize.
template <class TAKE> bool readblocklist(const SBUFFER &source, uint32_t &cursor, uint32_t minsize, TAKE take)
{
    uint32_t n = 0;
    if (!readcount(source, cursor, n))
        return false;
    for (uint32_t i = 0; i < n; ++i) {
        SBUFFER block;
        if (!readblock(source, cursor, block) || block.len() < minsize)
            return false;
        // Entries taken before a bad block stay in the caller's list, which hasentries relies on.
        take(block);
    }
    return true;
}

bool readblocks(const SBUFFER &source, uint32_t &cursor, std::vector<SBUFFER> &list)
{
    list.clear();
    return readblocklist(source, cursor, 0, [&list](SBUFFER &block) { list.push_back(std::move(block)); });
}

// Records each in its own block; a record that needs more than its block holds is damage.
template <class T> bool readrecords(const SBUFFER &source, uint32_t &cursor, std::vector<T> &list, uint32_t minsize)
{
    list.clear();
    return readblocklist(source, cursor, minsize, [&list](SBUFFER &block) {
        // Each record starts at 0 of its own block, so bytes it leaves unread do not shift the
        // next one. An overrun does not stop the loop; SSAVESTATE::read tests for it afterwards
        // through reads.damaged().
        uint32_t at = 0;
        list.emplace_back().read(block, at);
    });
}

} // namespace

void SSAVESTATE::write(SBUFFER &target) const
{
    state.write(target);
    writeblocks(target, members);
    writeblocks(target, parties);
    writeblocks(target, charas);

    // The scene has no length of its own: it is whatever follows the 16 field bytes in this shared
    // block.
    SBUFFER own;
    uint8_t head[SSAVEFIELD::SIZE];
    field.toraw(head);
    own.addbytes(head, SSAVEFIELD::SIZE);
    own.addbytes(scene.data(), scene.len());
    own.write(target);

    SBUFFER styleblock;
    styleblock.addbytes(style, STYLESIZE);
    styleblock.write(target);

    map.writehead(target);
    writeblocks(target, mapcharas);
    writeblocks(target, cells);

    uint8_t g[CMAP::HEADERSIZE];
    omra::ser::put8(g, 2);
    omra::ser::put8(g + 1, uint32_t(grid.layers));
    omra::ser::put16(g + 2, uint32_t(grid.width));
    omra::ser::put16(g + 4, uint32_t(grid.height));
    omra::ser::put16(g + 6, uint32_t(grid.originx));
    omra::ser::put16(g + 8, uint32_t(grid.originy));
    target.addbytes(g, CMAP::HEADERSIZE);
    for (uint16_t cell : grid.cellstore())
        target.adddata(cell, 2);
    // Lets read notice a body whose parts did not end where expected, even if each part passed its
    // own tests.
    target.adddata(ENDMARK, 4);
}

bool SSAVESTATE::read(const SBUFFER &source, uint32_t &cursor)
{
    // Damage deep inside a part is noted, not reported where it is met: the warning below is
    // the one report of a damaged state, and the damage is this file's, no outer reader's.
    READOVERRUNS reads;
    // Every failure leaves through here. With reached at CHARAS (3), haswhole(PARTIES) is true,
    // haswhole(CHARAS) false and hasentries(CHARAS) true.
    auto bad = [this, &reads](int part) {
        reads.claim();
        reached = part;
        report(SAVEDAMAGED, "警告");
        return false;
    };
    auto fits = [&source, &cursor](uint64_t n) { return cursor <= source.len() && source.len() - cursor >= n; };
    state.read(source, cursor);
    // A state cut inside its game-state items leaves not even the member count after them.
    if (reads.damaged() || !fits(2))
        return bad(GAME);
    if (!readblocks(source, cursor, members))
        return bad(MEMBERS);
    if (!readblocks(source, cursor, parties))
        return bad(PARTIES);
    if (!readrecords(source, cursor, charas, SFCHLOAD::minsize) || reads.damaged())
        return bad(CHARAS);

    SBUFFER own;
    if (!readblock(source, cursor, own) || own.len() < SSAVEFIELD::SIZE)
        return bad(FIELD);
    field.fromraw(own.data());
    scene.clear();
    scene.addbytes(own.data() + SSAVEFIELD::SIZE, own.len() - SSAVEFIELD::SIZE);

    SBUFFER styleblock;
    if (!readblock(source, cursor, styleblock) || styleblock.len() < STYLESIZE)
        return bad(STYLE);
    std::memcpy(style, styleblock.data(), STYLESIZE);

    // Starts from a new object so that nothing of an earlier map remains beside the head read
    // here.
    map = CFLDMAPINFO();
    map.readhead(source, cursor);
    if (reads.damaged())
        return bad(MAP);
    if (!readrecords(source, cursor, mapcharas, SFCHLOAD::minsize) || reads.damaged())
        return bad(MAPCHARAS);
    if (!readrecords(source, cursor, cells, SMAPCELL::minsize) || reads.damaged())
        return bad(CELLS);

    if (!fits(CMAP::HEADERSIZE))
        return bad(GRID);
    uint8_t g[CMAP::HEADERSIZE];
    source.readdata2(g, CMAP::HEADERSIZE, cursor);
    CMAP_C head = CMAP::readheader(g);
    int layers = head.layers, w = head.width, h = head.height;
    // Three layers of 100 by 80 make 24000 cells and need 48000 bytes, which is tested before the
    // grid is built.
    int64_t count = int64_t(layers) * w * h;
    if (CMAP::headerfault(head) || !fits(uint64_t(count) * 2))
        return bad(GRID);
    CMAP newgrid(w, h, layers, CMAP::EMPTY);
    // The origin is set before the loop, which passes setcell positions relative to it: with
    // originx 5, column 0 goes in as -5.
    newgrid.originx = head.originx;
    newgrid.originy = head.originy;
    // The cells in the grid's own order: layer by layer, row by row.
    for (int l = 0; l < layers; ++l)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                newgrid.setcell(x - newgrid.originx, y - newgrid.originy, l, uint16_t(source.readdata(2, cursor)));
    // Taken over before the end mark is tested, so a state that lacks only the mark still has its
    // whole grid.
    grid = newgrid;
    if (!fits(4) || source.readdata(4, cursor) != ENDMARK)
        return bad(END);
    reached = WHOLE;
    return true;
}

int readsavefile(const char *filename, SSAVESTATE &state)
{
    std::FILE *f = filename ? omra::openregular(filename) : nullptr;
    if (!f)
        return 0;
    SSAVEHEAD head;
    int result = 0;
    if (head.read(f) == 1) {
        SBUFFER body;
        body.loadfrom(f);
        uint32_t cursor = 0;
        result = state.read(body, cursor) ? 1 : 2;
    }
    std::fclose(f);
    return result;
}

bool writesavefile(const char *filename, const SSAVEHEAD &head, const SSAVESTATE &state)
{
    if (!filename || !*filename)
        return false;
    SBUFFER header, body;
    uint8_t raw[SSAVEHEAD::SIZE];
    head.toraw(raw);
    header.addbytes(raw, SSAVEHEAD::SIZE);
    state.write(body);
    // Written beside the slot and renamed over it, so a failed write keeps the previous save.
    auto write = [&](int fd) {
        if (::fchmod(fd, 0600) != 0)
            return false;
        uint8_t v[4];
        // Kept outside the two blocks, so that the version can be tested without loading one.
        omra::ser::put32(v, uint32_t(SSAVEHEAD::VERSION));
        if (!writeall(fd, v, 4))
            return false;
        // The two blocks in their scrambled save form, through a stream of their own.
        int copy = ::dup(fd);
        // fclose also closes the stream's descriptor, so the stream gets a copy and fd stays open
        // for the caller. Both share one file position, which puts the blocks right behind the
        // version.
        std::FILE *f = copy >= 0 ? ::fdopen(copy, "wb") : nullptr;
        if (!f) {
            if (copy >= 0)
                ::close(copy);
            return false;
        }
        header.saveto(f);
        body.saveto(f);
        // Flushed first, so that errors of buffered writes show up in the tests; the stream is
        // closed whatever they say.
        bool ok = std::fflush(f) == 0 && !std::ferror(f);
        return std::fclose(f) == 0 && ok;
    };
    return replacefile(filename, write) == REPLACEFILE::WRITTEN;
}
