/*
 * Looks up the horn lent for a base letter and rebuilds its contours from that horn's run in one
 * shared edge table.
 */
#include "facegen/letters/lent_horn.h"

#include <cstddef>

namespace facegen {

const LentHorn* findLentHorn(char32_t base)
{
    for (const LentHorn& h : lentHorns)
        if (h.base == uint32_t(base)) return &h;
    return nullptr;
}

std::vector<Contour> lentHornContours(const LentHorn& horn)
{
    std::vector<Contour> contours;
    for (int i = horn.firstEdge; i < horn.firstEdge + horn.edgeCount; ++i) {
        // The contour number indexes this horn's own list, which grows to fit; a skipped number
        // leaves an empty contour.
        const LentHornEdge& e = lentHornEdges[i];
        while (int(contours.size()) <= e.contour) contours.emplace_back();
        EdgeSegment edge;
        edge.kind = e.kind;
        for (int k = 0; k < 4; ++k) edge.points[k] = e.points[k];
        contours[std::size_t(e.contour)].edges.push_back(edge);
    }
    return contours;
}

} // namespace facegen
