/*
 * Fills glyph contours with triangles and extrudes them into a solid one unit deep.
 * TriangulateContours gives each clockwise hole to an outer contour, Bridge splices the holes into
 * that contour to form a single ring, and ClipEars cuts the ring into triangles. ExtrudeGlyph uses
 * the result for front and back and adds the side walls. Triangle indices count through the points
 * of all contours laid end to end, so both public functions must join the contours in the same
 * order.
 */
#include "platform/text/GlyphMesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace korvan::text {

namespace {

// Twice the signed area of triangle o, a, b: positive when b lies left of the line from o to a,
// zero when the three are in line.
float Cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Its sign separates outer contours (positive) from holes (negative), and its size ranks nested
// outer contours.
float SignedArea(const std::vector<Vector2>& contour) {
    float area = 0;
    for (size_t i = 0, n = contour.size(); i < n; ++i) {
        const Vector2& a = contour[i];
        const Vector2& b = contour[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Counts the edges crossed by a ray from p towards +x; an odd count means inside. For the centre
// of a unit square only the right edge is crossed.
bool Inside(const std::vector<Vector2>& contour, const Vector2& p) {
    bool inside = false;
    for (size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++) {
        const Vector2& a = contour[i];
        const Vector2& b = contour[j];
        // Comparing with > at both ends counts a corner on the ray once, and leaves out level
        // edges, for which the division would be by zero.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

// Inclusive of the edges, for counter-clockwise a, b, c.
bool InTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& p) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

// Joins `hole` (clockwise) into `polygon` (counter-clockwise) by a pair of coincident edges from
// the hole's rightmost point to a polygon point it can see. False when no such point is found.
bool Bridge(std::vector<int>& polygon, const std::vector<int>& hole, const std::vector<Vector2>& points) {
    // Nothing of the hole lies to the right of its rightmost point, so a ray from there cannot run
    // through the hole itself.
    size_t mi = 0;
    for (size_t i = 1; i < hole.size(); ++i)
        if (points[hole[i]].x > points[hole[mi]].x) mi = i;
    const Vector2 m = points[hole[mi]];

    // The nearest crossing of the ray from m towards +x with an edge of the polygon.
    float nearest = std::numeric_limits<float>::max();
    int edge = -1;
    const size_t n = polygon.size();
    for (size_t i = 0; i < n; ++i) {
        const Vector2& a = points[polygon[i]];
        const Vector2& b = points[polygon[(i + 1) % n]];
        if ((a.y > m.y) == (b.y > m.y)) continue;
        const float x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
        if (x >= m.x && x < nearest) {
            nearest = x;
            edge = static_cast<int>(i);
        }
    }
    if (edge < 0) return false;
    const Vector2 hit(nearest, m.y);
    const size_t ea = static_cast<size_t>(edge), eb = (ea + 1) % n;
    // The end of the crossed edge that lies further right is the first candidate for the bridge.
    size_t pi = points[polygon[ea]].x > points[polygon[eb]].x ? ea : eb;
    Vector2 p = points[polygon[pi]];
    // A polygon point inside the triangle (m, hit, p) would block the view of p: take the one
    // nearest in angle to the ray instead.
    float bestAngle = std::numeric_limits<float>::max();
    float bestDistance = std::numeric_limits<float>::max();
    const bool upward = p.y > m.y;
    for (size_t i = 0; i < n; ++i) {
        if (i == pi) continue;
        const Vector2& v = points[polygon[i]];
        if (v.x < m.x) continue;
        // InTriangle needs counter-clockwise corners, and which order that is depends on whether p
        // lies above or below the ray.
        const bool inside = upward ? InTriangle(m, hit, p, v) : InTriangle(m, p, hit, v);
        if (!inside || v == p) continue;
        const float angle = std::atan2(std::abs(v.y - m.y), v.x - m.x);
        const float distance = (v.x - m.x) * (v.x - m.x) + (v.y - m.y) * (v.y - m.y);
        if (angle < bestAngle || (angle == bestAngle && distance < bestDistance)) {
            bestAngle = angle;
            bestDistance = distance;
            pi = i;
        }
    }
    std::vector<int> joined;
    joined.reserve(n + hole.size() + 2);
    // Walks the polygon to the bridge point, goes once round the hole back to its starting point,
    // then returns to the bridge point and continues. With polygon 0 1 2 3 bridged at 1 and hole 4
    // 5 6 entered at 5, the ring becomes 0 1 5 6 4 5 1 2 3, which accounts for the two extra
    // places reserved.
    joined.insert(joined.end(), polygon.begin(), polygon.begin() + static_cast<long>(pi) + 1);
    for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(mi + k) % hole.size()]);
    joined.push_back(polygon[pi]);
    joined.insert(joined.end(), polygon.begin() + static_cast<long>(pi) + 1, polygon.end());
    polygon = std::move(joined);
    return true;
}

// Cuts off one corner per pass until three are left, so a simple ring of n points gives n - 2
// triangles, fewer where points are in line. The polygon is taken by value because it is used up.
void ClipEars(std::vector<int> polygon, const std::vector<Vector2>& points, std::vector<int>& triangles) {
    while (polygon.size() > 3) {
        const size_t n = polygon.size();
        bool clipped = false;
        for (size_t i = 0; i < n && !clipped; ++i) {
            const int ia = polygon[(i + n - 1) % n], ib = polygon[i], ic = polygon[(i + 1) % n];
            const Vector2 &a = points[ia], &b = points[ib], &c = points[ic];
            const float turn = Cross(a, b, c);
            // A negative turn is an inward corner and cannot be an ear. A zero turn is a point in
            // line with its neighbours: it is removed below without a triangle.
            if (turn < 0) continue;
            bool ear = true;
            if (turn > 0) {
                for (size_t k = 0; k < n && ear; ++k) {
                    const Vector2& p = points[polygon[k]];
                    // Bridges put the same position into the ring twice. InTriangle includes the
                    // edges, so without this test such a twin would block the ear it belongs to.
                    if (p == a || p == b || p == c) continue;
                    if (InTriangle(a, b, c, p)) ear = false;
                }
            }
            if (!ear) continue;
            if (turn > 0) triangles.insert(triangles.end(), {ia, ib, ic});
            polygon.erase(polygon.begin() + static_cast<long>(i));
            clipped = true;
        }
        if (!clipped) return;  // crosses itself: the rest is left open
    }
    // The last three points get the same turn test, so a flat remainder adds nothing.
    if (polygon.size() == 3 && Cross(points[polygon[0]], points[polygon[1]], points[polygon[2]]) > 0)
        triangles.insert(triangles.end(), {polygon[0], polygon[1], polygon[2]});
}

}  // namespace

std::vector<int> TriangulateContours(const std::vector<std::vector<Vector2>>& contours) {
    std::vector<Vector2> points;
    std::vector<std::vector<int>> indices(contours.size());
    std::vector<float> areas(contours.size());
    for (size_t c = 0; c < contours.size(); ++c) {
        areas[c] = SignedArea(contours[c]);
        for (const auto& p : contours[c]) {
            indices[c].push_back(static_cast<int>(points.size()));
            points.push_back(p);
        }
    }
    // Each hole belongs to the smallest outer contour around it.
    std::vector<std::vector<size_t>> holesOf(contours.size());
    for (size_t h = 0; h < contours.size(); ++h) {
        if (areas[h] >= 0 || contours[h].empty()) continue;
        size_t owner = contours.size();
        // Among the outer contours around the hole's first point the smallest area wins: if rings
        // of area 10 and 2 both enclose it, it goes to the one of 2. Testing one point relies on
        // contours not crossing each other.
        for (size_t o = 0; o < contours.size(); ++o)
            if (areas[o] > 0 && Inside(contours[o], contours[h].front()) &&
                (owner == contours.size() || areas[o] < areas[owner]))
                owner = o;
        if (owner < contours.size()) holesOf[owner].push_back(h);
    }
    std::vector<int> triangles;
    for (size_t o = 0; o < contours.size(); ++o) {
        if (areas[o] <= 0 || contours[o].size() < 3) continue;
        auto& holes = holesOf[o];
        auto rightmost = [&](size_t h) {
            float x = -std::numeric_limits<float>::max();
            for (const auto& p : contours[h]) x = std::max(x, p.x);
            return x;
        };
        // Bridges look to the right, so the hole reaching furthest right is joined first. By the
        // time the others are handled, holes that could stand in their way are already part of the
        // polygon.
        std::sort(holes.begin(), holes.end(), [&](size_t a, size_t b) { return rightmost(a) > rightmost(b); });
        std::vector<int> polygon = indices[o];
        for (size_t h : holes) Bridge(polygon, indices[h], points);
        ClipEars(std::move(polygon), points, triangles);
    }
    return triangles;
}

GlyphMesh ExtrudeGlyph(const GlyphOutline& outline) {
    GlyphMesh mesh;
    const std::vector<int> cap = TriangulateContours(outline.Contours);
    if (cap.empty()) return mesh;
    std::vector<Vector2> points;
    for (const auto& contour : outline.Contours) points.insert(points.end(), contour.begin(), contour.end());
    const int count = static_cast<int>(points.size());
    // Each point appears once in front and once in back, and each edge adds four wall corners: a
    // square takes 4 + 4 + 16 = 24.
    mesh.Vertices.reserve(static_cast<size_t>(count) * 6);
    // Front (z = 0, seen from -z): the outline's counter-clockwise triangles read clockwise from
    // the viewer, as the renderer's front faces are wound.
    for (const auto& p : points) {
        mesh.Vertices.emplace_back(p.x, p.y, 0.0f);
        mesh.Normals.emplace_back(0.0f, 0.0f, -1.0f);
    }
    for (const auto& p : points) {
        mesh.Vertices.emplace_back(p.x, p.y, 1.0f);
        mesh.Normals.emplace_back(0.0f, 0.0f, 1.0f);
    }
    // Swapping the last two indices reverses the winding. The back faces the other way and keeps
    // the order, with its indices moved on by `count`.
    for (size_t t = 0; t + 2 < cap.size(); t += 3) mesh.Triangles.insert(mesh.Triangles.end(), {cap[t], cap[t + 2], cap[t + 1]});
    // The front comes first in both arrays, so these two counts mark it off from the back and
    // walls.
    mesh.FrontVertices = static_cast<size_t>(count);
    mesh.FrontIndices = mesh.Triangles.size();
    for (size_t t = 0; t + 2 < cap.size(); t += 3)
        mesh.Triangles.insert(mesh.Triangles.end(), {count + cap[t], count + cap[t + 1], count + cap[t + 2]});
    // Side walls: one quad per outline edge, with its own outward normal.
    for (const auto& contour : outline.Contours) {
        for (size_t i = 0, n = contour.size(); i < n; ++i) {
            const Vector2& a = contour[i];
            const Vector2& b = contour[(i + 1) % n];
            const Vector2 d = b - a;
            const float length = std::sqrt(d.x * d.x + d.y * d.y);
            // An edge of no length has no direction, and the normal would divide by zero.
            if (length == 0) continue;
            // The edge direction turned to its right. Outer contours run counter-clockwise and
            // holes clockwise, so this points away from the filled area in both: the bottom edge
            // (0,0) to (1,0) gets (0,-1).
            const Vector3 normal(d.y / length, -d.x / length, 0.0f);
            const int base = static_cast<int>(mesh.Vertices.size());
            // Walls get their own corners instead of sharing those of the caps, since a vertex
            // carries one normal and the caps' normals point along z.
            mesh.Vertices.insert(mesh.Vertices.end(), {Vector3(a.x, a.y, 0), Vector3(b.x, b.y, 0), Vector3(b.x, b.y, 1),
                                                       Vector3(a.x, a.y, 1)});
            mesh.Normals.insert(mesh.Normals.end(), {normal, normal, normal, normal});
            mesh.Triangles.insert(mesh.Triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    }
    return mesh;
}

}  // namespace korvan::text
