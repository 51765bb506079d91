/*
 * Runs the conversion from the definition files to the data file. Each builder fills its buffer in
 * section order; a whole section is then scrambled, while a record list gets its offset table. The
 * finished sections are written straight from their own buffers, or joined into one buffer first,
 * and both ways must keep the same layout. Names are marked as used while the sections are built,
 * so the trackers are filled before that and reported after it.
 */
#include "converter/driver.h"

#include <algorithm>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "converter/bufferops.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/progress.h"
#include "converter/usage.h"
#include "core/base/filewrite.h"
#include "core/base/sfgets.h"
#include "platform/codec/textcodec.h"

void buildsection(SBUFFER &section, int32_t number)
{
    const SSECTIONDEF &def = sectiondef(number);
    setprogress(def.progress);
    def.builder(section, number);
}

SBUILTSECTIONS buildsectionlist()
{
    SBUILTSECTIONS built;
    for (int32_t s = 0; s < SECTIONCOUNT; s++) {
        SBUILTSECTION &section = built[size_t(s)];
        buildsection(section.bytes, s);
        section.form = sectiondef(s).form;
        // Records were scrambled as they were appended, so scrambling the buffer again would spoil
        // them; only their offset table is still to be made.
        if (section.form == SECTIONWHOLE)
            section.bytes.scramble();
        else
            section.table = offsettable(section.bytes);
    }
    return built;
}

SBUFFER buildsections()
{
    const SBUILTSECTIONS built = buildsectionlist();
    // Summed in 64 bits so that the total cannot wrap; the limit below applies only to the
    // reservation.
    uint64_t total = 0;
    for (const SBUILTSECTION &section : built)
        total += 4 + uint64_t(section.blocklen());
    // Sized once: the data file is not moved as it grows.
    SBUFFER file;
    file.reserve(uint32_t(std::min<uint64_t>(total, UINT32_MAX - 1)));
    for (const SBUILTSECTION &section : built) {
        file.adddata(section.blocklen(), 4);
        if (section.form == SECTIONRECORDS)
            section.table.write(file);
        file.addbytes(section.bytes.data(), section.bytes.len());
    }
    return file;
}

namespace {

void reportopenfailure(const char *path) { report3(path, "作成orオープン失敗", "", CAPTION_ERROR); }

bool replacedatafile(const char *path, const std::function<bool(int handle)> &write)
{
    switch (replacefile(path, write)) {
    case REPLACEFILE::WRITTEN: return true;
    case REPLACEFILE::CANNOTWRITE: report3(path, "書き込み失敗", "", CAPTION_ERROR); return false;
    // Leaves the switch for the open-failure report below.
    case REPLACEFILE::CANNOTCREATE: break;
    }
    reportopenfailure(path);
    return false;
}

// The sections' offset-table list written piece by piece, without building the file.
bool writesections(const SBUILTSECTIONS &sections, int handle)
{
    // Each offset is where a block's length field starts, counted from the first block: if section
    // 0 has a block of 10 bytes, section 1 starts at 4 + 10 = 14.
    SBUFFER offsets;
    uint32_t pos = 0;
    for (const SBUILTSECTION &section : sections) {
        offsets.adddata(pos, 4);
        pos += 4 + section.blocklen();
    }
    // Every length field first, in file order, so that the pieces can point into them.
    SBUFFER lengths;
    // The first length covers everything after itself: the next length field, the offset list and
    // the blocks. With 23 offsets of 4 bytes that is 4 + 92 + pos.
    lengths.adddata(4 + offsets.len() + pos, 4);
    lengths.adddata(offsets.len(), 4);
    for (const SBUILTSECTION &section : sections) {
        lengths.adddata(section.blocklen(), 4);
        if (section.form == SECTIONRECORDS)
            lengths.adddata(section.table.len(), 4);
    }
    std::vector<iovec> pieces;
    const uint8_t *length = lengths.data();
    // Empty pieces are left out; an empty whole section still gets its length field of 0.
    auto add = [&pieces](const uint8_t *bytes, size_t n) {
        if (n)
            pieces.push_back({const_cast<uint8_t *>(bytes), n});
    };
    // Hands out the next length field, so the calls must follow the exact order in which lengths
    // was filled. Nothing may be added to lengths from here on, as growth could move the bytes the
    // pieces point at.
    auto addlength = [&] {
        add(length, 4);
        length += 4;
    };
    addlength();
    addlength();
    add(offsets.data(), offsets.len());
    for (const SBUILTSECTION &section : sections) {
        addlength();
        if (section.form == SECTIONRECORDS) {
            addlength();
            add(section.table.data(), section.table.len());
        }
        add(section.bytes.data(), section.bytes.len());
    }
    return writeallv(handle, pieces);
}

} // namespace

bool writedatafile(const SBUFFER &sections, const char *path)
{
    return replacedatafile(path, [&sections](int fd) { return writefilewithoffsets(sections, fd); });
}

bool writedatafile(const SBUILTSECTIONS &sections, const char *path)
{
    return replacedatafile(path, [&sections](int fd) { return writesections(sections, fd); });
}

bool infofolderusable()
{
    const std::string path = omra::resolvepath("t_info");
    struct stat st;
    // Listing the folder needs read permission and reaching the files in it needs execute
    // permission; opendir then proves that it really opens.
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK | X_OK) == 0) {
        if (DIR *d = ::opendir(path.c_str())) {
            ::closedir(d);
            return true;
        }
    }
    cvreport("t_infoフォルダを開けません。\nゲームのフォルダで実行してください。", CAPTION_ERROR);
    return false;
}

// convert does not build these key lists itself, so this has to run before it.
void initconverter() { initkeylists(); }

bool convert()
{
    // Stays set for the whole run; there is no early return below, so the reset at the end is also
    // reached when writing fails.
    converting = 1;
    // Every definition file is read for its keys and again for its records: from disk once.
    SFILESTORE files;
    setprogress("準備中…");
    loadconsttable();
    // The two arrays run in parallel and need the constant table loaded above, which holds the key
    // lists of these types. A further tracker needs an entry in both, a higher loop bound and its
    // own report below.
    SUSAGETRACKER *trackers[] = {&usedskills, &useditems, &usedenemies, &usedgroups, &usedevents};
    const int16_t types[] = {DATATYPE_SKILL, DATATYPE_ITEM, DATATYPE_ENEMY, DATATYPE_ENEMYGROUP, DATATYPE_COMMONEVENT};
    for (int i = 0; i < 5; i++) {
        trackers[i]->clear();
        inittracker(*trackers[i], types[i]);
    }
    // Has to come before the sections are built: switchentrytext depends on the loops found here
    // to avoid endless recursion.
    checkevflagsw();

    const SBUILTSECTIONS sections = buildsectionlist();

    reportunused(usedskills, "未使用スキル");
    reportunused(useditems, "未使用アイテム");
    reportunused(usedenemies, "未使用敵");
    reportunused(usedgroups, "未使用敵グループ");
    reportunused(usedevents, "未使用イベント");

    setprogress("ファイル出力中…");
    bool written = writedatafile(sections, "b_info.dat");
    // A file that was not written whole is never announced as done.
    setprogress(written ? "完了！\n（左クリックで終了）" : "b_info.datを出力できませんでした。\n（左クリックで終了）");
    // No heap walk here: the test builds run with AddressSanitizer, which checks every access.
    if (SPROGRESSSINK *sink = getprogresssink())
        sink->droppending();
    converting = 0;
    return written;
}
