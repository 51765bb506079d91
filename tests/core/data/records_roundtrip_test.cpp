// Every record class: a populated instance written, read back and written again gives the
// same bytes, and read stops exactly where write ended. Every prefix of those bytes reads
// without touching memory past the buffer.
#include <gtest/gtest.h>

#include "core/base/report.h"
#include "tests/support/goldbytes.h"
#include "tests/core/data/recordfill.h"

namespace {

template <class T>
BYTES written(const T& record)
{
    SBUFFER b;
    record.write(b);
    return bytesof(b);
}

template <class T>
class RecordRoundTrip : public ::testing::Test {};

using RECORDTYPES = ::testing::Types<
    SSTRARRAY, SINDEXCOMBI, SINDEXVECTOR, SINDEXCOMBIARRAY, SLONGVECTOR, SCDPOINT, SINT64VECTOR,
    SSRCINDARRAY, SSRCVALARRAY, SSRCSHORTARRAY, SITEMBAG, SCOND, SSRCSHORTARRAYARRAY, SNMIC,
    SNMICEX, SNMICEXARRAY, SMSCINFO, SEVREF, SEQLIST, SBTLPARAM, SPICSET, SJSKSTAT, SBCHLOAD,
    SPCOND, SMEMVARIA, CMEMBER, SKOUKA0, SKOUKA1, SSKILLINFO0, SSKILLINFO, SPARTY, SENEMYGROUP,
    SEFCLOAD, SACTINFO, SCDPINFO, SDOWNEFC, SDTPINFO, SELEMINFO, SSTATINFO, SJTYPE, SJOBINFO,
    SITEMINFO, SPASSIVELIST, SCONDINFO, SJOBMIX, CJOBMIXER, SDMGEQSET, SDMGEQSETARRAY, SUSTIME,
    SUSTIMEARRAY, CBTFLOAD, SITEMINFOARRAY, SCONDINFOARRAY, SSKILLINFOARRAY, SJTYPEARRAY,
    SDTPINFOARRAY>;
TYPED_TEST_SUITE(RecordRoundTrip, RECORDTYPES);

TYPED_TEST(RecordRoundTrip, Serialises)
{
    REPORTCAPTURE capture;
    TypeParam source;
    recordfill::fill(source);
    BYTES first = written(source);
    ASSERT_NE(first, written(TypeParam())) << "the populated record must differ from a new one";

    // Followed by a marker, so a read that runs long shows.
    BYTES withtail = first;
    withtail.push_back(0xA5);
    SBUFFER in = bufferof(withtail);
    TypeParam copy;
    uint32_t cursor = 0;
    copy.read(in, cursor);
    EXPECT_EQ(cursor, first.size());
    EXPECT_EQ(written(copy), first);
    EXPECT_TRUE(capture.reports.empty());

    // Reading into a populated record gives what reading into a new one gives.
    SBUFFER empty;
    TypeParam().write(empty);
    TypeParam fresh, target;
    recordfill::fill(target);
    uint32_t c1 = 0, c2 = 0;
    fresh.read(empty, c1);
    target.read(empty, c2);
    EXPECT_EQ(c2, empty.len());
    EXPECT_EQ(written(target), written(fresh));
    capture.clear();

    // Every prefix of the bytes reads inside the buffer. Short reads report; their log lines
    // are of no interest here.
    std::string savedlog = getlogpath();
    setlogpath("/dev/null");
    for (size_t n = 0; n < first.size(); n++) {
        SBUFFER part = bufferof(BYTES(first.begin(), first.begin() + long(n)));
        TypeParam reader;
        uint32_t pos = 0;
        reader.read(part, pos);
        EXPECT_LE(pos, n);
        capture.clear();
    }
    setlogpath(savedlog.c_str());
}

}  // namespace
