#include "letter_maker/page_shelves.h"

namespace lettermaker {

namespace {

/// A shelf is only reused by boxes that fill most of its height, so that
/// short letters do not strand tall shelves half empty.
bool fitsShelfHeight(int32_t shelfHeight, int32_t height)
{
    return height <= shelfHeight && shelfHeight <= height + height / 4 + 2;
}

int32_t roundedUp(int32_t value, int32_t step)
{
    return (value + step - 1) / step * step;
}

} // namespace

PageShelves::PageShelves(int32_t width, int32_t firstRow, int32_t maxRows)
    : width_(width), maxRows_(maxRows), nextPageRow_(firstRow)
{
}

bool PageShelves::place(int32_t width, int32_t height, ShelfPlace& at)
{
    if (width <= 0 || height <= 0 || width > width_)
        return false;
    for (Shelf& shelf : shelves_) {
        if (fitsShelfHeight(shelf.height, height) && shelf.used + width <= width_) {
            at = ShelfPlace{shelf.used, shelf.bottom, shelf.page};
            shelf.used += width + shelfGap;
            return true;
        }
    }
    // A new shelf in the last page, one clear row above what lies below it.
    const bool roomInPage = !pages_.empty() &&
                            pageTop_ + shelfGap + height <= pages_.back().firstRow + pages_.back().rows;
    if (!roomInPage) {
        int32_t rows = height + 2 * shelfGap > standardPageRows ? roundedUp(height + 2 * shelfGap, 64)
                                                                : standardPageRows;
        // The last page may be shorter, down to what the box needs.
        if (nextPageRow_ + rows > maxRows_)
            rows = maxRows_ - nextPageRow_;
        if (rows < height + 2 * shelfGap)
            return false;
        pages_.push_back(PageSpan{nextPageRow_, rows});
        pageTop_ = nextPageRow_;
        nextPageRow_ += rows;
    }
    Shelf shelf;
    shelf.bottom = pageTop_ + shelfGap;
    shelf.height = height;
    shelf.used = width + shelfGap;
    shelf.page = static_cast<int32_t>(pages_.size()) - 1;
    shelves_.push_back(shelf);
    pageTop_ = shelf.bottom + height;
    at = ShelfPlace{0, shelf.bottom, shelf.page};
    return true;
}

} // namespace lettermaker
