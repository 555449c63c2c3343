// Left-handed look-at view and field-of-view projection matrices.
#include <cmath>

#include "gfxlib/math/matrix_math.h"

namespace {

double Dot(const D3DVECTOR& a, const D3DVECTOR& b) {
    return double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
}

}  // namespace

// zAxis is the unit view direction, xAxis is up x zAxis normalised, and yAxis is zAxis x xAxis.
// The last needs no normalising, since its inputs are perpendicular unit vectors. If eye equals
// at, or up is parallel to the view, NormalizeVector gives zero axes.
D3DMATRIX* BuildViewMatrixLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up) {
    D3DVECTOR zAxis = {at->x - eye->x, at->y - eye->y, at->z - eye->z};
    NormalizeVector(&zAxis, &zAxis);
    D3DVECTOR xAxis;
    CrossProduct(&xAxis, up, &zAxis);
    NormalizeVector(&xAxis, &xAxis);
    D3DVECTOR yAxis;
    CrossProduct(&yAxis, &zAxis, &xAxis);

    // The axes go into columns, so v x M projects a point onto each axis.
    out->_11 = xAxis.x;
    out->_12 = yAxis.x;
    out->_13 = zAxis.x;
    out->_14 = 0.0f;
    out->_21 = xAxis.y;
    out->_22 = yAxis.y;
    out->_23 = zAxis.y;
    out->_24 = 0.0f;
    out->_31 = xAxis.z;
    out->_32 = yAxis.z;
    out->_33 = zAxis.z;
    out->_34 = 0.0f;
    // The fourth row, minus each axis dotted with eye, moves the eye to the origin.
    out->_41 = float(-Dot(xAxis, *eye));
    out->_42 = float(-Dot(yAxis, *eye));
    out->_43 = float(-Dot(zAxis, *eye));
    out->_44 = 1.0f;
    return out;
}

// h = cot(fovY/2), and _34 = 1 copies view z into w. With zNear 1 and zFar 101, q = 1.01, so depth
// (q*z - q*zNear)/z is 0 at z = 1 and 1 at z = 101.
D3DMATRIX* BuildProjectionFovLH(D3DMATRIX* out, float fovY, float aspect, float zNear, float zFar) {
    const float halfAngle = fovY / 2.0f;
    const float h = std::cos(halfAngle) / std::sin(halfAngle);
    const float q = zFar / (zFar - zNear);

    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) out->m[i][j] = 0.0f;
    out->_11 = h / aspect;
    out->_22 = h;
    out->_33 = q;
    out->_34 = 1.0f;
    out->_43 = -q * zNear;
    return out;
}
