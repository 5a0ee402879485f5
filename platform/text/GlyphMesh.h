#pragma once
// Solid letters: a glyph outline filled on its front and back faces and joined by side walls.

#include <vector>

#include "platform/engine/Math.h"
#include "platform/text/FontOutline.h"

namespace korvan::text {

// A glyph's solid in em units with a depth of 1: the front face at z = 0 facing -z, the back face
// at z = 1, flat-shaded side walls between. Scaling x and y by one factor and z by another keeps
// its normals valid.
struct GlyphMesh {
    std::vector<Vector3> Vertices;
    std::vector<Vector3> Normals;
    std::vector<int> Triangles;
    // The front face alone: the first vertices and triangle indices (what a flat text draws).
    size_t FrontVertices = 0;
    size_t FrontIndices = 0;
};

// Triangles (index triples, counter-clockwise) filling the outer contours minus their holes, over
// the points of all contours numbered one contour after another. Contours run as GlyphOutline
// says. A contour that cannot be cut into triangles (it crosses itself) is left out.
std::vector<int> TriangulateContours(const std::vector<std::vector<Vector2>>& contours);

// The solid of `outline`; empty for a glyph without contours (a space).
GlyphMesh ExtrudeGlyph(const GlyphOutline& outline);

}  // namespace korvan::text
