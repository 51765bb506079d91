#include "converter/driver.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "converter/bufferops.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/progress.h"
#include "converter/usage.h"

SBUFFER buildsections()
{
    SBUFFER file;
    for (int32_t s = 0; s < SECTIONCOUNT; s++) {
        SBUFFER section;
        const SSECTIONDEF &def = sectiondef(s);
        def.builder(section, s);
        if (def.form == SECTIONWHOLE)
            section.scramble();
        else
            wrapoffsets(section);
        section.write(file);
    }
    return file;
}

namespace {

void reportopenfailure(const char *path)
{
    report3(path, "作成orオープン失敗", "", CAPTION_ERROR);
}

} // namespace

bool writedatafile(const SBUFFER &sections, const char *path)
{
    // Something that is not a file (a folder) at the name can never be replaced by the file.
    struct stat st;
    if (stat(path, &st) == 0 && !S_ISREG(st.st_mode)) {
        reportopenfailure(path);
        return false;
    }
    // The new file is written beside the old one and renamed over it only when it is whole,
    // so a failed write never leaves a truncated data file behind.
    const std::string temp = std::string(path) + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (fd < 0) {
        reportopenfailure(path);
        return false;
    }
    bool ok = writefile(withoffsets(sections), fd);
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS)
        ok = false;
    if (::close(fd) != 0)
        ok = false;
    if (!ok) {
        ::unlink(temp.c_str());
        report3(path, "書き込み失敗", "", CAPTION_ERROR);
        return false;
    }
    if (::rename(temp.c_str(), path) != 0) {
        ::unlink(temp.c_str());
        reportopenfailure(path);
        return false;
    }
    return true;
}

void initconverter()
{
    initkeylists();
}

bool convert()
{
    converting = 1;
    setprogress("準備中…");
    loadconsttable();
    SUSAGETRACKER *trackers[] = {&usedskills, &useditems, &usedenemies, &usedgroups, &usedevents};
    const int16_t types[] = {8, 7, 5, 6, 33};
    for (int i = 0; i < 5; i++) {
        trackers[i]->ids.clear();
        inittracker(*trackers[i], types[i]);
    }
    checkevflagsw();

    SBUFFER sections = buildsections();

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
