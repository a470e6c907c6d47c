#pragma once
// The sides of a set of grid polygons cut where they cross or touch one
// another, so that no two pieces cross: each piece lies wholly on one side
// of every other contour, and the winding number is constant along each of
// its two sides. Sides drawn over the same stretch more than once become
// one piece that counts how often, and which way, it is drawn.

#include "facegen/outline/grid_polygon.h"

#include <cstddef>
#include <vector>

namespace facegen {

/// One stretch of outline between two vertices of the cut polygons.
struct PolygonPiece {
    std::size_t from = 0;  ///< index of the vertex it starts at
    std::size_t to = 0;    ///< index of the vertex it ends at
    int drawn = 0;         ///< times drawn from `from` to `to`, less times drawn the other way
};

/// Marks a side that was cut or drawn over by another.
constexpr std::size_t notWhole = std::size_t(-1);

/// The cut polygons: their distinct vertices and the pieces joining them.
struct PolygonPieces {
    std::vector<GridPoint> vertices;    ///< each vertex once
    std::vector<PolygonPiece> pieces;   ///< each stretch once, `from` < `to`
    std::vector<std::size_t> wholeSides;  ///< per polygon side in order, the piece it became when left whole and drawn once, else notWhole
};

/// Pairs of sides the cut may compare, at most: sides are compared when
/// their spans across x overlap, so many long sides stacked over one another
/// (each meeting all the others) would cost the square of their number.
constexpr std::size_t maxComparedSides = std::size_t(1) << 20;

/// Cuts the polygons' sides at every crossing (rounded to the grid) and at
/// every vertex lying on another side. False when more than `maxPieces`
/// pieces would result (the cost of what follows grows with their square)
/// or more than maxComparedSides pairs of sides must be compared.
bool cutAtCrossings(const std::vector<GridPolygon>& polygons, std::size_t maxPieces, PolygonPieces& out);

} // namespace facegen
