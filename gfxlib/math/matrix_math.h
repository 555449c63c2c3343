// Matrix and vector functions on plain records. Row vectors multiplied on the
// left (v' = v x M); every function writes its first argument and returns it.
// Sums and products are carried in double and rounded to float when stored.
#pragma once

#include "platform/d3d8/d3d8_types.h"

struct Vector4 {
    float x;
    float y;
    float z;
    float w;
};

// x, y, z the vector part, w the scalar part; used as given, never normalised.
struct Quaternion {
    float x;
    float y;
    float z;
    float w;
};

D3DMATRIX* SetIdentity(D3DMATRIX* out);
// out = a x b; out may be a, b or both.
D3DMATRIX* MultiplyMatrices(D3DMATRIX* out, const D3DMATRIX* a, const D3DMATRIX* b);
// out may be m.
D3DMATRIX* TransposeMatrix(D3DMATRIX* out, const D3DMATRIX* m);
D3DMATRIX* RotationFromQuaternion(D3DMATRIX* out, const Quaternion* q);
// out = v x m; out may be v.
Vector4* TransformVector4(Vector4* out, const Vector4* v, const D3DMATRIX* m);
// out may be a.
D3DVECTOR* CrossProduct(D3DVECTOR* out, const D3DVECTOR* a, const D3DVECTOR* b);
// Unit length within 1e-5 is left as is; a length at or below 1e-5 (or NaN) gives zero.
D3DVECTOR* NormalizeVector(D3DVECTOR* out, const D3DVECTOR* v);
D3DMATRIX* BuildViewMatrixLH(D3DMATRIX* out, const D3DVECTOR* eye, const D3DVECTOR* at, const D3DVECTOR* up);
// Arguments are not checked: fovY 0, aspect 0 or zNear == zFar give infinities or NaNs.
D3DMATRIX* BuildProjectionFovLH(D3DMATRIX* out, float fovY, float aspect, float zNear, float zFar);
// Scaling about a centre with its own rotation, then rotation about a centre,
// then translation. Any argument may be null.
D3DMATRIX* BuildTransform(D3DMATRIX* out, const D3DVECTOR* scalingCenter, const Quaternion* scalingRotation,
                          const D3DVECTOR* scaling, const D3DVECTOR* rotationCenter, const Quaternion* rotation,
                          const D3DVECTOR* translation);
