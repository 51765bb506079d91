#pragma once
// A scratch game folder for the fuzz targets whose readers open files by relative names.
//
// The folder is made once per process and entered only while one input runs: libFuzzer reads
// and writes its corpus by the paths it was given, relative to the folder it was started in, so
// that folder must be the working folder between inputs. The scratch folder goes at exit.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace fuzzscratch {

inline std::string &folder()
{
    static std::string path;
    return path;
}

inline void removefolder()
{
    std::error_code ec;
    std::filesystem::remove_all(folder(), ec);
}

// Makes the folder (with the given subfolders) on the first call; aborts when it cannot.
inline const std::string &make(const char *subfolders)
{
    if (folder().empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / "omrafuzz.XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        folder() = pattern;
        std::atexit(removefolder);
        std::error_code ec;
        std::filesystem::create_directories(folder() + "/" + subfolders, ec);
        if (ec)
            std::abort();
    }
    return folder();
}

// Inside the scratch folder for its lifetime; the previous working folder comes back after.
class ENTER {
public:
    ENTER()
    {
        char buf[4096];
        if (!getcwd(buf, sizeof buf) || chdir(folder().c_str()) != 0)
            std::abort();
        previous = buf;
    }
    ~ENTER()
    {
        if (chdir(previous.c_str()) != 0)
            std::abort();
    }
    ENTER(const ENTER &) = delete;
    ENTER &operator=(const ENTER &) = delete;

private:
    std::string previous;
};

} // namespace fuzzscratch
