#pragma once
// A fresh folder under the system's temporary folder that the test works in: the constructor
// makes it and enters it, the destructor goes back to the folder it came from and removes it
// with everything in it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "tests/support/files.h"

class TEMPFOLDER {
public:
    TEMPFOLDER()
    {
        std::error_code ec;
        old = std::filesystem::current_path(ec);
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "omratest.XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            ADD_FAILURE() << "cannot make " << pattern;
            return;
        }
        dir = pattern;
        std::filesystem::current_path(dir, ec);
        if (ec)
            ADD_FAILURE() << "cannot enter " << dir;
    }
    ~TEMPFOLDER()
    {
        std::error_code ec;
        std::filesystem::current_path(old, ec);
        if (dir.empty())
            return;
        // A test may have taken permissions away to make writes fail.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        for (auto &e : std::filesystem::recursive_directory_iterator(dir, ec))
            if (e.is_directory(ec))
                std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    TEMPFOLDER(const TEMPFOLDER &) = delete;
    TEMPFOLDER &operator=(const TEMPFOLDER &) = delete;

    // The folder's absolute path.
    const std::string &path() const { return dir; }
    // Writes or reads a file relative to the folder (parent folders are made).
    void write(const std::string &name, const std::string &bytes) const
    {
        if (!writefile(dir + "/" + name, bytes))
            ADD_FAILURE() << "cannot write " << name;
    }
    std::string read(const std::string &name) const { return readfile(dir + "/" + name); }

private:
    std::filesystem::path old;
    std::string dir;
};
