#include "facegen/field/field_encoding.h"

#include <gtest/gtest.h>

namespace {

struct EncodingCase {
    float distance;
    int byte;
};

// Range 10: a texel reads back (byte / 255 - 0.5) * 10 texels from the edge.
const EncodingCase encodingCases[] = {
    {0.0f, 128},     // on the edge: reads back as just inside
    {-0.001f, 127},  // a hair outside stays outside
    {5.0f, 255},     // the inner end of the range
    {-5.0f, 0},      // the outer end
    {9.0f, 255},     // beyond the range: clamped
    {-9.0f, 0},
    {2.5f, 192},
    {-2.5f, 64},
};

class EncodingTable : public testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTable, MapsDistanceToByte)
{
    EXPECT_EQ(facegen::encodeDistance(GetParam().distance, 10.0), GetParam().byte) << GetParam().distance;
}

INSTANTIATE_TEST_SUITE_P(Table, EncodingTable, testing::ValuesIn(encodingCases));

TEST(Encoding, ReadBackIsWithinOneStepOfTheDistance)
{
    for (float d = -5.0f; d <= 5.0f; d += 0.01f) {
        const double back = (facegen::encodeDistance(d, 10.0) / 255.0 - 0.5) * 10.0;
        EXPECT_NEAR(back, d, 10.0 / 255.0 + 1e-6) << d;
        EXPECT_EQ(back >= 0, d >= 0) << d;
    }
}

} // namespace
