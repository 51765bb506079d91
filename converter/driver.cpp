#include "converter/driver.h"

#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "converter/bufferops.h"
#include "converter/consttable.h"
#include "converter/cvreport.h"
#include "converter/progress.h"
#include "converter/usage.h"
#include "core/base/filewrite.h"
#include "platform/codec/textcodec.h"

void buildsection(SBUFFER &section, int32_t number)
{
    const SSECTIONDEF &def = sectiondef(number);
    setprogress(def.progress);
    def.builder(section, number);
}

SBUFFER buildsections()
{
    SBUFFER file;
    for (int32_t s = 0; s < SECTIONCOUNT; s++) {
        SBUFFER section;
        buildsection(section, s);
        const SSECTIONDEF &def = sectiondef(s);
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
    const SBUFFER file = withoffsets(sections);
    switch (replacefile(path, [&file](int fd) { return writefile(file, fd); })) {
    case REPLACEFILE::WRITTEN:
        return true;
    case REPLACEFILE::CANNOTWRITE:
        report3(path, "書き込み失敗", "", CAPTION_ERROR);
        return false;
    case REPLACEFILE::CANNOTCREATE:
        break;
    }
    reportopenfailure(path);
    return false;
}

bool infofolderusable()
{
    const std::string path = omra::resolvepath("t_info");
    struct stat st;
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(path.c_str(), R_OK | X_OK) == 0) {
        if (DIR *d = ::opendir(path.c_str())) {
            ::closedir(d);
            return true;
        }
    }
    cvreport("t_infoフォルダを開けません。\nゲームのフォルダで実行してください。", CAPTION_ERROR);
    return false;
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
    const int16_t types[] = {DATATYPE_SKILL, DATATYPE_ITEM, DATATYPE_ENEMY, DATATYPE_ENEMYGROUP, DATATYPE_COMMONEVENT};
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
