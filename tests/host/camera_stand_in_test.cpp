// The built-in input picture must behave like a camera picture for the looks:
// real highlights and shadows, colour, and detail down to single pixels.

#include "host/camera_stand_in.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// Counts pixels of the generated picture by brightness, colour spread and contrast with the left
// neighbour, then holds each count against a minimum. The brightness is a Rec. 709 weighted sum of
// the stored bytes, from 0 to 1; pure green gives 0.7152.
float luma(const uint8_t* pixel)
{
    return (0.2126f * pixel[0] + 0.7152f * pixel[1] + 0.0722f * pixel[2]) / 255.0f;
}

TEST(CameraStandIn, HasHighlightsShadowsColourAndFineDetail)
{
    const host::Image image = host::makeCameraStandIn(320, 180);
    // Fatal, since the loops below read pixels on the strength of this size.
    ASSERT_EQ(image.rgba.size(), 320u * 180u * 4u);
    int bright = 0;
    int dark = 0;
    int colourful = 0;
    int sharpEdges = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const uint8_t* pixel = image.pixel(x, y);
            const float l = luma(pixel);
            bright += l > 0.8f;
            dark += l < 0.15f;
            // Largest minus smallest channel: 0 for any grey, 255 for a pure primary.
            const int spread = std::max({pixel[0], pixel[1], pixel[2]}) - std::min({pixel[0], pixel[1], pixel[2]});
            colourful += spread > 90;
            if (x > 0 && std::abs(l - luma(image.pixel(x - 1, y))) > 0.5f)
                ++sharpEdges;
            EXPECT_EQ(pixel[3], 255);
        }
    }
    // 320 * 180 = 57600 pixels, so the minimums are 1152 bright, 5760 dark and 2880 colourful.
    const int total = image.width * image.height;
    EXPECT_GT(bright, total / 50) << "highlights";
    EXPECT_GT(dark, total / 10) << "shadows";
    EXPECT_GT(colourful, total / 20) << "colour";
    EXPECT_GT(sharpEdges, 200) << "one-pixel detail";
}

TEST(CameraStandIn, IsTheSamePictureEveryTime)
{
    EXPECT_EQ(host::makeCameraStandIn(64, 36).rgba, host::makeCameraStandIn(64, 36).rgba);
}

} // namespace
