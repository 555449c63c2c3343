// Cross product and normalisation of three-component vectors.
#include <cmath>

#include "gfxlib/math/matrix_math.h"

D3DVECTOR* CrossProduct(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b) {
    const double ax = a->x, ay = a->y, az = a->z;
    const double bx = b->x, by = b->y, bz = b->z;
    const D3DVECTOR cross = {float(ay * bz - az * by), float(az * bx - ax * bz), float(ax * by - ay * bx)};
    *out = cross;
    return out;
}

D3DVECTOR* NormalizeVector(D3DVECTOR* out, const D3DVECTOR* v) {
    const double x = v->x, y = v->y, z = v->z;
    const double squared = x * x + y * y + z * z;
    // Close enough to unit length already: keep the vector bit for bit.
    if (std::fabs(squared - 1.0) <= double(0.00001f)) {
        if (out != v) *out = *v;
        return out;
    }
    // The negated test also sends NaN to zero.
    if (!(squared > double(1e-10f))) {
        *out = D3DVECTOR{0.0f, 0.0f, 0.0f};
        return out;
    }
    const double scale = 1.0 / std::sqrt(squared);
    *out = D3DVECTOR{float(x * scale), float(y * scale), float(z * scale)};
    return out;
}
