#pragma once
// Whole-file reads and writes for tests. Bytes go through unchanged (literals are Shift-JIS).
#include <cstdio>
#include <filesystem>
#include <string>

// The file's bytes; empty when it cannot be read.
inline std::string readfile(const std::string &path)
{
    std::string text;
    if (std::FILE *f = std::fopen(path.c_str(), "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

// Writes the bytes, making the parent folders first. False when the file cannot be written whole.
inline bool writefile(const std::string &path, const std::string &bytes)
{
    std::filesystem::path p(path);
    std::error_code ec;
    if (p.has_parent_path())
        std::filesystem::create_directories(p.parent_path(), ec);
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    bool whole = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && whole;
}
