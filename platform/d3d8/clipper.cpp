/*
 * Clips polygons of ClipVertex against planes in homogeneous coordinates, one Sutherland–Hodgman
 * pass per plane. Distance gives a vertex's signed plane value, and Lerp builds an edge crossing
 * by interpolating position, rhw and every attribute. InsideAll lets a caller skip clipping when
 * all vertices lie inside every plane. ClipPolygon rewrites the caller's array in place through a
 * local buffer, so the array must hold CLIP_POLYGON_LIMIT vertices.
 */
#include "platform/d3d8/clipper.h"

namespace d3dsw {

namespace {

float Distance(const ClipVertex& v, const ClipPlane& p) {
    return p.a * v.position[0] + p.b * v.position[1] + p.c * v.position[2] + p.d * v.position[3];
}

ClipVertex Lerp(const ClipVertex& from, const ClipVertex& to, float t) {
    ClipVertex out;
    for (int i = 0; i < 4; ++i) out.position[i] = from.position[i] + (to.position[i] - from.position[i]) * t;
    out.rhw = from.rhw + (to.rhw - from.rhw) * t;
    for (int i = 0; i < ATTR_COUNT; ++i) out.attr[i] = from.attr[i] + (to.attr[i] - from.attr[i]) * t;
    return out;
}

}  // namespace

bool InsideAll(const ClipVertex* vertices, int count, const ClipPlane* planes, int planeCount) {
    for (int p = 0; p < planeCount; ++p)
        for (int i = 0; i < count; ++i)
            if (!(Distance(vertices[i], planes[p]) >= 0.0f)) return false;  // NaN counts as outside
    return true;
}

int ClipPolygon(ClipVertex* polygon, int count, const ClipPlane* planes, int planeCount) {
    ClipVertex buffer[CLIP_POLYGON_LIMIT];
    for (int p = 0; p < planeCount && count > 0; ++p) {
        int outCount = 0;
        for (int i = 0; i < count; ++i) {
            const ClipVertex& current = polygon[i];
            const ClipVertex& next = polygon[(i + 1) % count];
            const float dc = Distance(current, planes[p]);
            const float dn = Distance(next, planes[p]);
            const bool currentIn = dc >= 0.0f, nextIn = dn >= 0.0f;
            // Output stops at CLIP_POLYGON_LIMIT vertices, and any further ones in this pass are
            // dropped.
            if (currentIn && outCount < CLIP_POLYGON_LIMIT) buffer[outCount++] = current;
            // Always interpolate from the inside vertex, so a shared edge splits identically.
            if (currentIn != nextIn && outCount < CLIP_POLYGON_LIMIT) {
                // t is the fraction of the way from the inside vertex to the crossing. With dc = 2
                // and dn = -1, t = 2/3, where the plane value interpolates to zero.
                buffer[outCount++] = currentIn ? Lerp(current, next, dc / (dc - dn)) : Lerp(next, current, dn / (dn - dc));
            }
        }
        for (int i = 0; i < outCount; ++i) polygon[i] = buffer[i];
        count = outCount;
    }
    return count;
}

}  // namespace d3dsw
