#pragma once
// A data file holding scene layer records in section 8 and every other section empty, in the
// container's form (the converter's writer is not part of the runtime's tests), written as
// "b_info.dat" in the working folder and made the data file of the run.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/base/datafile.h"
#include "core/base/sbuffer.h"
#include "core/data/battlefieldrecord.h"

inline void writelayerfile(const std::vector<CBTFLOAD> &records)
{
    auto put32 = [](SBUFFER &b, uint32_t v) { b.adddata(v, 4); };
    auto offsetlist = [&](const std::vector<SBUFFER> &blocks) {
        SBUFFER list, table, body;
        for (const SBUFFER &b : blocks) {
            put32(table, body.len());
            b.write(body);
        }
        put32(list, table.len());
        list.addbytes(table.data(), table.len());
        list.addbytes(body.data(), body.len());
        return list;
    };
    std::vector<SBUFFER> sections(DATAFILESECTIONS);
    for (int s = 5; s <= 22; ++s)
        if ((s <= 9 || s == 20 || s == 22) && s != 8)
            sections[size_t(s)] = offsetlist({});
    std::vector<SBUFFER> layers;
    for (const CBTFLOAD &r : records) {
        SBUFFER b;
        r.write(b);
        b.scramble();
        layers.push_back(std::move(b));
    }
    sections[8] = offsetlist(layers);
    SBUFFER list = offsetlist(sections), file;
    put32(file, list.len());
    file.addbytes(list.data(), list.len());
    std::FILE *f = std::fopen("b_info.dat", "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(file.data(), 1, file.len(), f);
    std::fclose(f);
    setdatafilepath("b_info.dat");
}
