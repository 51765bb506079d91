// Cells of a choice command as the event compiler writes them read back into the list the
// select box shows, byte for byte.
#include <gtest/gtest.h>

#include <vector>

#include "converter/script/eventfile.h"
#include "core/base/report.h"
#include "runtime/script/slclist.h"

namespace {

// Copies the half-open range from `from` up to `to`. The end is clamped to the buffer's length, so
// the defaults give the whole buffer, and a start at or past the end gives an empty vector.
std::vector<uint8_t> bytes(const SBUFFER &b, uint32_t from = 0, uint32_t to = UINT32_MAX)
{
    to = std::min(to, b.len());
    return from < to ? std::vector<uint8_t>(b.data() + from, b.data() + to) : std::vector<uint8_t>();
}

// The cell of a compiled "select(+...)" line: after the command word and the sub-command byte.
bool compiledcell(const char *script, SSLCCELL &cell, SBUFFER &code, uint32_t &start, uint32_t &end)
{
    compileevent(code, script, nullptr, nullptr, "EV");
    // Both offsets start at 3, but `read` moves only `end`, so afterwards start to end spans
    // exactly the bytes the cell took.
    start = end = 3;
    cell.read(code, end);
    return end <= code.len();
}

TEST(CHOICECELLS, CompiledCellsReadBackAsTheListsCells)
{
    REPORTCAPTURE capture;
    struct CASE {
        const char *script;
        SSLCCELL want;
    };
    SNMICEX foot;
    foot.names.add("99G");
    std::vector<CASE> cases(3);
    cases[0].script = "select(+Yes)";
    // A plain cell gives the base values 3, -1, -1, -1, -6, 0. In the later cases col=t2 turns the
    // first -1 into -2, footalign=r the last 0 into 2, en=0 the 3 into 0 and footcol=t3 the -6
    // into -3.
    cases[0].want.settext("Yes", -1, "", nullptr, 3, -1, -1, -1, -6, 0);
    cases[1].script = "select(+Buy(col=t2, com=help, foot=99G, footalign=r))";
    cases[1].want.settext("Buy", -1, "help", &foot, 3, -2, -1, -1, -6, 2);
    cases[2].script = "select(+No(en=0, footcol=t3))";
    cases[2].want.settext("No", -1, "", nullptr, 0, -1, -1, -1, -3, 0);
    SSLCLIST list;
    for (const CASE &c : cases) {
        SBUFFER code;
        SSLCCELL cell;
        uint32_t start = 0, end = 0;
        ASSERT_TRUE(compiledcell(c.script, cell, code, start, end)) << c.script;
        EXPECT_EQ(cell.getname(), c.want.getname()) << c.script;
        EXPECT_EQ(cell.text, c.want.text) << c.script;
        EXPECT_EQ(cell.flags, c.want.flags) << c.script;
        EXPECT_EQ(cell.colour, c.want.colour) << c.script;
        EXPECT_EQ(cell.subcolour, c.want.subcolour) << c.script;
        EXPECT_EQ(cell.subalign, c.want.subalign) << c.script;
        EXPECT_EQ(cell.sub.getname(), c.want.sub.getname()) << c.script;
        list.addcopy(&cell);
        // The list's copy writes the very bytes the compiler wrote.
        SBUFFER again;
        // The list outlives the loop's passes, so the cell just added is the last one.
        list.at(list.count() - 1)->write(again);
        EXPECT_EQ(bytes(again), bytes(code, start, end)) << c.script;
    }
    EXPECT_TRUE(capture.reports.empty());
    EXPECT_EQ(list.count(), 3);
}

TEST(CHOICECELLS, CutCellCodeNeverReadsPastItsEnd)
{
    REPORTCAPTURE capture;
    SBUFFER code;
    SSLCCELL cell;
    uint32_t start = 0, end = 0;
    ASSERT_TRUE(compiledcell("select(+Buy(com=help, foot=99G))", cell, code, start, end));
    // Cuts run from no cell byte at all to one byte short of the whole cell.
    for (uint32_t cut = start; cut < end; cut++) {
        SBUFFER part;
        part.addbytes(code.data(), cut);
        SSLCCELL back;
        uint32_t cursor = start;
        back.read(part, cursor);
        // Stopping right at the cut is allowed; what the partial cell holds is not checked.
        EXPECT_LE(cursor, cut);
    }
}

} // namespace
