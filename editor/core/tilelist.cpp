/*
 * Picks one entry of the image list and serves its sheet as square tiles. loadtilelist reads the
 * whole list through readentries, decodes the entry's image into sheet and gives cache one empty
 * slot per tile; tile then fills a slot through cuttile when it is first asked for. sheet, cache,
 * tilecount and tilesperrow describe the same image and have to change together.
 */
#include "editor/core/tilelist.h"

#include "core/base/report.h"
#include "platform/codec/textcodec.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// One line of a text file with a CR before the LF dropped, the LF kept (as text mode reads it).
bool readline(std::FILE *f, std::string &line)
{
    line.clear();
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        line.push_back(char(c));
        if (c == '\n')
            break;
    }
    // Empty means the file ended before any character. A blank line comes back as "\n", so
    // readentries can look at line[0] without a check, and a last line without a line end still
    // counts.
    if (line.empty())
        return false;
    if (line.size() >= 2 && line[line.size() - 1] == '\n' && line[line.size() - 2] == '\r')
        line.erase(line.size() - 2, 1);
    return true;
}

int number(const std::string &token)
{
    // Text that is no number gives 0, which loadtilelist takes as missing. The upper limit is
    // 32767 * 65536 = 2147418112, so the cast below fits an int.
    long v = std::strtol(token.c_str(), nullptr, 10);
    if (v < INT16_MIN * 65536L)
        return INT16_MIN * 65536;
    if (v > INT16_MAX * 65536L)
        return INT16_MAX * 65536;
    return int(v);
}

} // namespace

std::string CTILELIST::ospath(const std::string &sjisname) const
{
    if (base.empty())
        return omra::resolvepath(sjisname);
    return omra::resolvepath(omra::utf8tosjis(base) + "/" + sjisname);
}

bool CTILELIST::readentries(std::vector<SIMAGESRCENTRY> &entries) const
{
    entries.clear();
    std::FILE *f = omra::openregular(ospath("imagesrc.txt"));
    if (!f) {
        report("イメージ指定ファイルimagesrc.txtが必要です。", "エラー");
        return false;
    }
    std::string line;
    while (readline(f, line)) {
        char first = line[0];
        if (first == '\t' || first == '\n' || first == ' ' || first == '#')
            continue;
        SIMAGESRCENTRY e;
        size_t pos = 0;
        while (pos < line.size()) {
            // Runs of separators count as one, so "a,,b" gives two tokens and a field in the
            // middle cannot be left empty; a 0 has to stand there.
            size_t start = line.find_first_not_of(", \n\t", pos);
            if (start == std::string::npos)
                break;
            size_t end = line.find_first_of(", \n\t", start);
            if (end == std::string::npos)
                end = line.size();
            e.tokens.push_back(line.substr(start, end - start));
            pos = end;
        }
        // A line of commas alone still adds an entry, with no tokens, and so takes up an index.
        entries.push_back(std::move(e));
    }
    std::fclose(f);
    return true;
}

void CTILELIST::release()
{
    sheet = SPIXMAP();
    cache.clear();
    tilecount = 0;
}

int CTILELIST::loadtilelist(int index)
{
    if (index < 0)
        return 0;
    std::vector<SIMAGESRCENTRY> entries;
    if (!readentries(entries))
        return 0;
    // Only now are the old tiles dropped: a negative index or a missing list leaves them in place.
    release();
    if (size_t(index) < entries.size()) {
        const auto &t = entries[size_t(index)].tokens;
        filename = t.size() > 1 ? t[1] : std::string();
        tilesperrow = t.size() > 2 ? number(t[2]) : 0;
        tilecount = t.size() > 3 ? number(t[3]) : 0;
        bases.clear();
        for (size_t i = 4; i < t.size(); ++i)
            bases.push_back(number(t[i]));
        selected = index;
    }
    // Negative counts mean nothing sensible: treat them as missing.
    int perrow = tilesperrow > 0 ? tilesperrow : 0;
    int count = tilecount > 0 ? tilecount : 0;
    // Stays 0 until the image is decoded, so that tile gives the empty pixmap after a failed load.
    tilecount = 0;
    if (filename.empty() || !decoder(ospath(filename).c_str(), sheet)) {
        sheet = SPIXMAP();
        tilesperrow = 0;
        report("イメージファイルオープン失敗。\n同じフォルダ（または相対パス）に入れて下さい。", "エラー");
        return 0;
    }
    if (perrow == 0)
        perrow = sheet.width / TILESIZE;
    // A row longer than there can be tiles is as good as one of MAXTILES (and keeps every
    // product with it inside an int).
    perrow = std::min(perrow, MAXTILES);
    // Whole rows only: a sheet 256 wide and 100 high has 8 tiles per row and 100 / 32 = 3 rows, so
    // 24 tiles.
    if (count == 0)
        count = int(std::min<int64_t>(int64_t(sheet.height / TILESIZE) * perrow, MAXTILES));
    // With no tiles in a row there is no tile to cut.
    if (perrow == 0)
        count = 0;
    tilesperrow = perrow;
    tilecount = std::min(count, MAXTILES);
    cache.assign(size_t(tilecount), SPIXMAP());
    return 1;
}

SPIXMAP CTILELIST::cuttile(int x, int y, int w, int h) const
{
    SPIXMAP out(w, h, 0);
    // Shifting the sheet by (-x, -y) brings its point (x, y) to the corner of out.
    out.blit(-x, -y, sheet);
    return out;
}

const SPIXMAP &CTILELIST::tile(int n)
{
    if (n < 0 || n >= tilecount || tilesperrow <= 0)
        return none;
    SPIXMAP &t = cache[size_t(n)];
    // With 8 tiles per row, tile 10 is cut at x = 2 * 32 = 64, y = 1 * 32 = 32. The reference
    // returned is good until the next release or load empties the cache.
    if (t.empty())
        t = cuttile((n % tilesperrow) * TILESIZE, (n / tilesperrow) * TILESIZE, TILESIZE, TILESIZE);
    return t;
}
