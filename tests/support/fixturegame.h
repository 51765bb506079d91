#pragma once
// A game converted by the real converter, in-process, for tests that need a game database:
// the demo game's definitions (or nothing) in a temporary folder, the test's own t_info/ texts
// and map files written over them, then the conversion and the load of "b_info.dat" into
// `gamedb`. The test runs inside the folder until the fixture ends; the database is cleared then.
//
//     FIXTUREGAME game({{"t_info/commonev.txt", "<start>\nmes \"hi\"\n"}});
//     ASSERT_TRUE(game.convert()) << game.reporttext();
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "converter/baseloaders.h"
#include "converter/consttable.h"
#include "converter/driver.h"
#include "core/base/datafile.h"
#include "core/base/report.h"
#include "core/data/gamedb.h"
#include "tests/support/tempfolder.h"

// The demo game in the source tree.
inline std::string demogamepath() { return std::string(OMRA_SOURCE_DIR) + "/games/demo"; }

class FIXTUREGAME {
public:
    // files: paths relative to the game folder and their bytes (Shift-JIS literals as they are).
    // from: a game folder whose t_info/ and map/ are copied first (the demo game unless given;
    // empty for none).
    explicit FIXTUREGAME(std::initializer_list<std::pair<std::string, std::string>> files = {},
                         const std::string &from = demogamepath())
    {
        std::error_code ec;
        if (!from.empty())
            for (const char *sub : {"t_info", "map"})
                if (std::filesystem::is_directory(from + "/" + sub))
                    std::filesystem::copy(from + "/" + sub, folder.path() + "/" + sub,
                                          std::filesystem::copy_options::recursive, ec);
        for (auto &[name, bytes] : files)
            folder.write(name, bytes);
    }
    ~FIXTUREGAME()
    {
        gamedb.clear();
        consttable.clear();
        // The base settings' initial battle flags go into every battle command compiled later.
        initbtlflags.clear();
    }
    FIXTUREGAME(const FIXTUREGAME &) = delete;
    FIXTUREGAME &operator=(const FIXTUREGAME &) = delete;

    // Converts the folder and loads the database. True when "b_info.dat" was written and loaded;
    // `written` says whether the file was written, `reports` what was reported on the way.
    bool convert()
    {
        REPORTCAPTURE capture;
        initconverter();
        written = ::convert();
        consttable.clear();
        gamedb.clear();
        setdatafilepath("b_info.dat");
        bool loaded = written && gamedb.load();
        reports = capture.texts();
        return loaded;
    }
    // The reports, one a line, for failure messages.
    std::string reporttext() const
    {
        std::string s;
        for (const std::string &r : reports)
            s += r + "\n";
        return s;
    }
    const std::string &path() const { return folder.path(); }

    TEMPFOLDER folder;
    std::vector<std::string> reports;
    bool written = false;
};
