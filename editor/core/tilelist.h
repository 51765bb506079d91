#pragma once
// The tile image list "imagesrc.txt" and the tiles of its current entry.
//
// One entry per line; lines that begin with a tab, a line end, a blank or "#" are skipped and do
// not count. Tokens are separated by commas, blanks, tabs and line ends: title, image file,
// tiles per row (0 or missing: image width / 32), tile count (0 or missing: rows x tiles per
// row), then the autotile bases. Names are Shift-JIS and relative to the editor's folder.
#include "editor/core/pixmap.h"

#include <string>
#include <vector>

// Decodes an image file (an OS path); the program installs one that reads every format it can.
using IMAGEDECODER = bool (*)(const char *ospath, SPIXMAP &out);

struct SIMAGESRCENTRY {
    std::vector<std::string> tokens; // Shift-JIS
};

class CTILELIST {
public:
    static constexpr int TILESIZE = 32;
    static constexpr int MAXTILES = 0xFFFF; // 0xFFFF is the empty cell

    // Folder that holds "imagesrc.txt" and the images, as an OS path; empty: the working directory.
    void setfolder(const std::string &folder) { base = folder; }
    void setdecoder(IMAGEDECODER d) { decoder = d ? d : decodepng; }

    // Reads every entry; false (reported) when "imagesrc.txt" cannot be opened.
    bool readentries(std::vector<SIMAGESRCENTRY> &entries) const;
    // Loads entry index: 1 on success, 0 when the index is negative, the list is missing or the
    // image cannot be decoded (both reported under "エラー").
    int loadtilelist(int index);
    // Drops the tiles; the tile count becomes 0.
    void release();

    int tilecount = 0;
    int tilesperrow = 0;
    std::vector<int> bases; // autotile bases, in order
    int selected = -1;      // index of the loaded entry
    std::string filename;   // image file of the loaded entry (Shift-JIS)

    // Tile n, 32 x 32, cut from the sheet on first use; an empty pixmap when n is not a tile.
    const SPIXMAP &tile(int n);
    // The part (x, y, w, h) of the sheet; what lies beyond its edge is black.
    SPIXMAP cuttile(int x, int y, int w, int h) const;
    const SPIXMAP &sheetimage() const { return sheet; }

private:
    std::string ospath(const std::string &sjisname) const;
    std::string base;
    IMAGEDECODER decoder = decodepng;
    SPIXMAP sheet;
    std::vector<SPIXMAP> cache;
    SPIXMAP none;
};
