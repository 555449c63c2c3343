// Identity, product, transpose, quaternion rotation and the 4-vector transform.
#include "gfxlib/math/matrix_math.h"

D3DMATRIX* SetIdentity(D3DMATRIX* out) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out->m[i][j] = i == j ? 1.0f : 0.0f;
    return out;
}

// Row i of a is dotted with column j of b in double and rounded once per entry.
D3DMATRIX* MultiplyMatrices(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b) {
    // Computed aside, so out may be a, b or both.
    D3DMATRIX product;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k) sum += double(a->m[i][k]) * double(b->m[k][j]);
            product.m[i][j] = float(sum);
        }
    }
    *out = product;
    return out;
}

// The result is built in a temporary, so out may be m.
D3DMATRIX* TransposeMatrix(D3DMATRIX* out, const D3DMATRIX* m) {
    D3DMATRIX transposed;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) transposed.m[i][j] = m->m[j][i];
    *out = transposed;
    return out;
}

// Builds the rotation for row vectors, without normalising q, so a non-unit quaternion gives a
// scaled matrix. Take q = (0, 0, 0.7071, 0.7071): zz and wz are about 1, giving _11 = 0, _12 = 1
// and _21 = -1. The row (1, 0, 0) then maps to (0, 1, 0), a 90-degree turn about z.
D3DMATRIX* RotationFromQuaternion(D3DMATRIX* out, const Quaternion* q) {
    const double x = q->x, y = q->y, z = q->z, w = q->w;
    // The doubled components are single-precision values of their own.
    const double x2 = float(2.0f * q->x), y2 = float(2.0f * q->y), z2 = float(2.0f * q->z);
    const double xx = x2 * x, yy = y2 * y, zz = z2 * z;
    const double xy = x2 * y, xz = x2 * z, yz = y2 * z;
    const double wx = x2 * w, wy = y2 * w, wz = z2 * w;

    out->_11 = float(1.0 - yy - zz);
    out->_12 = float(xy + wz);
    out->_13 = float(xz - wy);
    out->_14 = 0.0f;
    out->_21 = float(xy - wz);
    out->_22 = float(1.0 - xx - zz);
    out->_23 = float(yz + wx);
    out->_24 = 0.0f;
    out->_31 = float(xz + wy);
    out->_32 = float(yz - wx);
    out->_33 = float(1.0 - xx - yy);
    out->_34 = 0.0f;
    out->_41 = 0.0f;
    out->_42 = 0.0f;
    out->_43 = 0.0f;
    out->_44 = 1.0f;
    return out;
}

// result[j] is the sum over k of v[k] x m[k][j], in double. It is buffered before being stored, so
// out may be v.
Vector4* TransformVector4(Vector4* out, const Vector4* v, const D3DMATRIX* m) {
    const double in[4] = {v->x, v->y, v->z, v->w};
    float result[4];
    for (int j = 0; j < 4; ++j) {
        double sum = 0.0;
        for (int k = 0; k < 4; ++k) sum += in[k] * double(m->m[k][j]);
        result[j] = float(sum);
    }
    *out = Vector4{result[0], result[1], result[2], result[3]};
    return out;
}
