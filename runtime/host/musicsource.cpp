#include "runtime/host/musicsource.h"

#include "core/base/datafile.h"
#include "core/base/sbuffer.h"
#include "core/data/namedrecords.h"
#include "core/data/gamedb.h"
#include "runtime/host/config.h"
#include "runtime/host/host.h"

#include <filesystem>
#include <system_error>

namespace {

// The game's own source: the settings and window state of the host, the base settings of the
// game database and sections 10 and 11 of the data file.
class CGAMEAUDIOSOURCE : public CAUDIOSOURCE {
public:
    SAUDIOPREFS prefs() override
    {
        SAUDIOPREFS p;
        p.soundmute = settings.soundmute;
        p.musicmute = settings.musicmute;
        p.automute = settings.automute;
        p.soundvol = settings.soundvol;
        p.musicvol = settings.musicvol;
        p.soundrev = settings.soundrev;
        p.musicrev = settings.musicrev;
        // A scripted run counts its window as active, as the host's steps do.
        p.windowactive = windowactive || alwaysactive;
        return p;
    }
    int16_t soundloadcount() override { return gamedb.base.soundloadmode; }
    uint8_t soundpreload() override { return gamedb.base.soundloadvalue; }
    int32_t readlist(int section, int last, std::vector<SSTR> &files) override
    {
        files.clear();
        // A missing data file was reported once when the game started (and stopped it);
        // without one there are no lists to read.
        std::error_code ec;
        if (!std::filesystem::exists(getdatafilepath(), ec))
            return 0;
        SBUFFER buffer;
        DATAFILEREADS datareads;
        loadsection(&buffer, section, -1);
        if (buffer.len() < 2)
            return 0; // an empty list holds not even its count
        uint32_t cursor = 0;
        int32_t count = int32_t(buffer.readdata(2, cursor));
        for (int32_t i = 0; i <= last && i < count && cursor < buffer.len(); i++) {
            SMSCINFO record;
            record.read(buffer, cursor);
            files.push_back(record.file);
        }
        return count;
    }
};

std::unique_ptr<CAUDIOSOURCE> &current()
{
    static std::unique_ptr<CAUDIOSOURCE> source = std::make_unique<CGAMEAUDIOSOURCE>();
    return source;
}

} // namespace

CAUDIOSOURCE &audiosource()
{
    return *current();
}

void setaudiosource(std::unique_ptr<CAUDIOSOURCE> source)
{
    current() = source ? std::move(source) : std::make_unique<CGAMEAUDIOSOURCE>();
}
