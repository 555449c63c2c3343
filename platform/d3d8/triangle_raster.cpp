/*
 * Scan-converts one triangle. Vertices are snapped to 1/256-pixel fixed point and reordered to
 * clockwise winding. Then a plane equation is built for each attribute and for rhw: the value at
 * vertex 0 plus gradients in x and y. For each pixel row inside the clip rectangle, the three edge
 * half-planes narrow the span to [left, right). The span's start values and x steps are then
 * passed to ShadeSpan. When the vertices' rhw differ, attributes are interpolated as attr * rhw so
 * the shading stage can divide per pixel.
 */
#include "platform/d3d8/triangle_raster.h"

#include <cmath>
#include <cstdint>

namespace d3dsw {

namespace {

// Vertices snap to 1/256 pixel; edge functions are then exact in 64 bits.
constexpr int SUBPIXEL_BITS = 8;
constexpr int64_t SUBPIXEL = int64_t(1) << SUBPIXEL_BITS;

// Rounds to the nearest step: x = 10.3 becomes 2636.8 and then 2637.
int64_t Snap(float v) { return int64_t(std::lround(double(v) * double(SUBPIXEL))); }

// Integer division that rounds toward minus infinity: FloorDiv(-5, 4) = -2, while CeilDiv(-5, 4) =
// -1.
int64_t FloorDiv(int64_t n, int64_t d) {  // d > 0
    return n >= 0 ? n / d : -((-n + d - 1) / d);
}
int64_t CeilDiv(int64_t n, int64_t d) {  // d > 0
    return n >= 0 ? (n + d - 1) / d : -((-n) / d);
}

struct Edge {
    int64_t x0, y0, dx, dy;
    bool topLeft;
};

Edge MakeEdge(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
    Edge e{x0, y0, x1 - x0, y1 - y0, false};
    // Clockwise on screen (y down): top edges run right, left edges run up.
    e.topLeft = (e.dy == 0 && e.dx > 0) || e.dy < 0;
    return e;
}

}  // namespace

void RasterizeTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c, const ScreenRect& clip,
                       const PixelSetup& setup) {
    const ScreenVertex* v[3] = {&a, &b, &c};
    int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i) {
        X[i] = Snap(v[i]->x);
        Y[i] = Snap(v[i]->y);
    }
    int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (X[2] - X[0]) * (Y[1] - Y[0]);
    // A triangle that collapses to zero area after snapping draws nothing.
    if (area == 0) return;
    if (area < 0) {  // make the order clockwise
        // The vertex pointers are swapped too, so the attributes stay with their positions.
        std::swap(v[1], v[2]);
        std::swap(X[1], X[2]);
        std::swap(Y[1], Y[2]);
        area = -area;
    }
    const Edge edges[3] = {MakeEdge(X[0], Y[0], X[1], Y[1]), MakeEdge(X[1], Y[1], X[2], Y[2]),
                           MakeEdge(X[2], Y[2], X[0], Y[0])};

    // Plane equations of the attributes over the snapped positions.
    const double fx0 = double(X[0]) / SUBPIXEL, fy0 = double(Y[0]) / SUBPIXEL;
    const double ex1 = double(X[1] - X[0]) / SUBPIXEL, ey1 = double(Y[1] - Y[0]) / SUBPIXEL;
    const double ex2 = double(X[2] - X[0]) / SUBPIXEL, ey2 = double(Y[2] - Y[0]) / SUBPIXEL;
    const double invArea = 1.0 / (ex1 * ey2 - ex2 * ey1);
    // When all rhw values are equal, for example pre-transformed quads at rhw 1, plain affine
    // interpolation is exact and cheaper.
    const bool perspective = v[0]->rhw != v[1]->rhw || v[0]->rhw != v[2]->rhw;
    float value0[ATTR_COUNT + 1], ddx[ATTR_COUNT + 1], ddy[ATTR_COUNT + 1];
    for (int i = 0; i <= ATTR_COUNT; ++i) {
        double q[3];
        for (int k = 0; k < 3; ++k) {
            if (i == ATTR_COUNT)
                q[k] = v[k]->rhw;
            else
                q[k] = perspective ? double(v[k]->attr[i]) * v[k]->rhw : v[k]->attr[i];
        }
        value0[i] = float(q[0]);
        // Cramer's rule over the two edge vectors from vertex 0 gives the change of q per pixel in
        // x; the next line gives it in y.
        ddx[i] = float(((q[1] - q[0]) * ey2 - (q[2] - q[0]) * ey1) * invArea);
        ddy[i] = float(((q[2] - q[0]) * ex1 - (q[1] - q[0]) * ex2) * invArea);
    }

    int64_t minY = Y[0], maxY = Y[0];
    for (int i = 1; i < 3; ++i) {
        if (Y[i] < minY) minY = Y[i];
        if (Y[i] > maxY) maxY = Y[i];
    }
    // Rows whose centre lies within the snapped y range are drawn: minY 2.5 pixels (640 steps)
    // gives first row 3, and maxY 7.0 gives last row 7.
    int64_t rowFirst = CeilDiv(minY, SUBPIXEL), rowLast = FloorDiv(maxY, SUBPIXEL);
    if (rowFirst < clip.top) rowFirst = clip.top;
    // clip.bottom is exclusive, so the last row allowed is bottom - 1.
    if (rowLast > clip.bottom - 1) rowLast = clip.bottom - 1;

    SpanAttributes span;
    span.perspective = perspective;
    for (int i = 0; i < ATTR_COUNT; ++i) span.step[i] = ddx[i];
    span.rhwStep = ddx[ATTR_COUNT];

    for (int64_t row = rowFirst; row <= rowLast; ++row) {
        const int64_t py = row * SUBPIXEL;
        int64_t left = clip.left, right = clip.right;  // pixels [left, right)
        bool empty = false;
        for (const Edge& e : edges) {
            // E(px) = dx * (py - y0) - dy * (px - x0), inside when > 0 (>= 0 on top-left edges).
            const int64_t c = e.dx * (py - e.y0) + e.dy * e.x0;
            // With px = pixel * SUBPIXEL, the edge function along the row is c + a * pixel, so a
            // is its change per pixel.
            const int64_t a = -e.dy * SUBPIXEL;  // per whole pixel
            if (a > 0) {
                // Rising edge: a pixel is inside when c + a * x > 0. With c = -300 and a = 256,
                // the first pixel inside is FloorDiv(300, 256) + 1 = 2, and x = 1 gives -44.
                // Top-left edges also accept 0, which gives ceil(-c / a).
                const int64_t first = e.topLeft ? CeilDiv(-c, a) : FloorDiv(-c, a) + 1;
                if (first > left) left = first;
            } else if (a < 0) {
                // Falling edge: pixels are inside while x < c / -a. The exclusive end is ceil(c /
                // -a), or floor + 1 when 0 counts as inside.
                const int64_t end = e.topLeft ? FloorDiv(c, -a) + 1 : CeilDiv(c, -a);
                if (end < right) right = end;
            } else if (c < 0 || (c == 0 && !e.topLeft)) {
                empty = true;
            }
        }
        if (empty || left >= right) continue;
        // The offset from vertex 0 to the span's first pixel centre. Evaluating the plane afresh
        // on each row keeps errors from piling up from row to row.
        const double dx = double(left) - fx0, dy = double(row) - fy0;
        for (int i = 0; i < ATTR_COUNT; ++i) span.start[i] = float(value0[i] + ddx[i] * dx + ddy[i] * dy);
        span.rhwStart = float(value0[ATTR_COUNT] + ddx[ATTR_COUNT] * dx + ddy[ATTR_COUNT] * dy);
        ShadeSpan(setup, int(row), int(left), int(right), span);
    }
}

}  // namespace d3dsw
