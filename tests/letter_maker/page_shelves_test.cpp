// Where made letters go: boxes on shelves in pages above the face's atlas,
// in the order they come, each keeping its place; one clear texel between
// boxes, shelves and pages, and never a row past the atlas's cap.
#include "letter_maker/page_shelves.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using lettermaker::PageShelves;
using lettermaker::ShelfPlace;

struct Box {
    int32_t width;
    int32_t height;
};

bool overlapsWithGap(const ShelfPlace& a, const Box& sa, const ShelfPlace& b, const Box& sb)
{
    // Boxes grown by the gap on one side each must not meet.
    return a.left < b.left + sb.width + 1 && b.left < a.left + sa.width + 1 && a.bottom < b.bottom + sb.height + 1 &&
           b.bottom < a.bottom + sa.height + 1;
}

TEST(PageShelves, BoxesKeepClearOfEachOtherAndOfTheAtlasBelow)
{
    PageShelves shelves(1024, 968, 16384);
    const std::vector<Box> boxes = {{60, 80}, {55, 78}, {70, 90}, {300, 40}, {1024, 70}, {50, 79}, {64, 300}, {40, 20}};
    std::vector<ShelfPlace> places;
    for (const Box& box : boxes) {
        ShelfPlace at;
        ASSERT_TRUE(shelves.place(box.width, box.height, at));
        places.push_back(at);
    }
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const ShelfPlace& at = places[i];
        EXPECT_GE(at.left, 0);
        EXPECT_LE(at.left + boxes[i].width, 1024);
        EXPECT_GT(at.bottom, 968) << "one clear row above the face's own atlas";
        const lettermaker::PageSpan& page = shelves.pages()[std::size_t(at.page)];
        EXPECT_GT(at.bottom, page.firstRow) << "box " << i;
        EXPECT_LE(at.bottom + boxes[i].height, page.firstRow + page.rows) << "box " << i << " within its page";
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_FALSE(overlapsWithGap(at, boxes[i], places[j], boxes[j])) << "boxes " << j << " and " << i;
    }
    // Pages follow each other from the atlas's top row, with no row between them.
    int32_t next = 968;
    for (const lettermaker::PageSpan& page : shelves.pages()) {
        EXPECT_EQ(page.firstRow, next);
        EXPECT_TRUE(page.rows == lettermaker::standardPageRows || page.rows % 64 == 0);
        next = page.firstRow + page.rows;
    }
}

TEST(PageShelves, ShelvesAreSharedByBoxesOfAboutTheirHeightOnly)
{
    PageShelves shelves(1024, 100, 16384);
    ShelfPlace tall, similar, small;
    ASSERT_TRUE(shelves.place(50, 80, tall));
    ASSERT_TRUE(shelves.place(50, 72, similar));
    ASSERT_TRUE(shelves.place(50, 20, small));
    EXPECT_EQ(similar.bottom, tall.bottom);
    EXPECT_EQ(similar.left, 51);
    EXPECT_NE(small.bottom, tall.bottom) << "a short box opens a shelf of its own";
}

TEST(PageShelves, ATallBoxGetsAPageOfItsOwnAndTheCapHolds)
{
    PageShelves shelves(1024, 1000, 1000 + 256 + 384);
    ShelfPlace at;
    ASSERT_TRUE(shelves.place(100, 100, at));
    ASSERT_TRUE(shelves.place(100, 300, at));
    ASSERT_EQ(shelves.pages().size(), 2u);
    EXPECT_EQ(shelves.pages()[1].rows, 320);
    EXPECT_EQ(at.page, 1);
    // 64 rows are left under the cap: a box that needs them fits, a taller one does not.
    EXPECT_FALSE(shelves.place(100, 63, at));
    EXPECT_TRUE(shelves.place(100, 62, at));
    EXPECT_EQ(shelves.pages().back().firstRow + shelves.pages().back().rows, 1000 + 256 + 384);
    EXPECT_FALSE(shelves.place(1025, 10, at)) << "wider than a page";
    EXPECT_FALSE(shelves.place(0, 10, at));
}

} // namespace
