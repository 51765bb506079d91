#pragma once
// A temporary game folder for converter tests: the test runs inside it and writes its
// t_info/ files there; the folder is removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class TEMPGAME {
public:
    TEMPGAME()
    {
        old = std::filesystem::current_path();
        std::string pattern = (std::filesystem::temp_directory_path() / "omracv.XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::current_path(dir);
        std::filesystem::create_directories("t_info");
    }
    ~TEMPGAME()
    {
        std::filesystem::current_path(old);
        std::error_code ec;
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(dir, ec);
    }
    // Writes a file (bytes as given: literals are Shift-JIS) relative to the game folder.
    void write(const std::string &name, const std::string &content) const
    {
        std::filesystem::path p(name);
        if (p.has_parent_path())
            std::filesystem::create_directories(p.parent_path());
        std::ofstream(name, std::ios::binary) << content;
    }
    std::string read(const std::string &name) const
    {
        std::ifstream in(name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    const std::string &path() const { return dir; }

private:
    std::filesystem::path old;
    std::string dir;
};
