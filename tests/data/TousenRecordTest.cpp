/*
 * Checks that PackTousenRecord and UnpackTousenRecord match the byte layout built by RawRecord.
 * Fields are little-endian: Kaisu at bytes 0–1, TDate as a double at 2–9, Number at 10–11, then
 * Straight, Box, SetStraight, SetBox and Mini as 32-bit values from byte 12, ending at byte 32.
 * The cases cover the type limits, a negative Number and a negative date.
 */
#include <gtest/gtest.h>

#include <limits>

#include "RawBytes.h"
#include "TousenRecord.h"

using namespace digitrove;

namespace {

struct RecordCase {
    TousenRecord record;
};

class TousenRecordLayout : public testing::TestWithParam<RecordCase> {};

// Packing must match RawRecord byte for byte, and unpacking those bytes must give back the same
// record.
TEST_P(TousenRecordLayout, PacksAndUnpacksByteExact) {
    const TousenRecord& r = GetParam().record;
    const auto expected =
        RawRecord(r.Kaisu, r.TDate, r.Number, {r.Straight, r.Box, r.SetStraight, r.SetBox, r.Mini});
    const auto packed = PackTousenRecord(r);
    ASSERT_EQ(expected.size(), packed.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), packed.begin()));
    EXPECT_EQ(UnpackTousenRecord(expected), r);
}

INSTANTIATE_TEST_SUITE_P(
    Records, TousenRecordLayout,
    testing::Values(RecordCase{{1, 34614.0, 528, 80700, 11700, 53800, 9700, 7200}},
                    RecordCase{{6001, 46000.0, 9999, 1000000, 41600, 520800, 20800, 0}},
                    RecordCase{{1025, 36526.0, -1, 0, 0, 0, 0, 0}},
                    RecordCase{{32767, -657434.0, 0, std::numeric_limits<std::int32_t>::max(),
                                std::numeric_limits<std::int32_t>::min(), -1, 1, 2}}),
    [](const testing::TestParamInfo<RecordCase>& param) {
        // Test names come from Kaisu, so each case needs a different Kaisu.
        return "Draw" + std::to_string(param.param.record.Kaisu);
    });

TEST(TousenRecordLayout, FieldOffsetsOfAKnownRecord) {
    // Kaisu 0x0102, Number 0x0304, Straight 0x05060708: bytes land least significant first.
    const auto bytes = PackTousenRecord({0x0102, 0.0, 0x0304, 0x05060708, 0, 0, 0, 0});
    EXPECT_EQ(bytes[0], 0x02);
    EXPECT_EQ(bytes[1], 0x01);
    EXPECT_EQ(bytes[10], 0x04);
    EXPECT_EQ(bytes[11], 0x03);
    EXPECT_EQ(bytes[12], 0x08);
    EXPECT_EQ(bytes[15], 0x05);
}

// Fields wholly past the available bytes read as zero. A field that is cut partway keeps the bytes
// present: with 31 bytes, Mini loses its top byte, giving 55 & 0xFFFFFF. With 2 bytes only Kaisu
// survives.
TEST(TousenRecordLayout, MissingTrailingBytesReadAsZero) {
    const TousenRecord full{7, 36526.0, 123, 11, 22, 33, 44, 55};
    const auto bytes = PackTousenRecord(full);
    struct Case {
        std::size_t available;
        TousenRecord expected;
    };
    const Case cases[] = {
        {0, {}},
        {2, {7, 0.0, 0, 0, 0, 0, 0, 0}},
        {12, {7, 36526.0, 123, 0, 0, 0, 0, 0}},
        {16, {7, 36526.0, 123, 11, 0, 0, 0, 0}},
        {28, {7, 36526.0, 123, 11, 22, 33, 44, 0}},
        {31, {7, 36526.0, 123, 11, 22, 33, 44, 55 & 0xFFFFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        EXPECT_EQ(UnpackTousenRecord(std::span(bytes.data(), c.available)), c.expected);
    }
}

}  // namespace
