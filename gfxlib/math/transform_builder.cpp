// The composed scaling / rotation / translation transform.
#include "gfxlib/math/matrix_math.h"

namespace {

// Adding to the fourth row equals multiplying on the right by a translation. This holds only while
// the fourth column is (0, 0, 0, 1), as it is for every matrix built here.
void AddToTranslationRow(D3DMATRIX* m, const D3DVECTOR& v, float sign) {
    m->_41 += sign * v.x;
    m->_42 += sign * v.y;
    m->_43 += sign * v.z;
}

// out = T(-centre) x R^T x S x R, then T(+centre) on the right.
void BuildRotatedScaling(D3DMATRIX* out, const D3DVECTOR* centre, const Quaternion& rotation,
                         const D3DVECTOR& scaling) {
    D3DMATRIX rotationMatrix;
    RotationFromQuaternion(&rotationMatrix, &rotation);
    D3DMATRIX scale;
    SetIdentity(&scale);
    scale._11 = scaling.x;
    scale._22 = scaling.y;
    scale._33 = scaling.z;

    SetIdentity(out);
    if (centre) AddToTranslationRow(out, *centre, -1.0f);
    D3DMATRIX transposed;
    TransposeMatrix(&transposed, &rotationMatrix);
    // R^T first turns points into the scaling frame. S then scales along those axes, and R turns
    // them back.
    MultiplyMatrices(out, out, &transposed);
    MultiplyMatrices(out, out, &scale);
    MultiplyMatrices(out, out, &rotationMatrix);
    if (centre) AddToTranslationRow(out, *centre, 1.0f);
}

}  // namespace

D3DMATRIX* BuildTransform(D3DMATRIX* out, const D3DVECTOR* scalingCenter, const Quaternion* scalingRotation,
                          const D3DVECTOR* scaling, const D3DVECTOR* rotationCenter, const Quaternion* rotation,
                          const D3DVECTOR* translation) {
    SetIdentity(out);
    // scalingCenter takes effect only together with scalingRotation. scalingRotation without
    // scaling is ignored.
    if (scaling && scalingRotation) {
        BuildRotatedScaling(out, scalingCenter, *scalingRotation, *scaling);
    } else if (scaling) {
        out->_11 = scaling->x;
        out->_22 = scaling->y;
        out->_33 = scaling->z;
    }

    // Shifting the fourth row by minus rotationCenter before the product, and by plus it after,
    // makes the rotation turn about that centre. The first three rows are untouched by the shifts.
    if (rotation) {
        D3DMATRIX rotationMatrix;
        RotationFromQuaternion(&rotationMatrix, rotation);
        if (rotationCenter) AddToTranslationRow(out, *rotationCenter, -1.0f);
        MultiplyMatrices(out, out, &rotationMatrix);
        if (rotationCenter) AddToTranslationRow(out, *rotationCenter, 1.0f);
    }

    // Translation is applied last, after any scaling and rotation.
    if (translation) AddToTranslationRow(out, *translation, 1.0f);
    return out;
}
