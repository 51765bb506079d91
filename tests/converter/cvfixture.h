#pragma once
// A temporary game folder for converter tests: the shared temporary folder with an empty
// t_info/ in it; the test runs inside it and writes its files there.
#include <filesystem>

#include "tests/support/tempfolder.h"

class TEMPGAME : public TEMPFOLDER {
public:
    TEMPGAME()
    {
        std::error_code ec;
        std::filesystem::create_directories(path() + "/t_info", ec);
    }
};
