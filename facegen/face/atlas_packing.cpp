/*
 * Places boxes in one pass over a sorted list, starting a new row when the current one is full.
 * Sorting pointers keeps the caller's vector in its own order, so indices into it stay valid.
 */
#include "facegen/face/atlas_packing.h"

#include <algorithm>

namespace facegen {

int packAtlasBoxes(std::vector<PackedBox>& boxes, int atlasWidth)
{
    for (const PackedBox& box : boxes)
        if (box.width > atlasWidth) return -1;
    std::vector<PackedBox*> order;
    order.reserve(boxes.size());
    for (PackedBox& box : boxes) order.push_back(&box);
    std::sort(order.begin(), order.end(), [](const PackedBox* p, const PackedBox* q) {
        if (p->height != q->height) return p->height > q->height;
        if (p->width != q->width) return p->width > q->width;
        return p->codepoint < q->codepoint;
    });
    int x = 0;
    int rowBottom = 0;
    int rowHeight = 0;
    for (PackedBox* box : order) {
        // At width 10, a 5-wide box moves x to 6: a 4-wide one still fits, a 5-wide one wraps.
        if (x + box->width > atlasWidth) {
            rowBottom += rowHeight + atlasBoxGap;
            x = 0;
            rowHeight = 0;
        }
        box->left = x;
        box->bottom = rowBottom;
        x += box->width + atlasBoxGap;
        rowHeight = std::max(rowHeight, box->height);
    }
    // No gap follows the last row; an empty list gives 0.
    return rowBottom + rowHeight;
}

} // namespace facegen
