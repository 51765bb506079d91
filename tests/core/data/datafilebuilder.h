// Builds a data file in a test: 23 sections, the record-list sections with their records
// scrambled one by one, every other section scrambled whole, under an offset table.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/sbuffer.h"

// Collects section contents in memory and lays them out as one file image, which save writes to
// disk. Each section is a list of parts: setsection leaves one, addrecord appends another, and
// build nests a record section's own offset list inside the outer one. Section numbers run from 0
// to 22, unchecked. With nothing set, the image has 192 bytes: list size, table length, 23 offsets
// and 23 zero lengths.
class DATAFILEBUILDER {
public:
    // A section scrambled whole.
    void setsection(int s, const SBUFFER &content) { sections[s] = {false, {bytes(content)}}; }
    // A record-list section: one block per record.
    void addrecord(int s, const SBUFFER &record)
    {
        sections[s].records = true;
        sections[s].parts.push_back(bytes(record));
    }
    // Without records, the block is a four-byte table length of 0, where an untouched section has
    // no bytes.
    void userecords(int s) { sections[s].records = true; }

    std::vector<uint8_t> build() const
    {
        std::vector<std::vector<uint8_t>> blocks;
        for (const SECTION &sec : sections) {
            if (sec.records) {
                std::vector<std::vector<uint8_t>> recs;
                for (std::vector<uint8_t> r : sec.parts) {
                    scramble(r);
                    recs.push_back(r);
                }
                blocks.push_back(offsetlist(recs));
            } else {
                std::vector<uint8_t> c = sec.parts.empty() ? std::vector<uint8_t>() : sec.parts[0];
                scramble(c);
                blocks.push_back(c);
            }
        }
        std::vector<uint8_t> list = offsetlist(blocks);
        std::vector<uint8_t> file;
        put32(file, (uint32_t)list.size());
        file.insert(file.end(), list.begin(), list.end());
        return file;
    }

    bool save(const std::string &path) const
    {
        std::vector<uint8_t> b = build();
        std::FILE *f = std::fopen(path.c_str(), "wb");
        if (!f)
            return false;
        // The file is closed even after a short write, and a failed close fails the save too.
        bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
        return std::fclose(f) == 0 && ok;
    }

private:
    struct SECTION {
        bool records = false;
        std::vector<std::vector<uint8_t>> parts;
    };
    SECTION sections[23];

    static std::vector<uint8_t> bytes(const SBUFFER &b)
    {
        return b.len() ? std::vector<uint8_t>(b.data(), b.data() + b.len()) : std::vector<uint8_t>();
    }
    static void scramble(std::vector<uint8_t> &v)
    {
        // The key is the index's low byte, so index 300 uses 44; a second pass restores the bytes.
        for (size_t i = 0; i < v.size(); ++i)
            v[i] ^= (uint8_t)i;
    }
    static void put32(std::vector<uint8_t> &out, uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            out.push_back((uint8_t)(v >> (8 * i)));
    }
    // Table length, offsets, then each block with its length.
    static std::vector<uint8_t> offsetlist(const std::vector<std::vector<uint8_t>> &blocks)
    {
        std::vector<uint8_t> out;
        put32(out, (uint32_t)(4 * blocks.size()));
        uint32_t offset = 0;
        for (const auto &b : blocks) {
            put32(out, offset);
            // Offsets count from the first block, behind the table, and include each four-byte
            // length: blocks of 3 and 5 bytes start at 0 and 7.
            offset += 4 + (uint32_t)b.size();
        }
        for (const auto &b : blocks) {
            put32(out, (uint32_t)b.size());
            out.insert(out.end(), b.begin(), b.end());
        }
        return out;
    }
};
