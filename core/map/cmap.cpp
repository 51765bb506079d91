/*
 * Stores a layered map grid in one flat cell vector, row by row within a layer and layer after
 * layer, and moves it to and from its file form. Coordinates pass through indexof, which applies
 * the origin and rejects anything outside. Loading checks the header before the grid is touched,
 * and saving builds the whole file image in memory first. The header fields and the vector must
 * change together, since the vector's length has to equal cellcount().
 */
#include "core/map/cmap.h"

#include "core/base/filewrite.h"
#include "core/base/report.h"
#include "platform/codec/textcodec.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

// A size outside the header's field types leaves the default grid of 0 by 0 with 0 layers.
CMAP::CMAP(int w, int h, int l, uint16_t fill)
{
    if (w < 0 || h < 0 || l < 0 || w > INT16_MAX || h > INT16_MAX || l > INT8_MAX)
        return;
    width = int16_t(w);
    height = int16_t(h);
    layers = int8_t(l);
    cells.assign(size_t(cellcount()), fill);
}

int64_t CMAP::indexof(int x, int y, int layer) const
{
    int column = originx + x;
    int row = originy + y;
    if (column < 0 || column >= width || row < 0 || row >= height || layer < 0 || layer >= layers)
        return -1;
    // With width 10, height 5 and origin (2, 1), the cell x = -2, y = 0, layer 1 has column 0 and
    // row 1, giving 0 + 10 * (1 + 5 * 1) = 60.
    return column + int64_t(width) * (row + int64_t(height) * layer);
}

bool CMAP::inside(int x, int y) const
{
    int column = originx + x;
    int row = originy + y;
    return column >= 0 && column < width && row >= 0 && row < height;
}

// Outside the grid this gives EMPTY instead of failing; resize relies on that when it asks the old
// grid for cells it never had.
uint16_t CMAP::getcell(int x, int y, int layer) const
{
    int64_t i = indexof(x, y, layer);
    return i < 0 ? EMPTY : cells[size_t(i)];
}

void CMAP::setcell(int x, int y, int layer, uint16_t value)
{
    int64_t i = indexof(x, y, layer);
    if (i >= 0)
        cells[size_t(i)] = value;
}

void CMAP::replace(uint16_t from, uint16_t to, int layer)
{
    if (layer < 0 || layer >= layers)
        return;
    // A layer is one unbroken run of width * height cells, so replacing within it needs no
    // coordinates.
    size_t n = size_t(width) * size_t(height);
    auto first = cells.begin() + std::ptrdiff_t(n * size_t(layer));
    std::replace(first, first + std::ptrdiff_t(n), from, to);
}

void CMAP::copy(const CMAP &source)
{
    CMAP_C::operator=(source);
    cells = source.cells;
}

void CMAP::resize(int minx, int miny, int maxx, int maxy, int newlayers, uint16_t fill)
{
    // The old grid is kept whole because its origin and width are needed to find cells by
    // coordinate after the new header is in place.
    CMAP old(*this);
    // An axis changes only for a proper range that still fits the 16-bit header and whose
    // edges are 16-bit coordinates, as left() and right() give them.
    if (minx < maxx && maxx - minx <= INT16_MAX && -minx <= INT16_MAX && maxx <= INT16_MAX) {
        // A range of -3 to 7 gives origin 3 and width 10, so left() is -3 and right() is 7 again.
        originx = int16_t(-minx);
        width = int16_t(maxx - minx);
    }
    if (miny < maxy && maxy - miny <= INT16_MAX && -miny <= INT16_MAX && maxy <= INT16_MAX) {
        originy = int16_t(-miny);
        height = int16_t(maxy - miny);
    }
    if (newlayers > 0)
        layers = int8_t(std::min(newlayers, int(INT8_MAX)));
    cells.assign(size_t(cellcount()), fill);
    size_t i = 0;
    // The loops run in storage order, x fastest and layer slowest, so the counter i matches
    // indexof without computing it for each cell.
    for (int l = 0; l < layers; ++l)
        for (int y = top(); y < bottom(); ++y)
            for (int x = left(); x < right(); ++x, ++i) {
                uint16_t v = old.getcell(x, y, l);
                if (v != EMPTY)
                    cells[i] = v;
            }
}

bool CMAP::load(std::string_view name)
{
    std::FILE *f = omra::openfile(name, "rb");
    if (!f)
        return false;
    bool ok = readfile(f);
    std::fclose(f);
    return ok;
}

namespace {

// Low byte first; the cast restores the sign, so bytes FF FF give -1.
int16_t get16(const unsigned char *p) { return int16_t(p[0] | (p[1] << 8)); }

// Always returns false, so a reader can report and fail in one statement.
bool refuse(const char *why)
{
    char text[256];
    std::snprintf(text, sizeof text, "マップファイルを読めません：%s", why);
    report(text, "エラー");
    return false;
}

} // namespace

