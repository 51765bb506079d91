#pragma once
// The layered grid of 16-bit cells that maps are drawn and walked on, and its map file.
// Cells are addressed relative to an origin so the grid can grow left and upwards
// without renumbering what is already there.
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <vector>

// The plain header, as it stands at the front of a map file.
struct CMAP_C {
    uint8_t bytespercell = 2; // always 2 in memory; a file with another value is refused
    int8_t layers = 0;
    int16_t width = 0;
    int16_t height = 0;
    int16_t originx = 0; // column index of x = 0
    int16_t originy = 0; // row index of y = 0
};

class CMAP : public CMAP_C {
public:
    static constexpr uint16_t EMPTY = 0xFFFF;
    static constexpr int HEADERSIZE = 10;
    // Largest cell store a map file may ask for (64 Mi cells, 128 MiB).
    static constexpr int64_t MAXCELLS = int64_t(1) << 26;

    CMAP() = default;
    CMAP(const CMAP &other) { copy(other); }
    // A grid of the given size with origin 0, every cell = fill.
    CMAP(int width, int height, int layers, uint16_t fill);
    CMAP &operator=(const CMAP &other)
    {
        if (this != &other)
            copy(other);
        return *this;
    }
    virtual ~CMAP() = default;

    uint16_t getcell(int x, int y, int layer) const;
    void setcell(int x, int y, int layer, uint16_t value);
    void replace(uint16_t from, uint16_t to, int layer);

    int16_t left() const { return int16_t(-originx); }
    int16_t top() const { return int16_t(-originy); }
    int16_t right() const { return int16_t(width - originx); }
    int16_t bottom() const { return int16_t(height - originy); }
    bool inside(int x, int y) const;
    int64_t cellcount() const { return int64_t(width) * height * layers; }
    const std::vector<uint16_t> &cellstore() const { return cells; }

    void copy(const CMAP &source);
    // New bounds [min, max) per axis, applied only where min < max; a new layer count when
    // above 0. Cells keep their coordinates; new cells and empty old cells become fill.
    void resize(int minx, int miny, int maxx, int maxy, int layers, uint16_t fill);

    // The header of a grid from its HEADERSIZE bytes, as map files and saves hold it.
    static CMAP_C readheader(const unsigned char *bytes);
    // What is wrong with a header, as the readers of map files and saves refuse it (bytes per
    // cell not 2, a negative size or layer count, edges that are no 16-bit coordinates, more than
    // MAXCELLS cells); null when it is sound.
    static const char *headerfault(const CMAP_C &header);
    // Makes every cell that is neither empty nor below `kinds` empty; the number of cells changed.
    int64_t emptycellsfrom(int kinds);

    // Reads a map file named in game data (Shift-JIS). False when it cannot be opened or
    // is refused; the grid is then unchanged.
    bool load(std::string_view name);
    // Reads the header and cells from an open file: the one reader of map files, for the runtime
    // and the editor alike. A header that is not sound is reported under "エラー" and refused:
    // the grid stays as it was. A file shorter than its header says is read as far as it goes:
    // the grid is resized to the header's bounds and the cells not read keep what the resize
    // gave them. Bytes after the cells are not part of the map and are left unread.
    bool readfile(std::FILE *file);
    // 1 when written, 0 when the file cannot be created or written. The file is replaced only
    // when the new one is whole, so a failed save keeps the old map.
    int save(std::string_view name) const;
    // The map file: the header, then every cell, always 2 bytes each.
    std::vector<unsigned char> filebytes() const;
    bool writefile(std::FILE *file) const;

    // Editing operations.
    void normrect(int &x1, int &y1, int &x2, int &y2) const;
    void replacewhere(uint16_t from, uint16_t to, int layer, uint16_t refvalue, int reflayer);
    void filllayer(int layer, uint16_t value);
    void clear();
    void copyrect(int x1, int y1, int x2, int y2, int layer, CMAP &target) const;
    void paste(int x, int y, int layer, const CMAP &source);
    void fillrect(int x1, int y1, int x2, int y2, int layer, uint16_t value);

private:
    // Index of a cell in the store, or -1 outside the grid.
    int64_t indexof(int x, int y, int layer) const;
    std::vector<uint16_t> cells;
};
