#include "runtime/host/musicsource.h"

namespace {

// The game's own source: the settings and window state of the host, the base settings of the
// game database and sections 10 and 11 of the data file.
class CGAMEAUDIOSOURCE : public CAUDIOSOURCE {
public:
    SAUDIOPREFS prefs() override { return SAUDIOPREFS(); }
    int16_t soundloadcount() override { return -1; }
    uint8_t soundpreload() override { return 0; }
    int32_t readlist(int, int, std::vector<SSTR> &files) override
    {
        files.clear();
        return 0;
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