CMAP_C CMAP::readheader(const unsigned char *head)
{
    CMAP_C h;
    h.bytespercell = head[0];
    h.layers = int8_t(head[1]);
    h.width = get16(head + 2);
    h.height = get16(head + 4);
    h.originx = get16(head + 6);
    h.originy = get16(head + 8);
    return h;
}

const char *CMAP::headerfault(const CMAP_C &h)
{
    if (h.bytespercell != 2)
        return "1マスのバイト数が2ではありません。";
    if (h.layers < 0)
        return "レイヤー数が負です。";
    if (h.width < 0 || h.height < 0)
        return "大きさが負です。";
    // The edges, -origin and width - origin, are 16-bit coordinates like every cell's.
    if (-int(h.originx) > INT16_MAX || -int(h.originy) > INT16_MAX || h.width - h.originx > INT16_MAX ||
        h.height - h.originy > INT16_MAX)
        return "マップの端の座標が16ビットに収まりません。";
    // Negative sizes are ruled out above, so the product cannot be negative, and 64 bits hold even
    // the largest field values.
    if (int64_t(h.width) * h.height * h.layers > MAXCELLS)
        return "大きさが大きすぎます。";
    return nullptr;
}

int64_t CMAP::emptycellsfrom(int kinds)
{
    int64_t changed = 0;
    for (uint16_t &c : cells)
        if (c != EMPTY && int(c) >= kinds) {
            c = EMPTY;
            ++changed;
        }
    return changed;
}

bool CMAP::readfile(std::FILE *file)
{
    unsigned char head[HEADERSIZE];
    if (std::fread(head, 1, HEADERSIZE, file) != size_t(HEADERSIZE))
        return refuse("ヘッダーが途中で切れています。");
    CMAP_C h = readheader(head);
    if (const char *fault = headerfault(h))
        return refuse(fault);
    int64_t count = int64_t(h.width) * h.height * h.layers;

    // Read in pieces so that a header asking for more than the file holds allocates
    // no more than what is actually there.
    std::vector<unsigned char> bytes;
    size_t need = size_t(count) * 2;
    while (bytes.size() < need) {
        size_t at = bytes.size();
        size_t piece = std::min(need - at, size_t(1) << 20);
        bytes.resize(at + piece);
        size_t got = std::fread(bytes.data() + at, 1, piece, file);
        if (got < piece) {
            bytes.resize(at + got);
            break;
        }
    }

    // A header asking for no cells also ends here, since need is then 0 and nothing is read. The
    // cut-off path below therefore always has positive sizes, which resize needs to accept both
    // axes and the layer count.
    if (bytes.size() == need) {
        CMAP_C::operator=(h);
        cells.resize(size_t(count));
        for (size_t i = 0; i < cells.size(); ++i)
            cells[i] = uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        return true;
    }
    // A cut-off file still opens, so that it can be mended: the grid takes the header's bounds
    // as a resize does (kept cells stay, new ones are 0) and the cells that were read replace
    // theirs; a last half cell gives its low byte.
    resize(-h.originx, -h.originy, h.width - h.originx, h.height - h.originy, h.layers, 0);
    bytespercell = h.bytespercell;
    // Even bytes are low halves and odd bytes high halves. With 5 bytes read, cells 0 and 1 are
    // complete, and cell 2 gets a new low byte but keeps the high byte resize left.
    for (size_t i = 0; i < bytes.size() && i / 2 < cells.size(); ++i)
        if (i % 2 == 0)
            cells[i / 2] = uint16_t((cells[i / 2] & 0xFF00) | bytes[i]);
        else
            cells[i / 2] = uint16_t((cells[i / 2] & 0x00FF) | (bytes[i] << 8));
    return true;
}

int CMAP::save(std::string_view name) const
{
    const std::vector<unsigned char> bytes = filebytes();
    REPLACEFILE r = replacefile(omra::resolvepath(name).c_str(),
                                [&bytes](int fd) { return writeall(fd, bytes.data(), bytes.size()); });
    return r == REPLACEFILE::WRITTEN ? 1 : 0;
}

// The byte order here must mirror readheader: 2 single bytes and four 16-bit values make the 10
// bytes of HEADERSIZE, followed by the cells in storage order.
std::vector<unsigned char> CMAP::filebytes() const
{
    std::vector<unsigned char> out;
    out.reserve(HEADERSIZE + cells.size() * 2);
    auto put16 = [&out](int v) {
        out.push_back(uint8_t(v & 0xFF));
        out.push_back(uint8_t((v >> 8) & 0xFF));
    };
    out.push_back(2);
    out.push_back(uint8_t(layers));
    put16(width);
    put16(height);
    put16(originx);
    put16(originy);
    for (uint16_t c : cells)
        put16(c);
    return out;
}

// Writes straight into the open file at its current position, unlike save, and a short write gives
// false.
bool CMAP::writefile(std::FILE *file) const
{
    const std::vector<unsigned char> out = filebytes();
    return std::fwrite(out.data(), 1, out.size(), file) == out.size();
}
