/*
 * Tests the row-vector matrix helpers: products, transpose, quaternion rotation, vector
 * transforms, normalising, and the left-handed view, projection and transform builders. Points are
 * row vectors multiplied on the left, so translations sit in the fourth row and a product applies
 * its left factor first. The helpers return their output pointer, and several tests pass an output
 * that aliases an input to check that in-place results match separate ones. Rows, Identity and
 * Translation build expected matrices, and Apply transforms a point with w of 1.
 */
#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "gfxlib/math/matrix_math.h"

namespace {

// Fills row by row: value i goes to row i / 4, column i % 4, so values 13 to 15 land in the
// translation row.
D3DMATRIX Rows(std::initializer_list<float> values) {
    D3DMATRIX m;
    int i = 0;
    for (float v : values) m.m[i / 4][i % 4] = v, ++i;
    return m;
}

D3DMATRIX Identity() {
    D3DMATRIX m;
    return *SetIdentity(&m);
}

D3DMATRIX Translation(float x, float y, float z) {
    D3DMATRIX m = Identity();
    // The fourth row holds the translation because points are row vectors multiplied on the left.
    m._41 = x, m._42 = y, m._43 = z;
    return m;
}

void ExpectExactly(const D3DMATRIX& expected, const D3DMATRIX& actual) {
    // Rows and columns are reported counting from 1, matching the _11 to _44 field names.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_EQ(expected.m[i][j], actual.m[i][j]) << "row " << i + 1 << " col " << j + 1;
}

void ExpectNear(const D3DMATRIX& expected, const D3DMATRIX& actual) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) EXPECT_NEAR(expected.m[i][j], actual.m[i][j], 1e-6) << "row " << i + 1 << " col " << j + 1;
}

Vector4 Apply(const D3DMATRIX& m, float x, float y, float z) {
    // A w of 1 makes the fourth row's translation apply; the vector is transformed in place.
    Vector4 v = {x, y, z, 1.0f};
    return *TransformVector4(&v, &v, &m);
}

// A quaternion stores the sine and cosine of half its turn angle; the half angle here is pi / 4,
// so this is a quarter turn about z.
const Quaternion kQuarterTurnZ = {0.0f, 0.0f, std::sin(0.39269908f * 2), std::cos(0.39269908f * 2)};

}  // namespace

TEST(MultiplyMatrices, ProductAppliesLeftFactorFirst) {
    const D3DMATRIX t = Translation(1, 2, 3);
    const D3DMATRIX s = Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    D3DMATRIX out;
    // With t first, the translation row (1, 2, 3) is scaled to (2, 6, 12); with s first, the scale
    // rows are untouched and the translation stays (1, 2, 3).
    ExpectExactly(Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 2, 6, 12, 1}), *MultiplyMatrices(&out, &t, &s));
    ExpectExactly(Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 1, 2, 3, 1}), *MultiplyMatrices(&out, &s, &t));
}

TEST(MultiplyMatrices, OutputMayBeEitherOrBothInputs) {
    const D3DMATRIX m = Rows({1, 2, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1});
    const D3DMATRIX n = Rows({0, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    const D3DMATRIX squared = Rows({1, 4, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 6, 6, 0, 1});
    const D3DMATRIX mn = Rows({2, 1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 3, 0, 1});
    const D3DMATRIX nm = Rows({0, 1, 0, 0, 1, 2, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1});

    D3DMATRIX both = m;
    // All three pointers alias one matrix, so both factors must be read in full before any write;
    // squaring m gives row 1 (1, 4) and row 4 (6, 6).
    ExpectExactly(squared, *MultiplyMatrices(&both, &both, &both));
    D3DMATRIX left = m;
    ExpectExactly(mn, *MultiplyMatrices(&left, &left, &n));
    D3DMATRIX right = m;
    ExpectExactly(nm, *MultiplyMatrices(&right, &n, &right));
}

TEST(MultiplyMatrices, SumsFourProductsBeforeOneRounding) {
    // In float 1e8 + 1 - 1e8 would be 0.
    const D3DMATRIX a = Rows({1e8f, 1, -1e8f, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
    // Column 1 here is (1, 1, 1, 0), so _11 sums row 1 of a, and it comes out exactly 1 only if
    // all four products are added before rounding to float.
    const D3DMATRIX ones = Rows({1, 0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1});
    D3DMATRIX out;
    EXPECT_EQ(1.0f, MultiplyMatrices(&out, &a, &ones)->_11);
}

TEST(TransposeMatrix, InPlaceExchangesOffDiagonalPairs) {
    D3DMATRIX m = Rows({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16});
    ExpectExactly(Rows({1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15, 4, 8, 12, 16}), *TransposeMatrix(&m, &m));
}

TEST(RotationFromQuaternion, UsesTheQuaternionUnnormalised) {
    D3DMATRIX out;
    const Quaternion identity = {0, 0, 0, 1};
    ExpectExactly(Identity(), *RotationFromQuaternion(&out, &identity));
    const Quaternion unnormalised = {0, 0, 1, 1};
    // With x, y, z, w = 0, 0, 1, 1, the formula gives _11 = 1 - 2 * 1 = -1 and _12 = 2zw = 2, so
    // no step divides by the squared length of 2.
    ExpectExactly(Rows({-1, 2, 0, 0, -2, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), *RotationFromQuaternion(&out, &unnormalised));
}

TEST(RotationFromQuaternion, QuarterTurnAboutZMapsXOntoY) {
    D3DMATRIX r;
    RotationFromQuaternion(&r, &kQuarterTurnZ);
    const Vector4 v = Apply(r, 1, 0, 0);
    EXPECT_NEAR(0.0f, v.x, 1e-6);
    EXPECT_NEAR(1.0f, v.y, 1e-6);
}

TEST(TransformVector4, InPlaceReadsAllComponentsFirst) {
    const D3DMATRIX m = Rows({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 1, 0, 0, 0});  // rotates the components
    Vector4 v = {1, 2, 3, 4};
    // Out x takes w through row 4, out y takes x through row 1, and so on; overwriting x before
    // reading it would corrupt the later components.
    TransformVector4(&v, &v, &m);
    EXPECT_EQ(4.0f, v.x);
    EXPECT_EQ(1.0f, v.y);
    EXPECT_EQ(2.0f, v.z);
    EXPECT_EQ(3.0f, v.w);
}

TEST(CrossProduct, InPlace) {
    D3DVECTOR a = {1, 0, 0};
    const D3DVECTOR b = {0, 1, 0};
    CrossProduct(&a, &a, &b);
    EXPECT_EQ(0.0f, a.x);
    EXPECT_EQ(0.0f, a.y);
    EXPECT_EQ(1.0f, a.z);
}

TEST(NormalizeVector, Cases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        D3DVECTOR in;
        D3DVECTOR expected;
    };
    // The first cases bracket the tolerance: squared lengths within about 1e-5 of 1 come back
    // unchanged, 1.00002 (squared 1.00004) is scaled to 1, and tiny, zero or NaN inputs give the
    // zero vector.
    const Case cases[] = {
        {{3, 4, 0}, {0.6f, 0.8f, 0}},
        {{1.0000025f, 0, 0}, {1.0000025f, 0, 0}},  // squared length 1.000005: left alone
        {{0.999996f, 0, 0}, {0.999996f, 0, 0}},      // squared length 0.999992: left alone
        {{0, 0, 1.00002f}, {0, 0, 1}},               // just outside: scaled
        {{0, 0, 0}, {0, 0, 0}},
        {{1e-6f, 0, 0}, {0, 0, 0}},
        {{nan, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        D3DVECTOR out;
        NormalizeVector(&out, &c.in);
        EXPECT_EQ(c.expected.x, out.x) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_EQ(c.expected.y, out.y) << c.in.x << "," << c.in.y << "," << c.in.z;
        EXPECT_EQ(c.expected.z, out.z) << c.in.x << "," << c.in.y << "," << c.in.z;
        D3DVECTOR inPlace = c.in;
        NormalizeVector(&inPlace, &inPlace);
        // The in-place call must produce the same bits as the separate one.
        EXPECT_EQ(0, std::memcmp(&inPlace, &out, sizeof out));
    }
}

TEST(BuildViewMatrixLH, CameraBehindOriginLookingForward) {
    const D3DVECTOR eye = {0, 0, -4}, at = {0, 0, 0}, up = {0, 1, 0};
    D3DMATRIX view;
    BuildViewMatrixLH(&view, &eye, &at, &up);
    // Looking along +z from z = -4, the camera axes are the unit axes, and the origin ends up 4
    // units ahead in _43.
    ExpectExactly(Rows({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 4, 1}), view);
}

TEST(BuildViewMatrixLH, UpAlongViewDirectionDegeneratesSilently) {
    const D3DVECTOR eye = {0, 0, -4}, at = {0, 0, 0}, up = {0, 0, 1};
    D3DMATRIX view;
    BuildViewMatrixLH(&view, &eye, &at, &up);
    // An up vector along the view direction makes the cross product zero, so the x and y rows come
    // out zero and the call still returns normally.
    ExpectExactly(Rows({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 4, 1}), view);
}

TEST(BuildProjectionFovLH, DemoCamera) {
    D3DMATRIX p;
    // For a quarter-pi field of view, _22 is cot(pi / 8) = 2.4142 and _11 is that divided by the
    // aspect 1.25, giving 1.9314; _33 is far / (far - near), and _43 is -near times that.
    BuildProjectionFovLH(&p, 3.14159265f / 4, 1.25f, 1.0f, 2000.0f);
    EXPECT_NEAR(1.9314f, p._11, 1e-4);
    EXPECT_NEAR(2.4142f, p._22, 1e-4);
    EXPECT_EQ(2000.0f / 1999.0f, p._33);
    EXPECT_EQ(1.0f, p._34);
    EXPECT_EQ(-(2000.0f / 1999.0f), p._43);
    for (float zero : {p._12, p._13, p._14, p._21, p._23, p._24, p._31, p._32, p._41, p._42, p._44})
        EXPECT_EQ(0.0f, zero);
}

TEST(BuildTransform, AbsentPartsAreSkipped) {
    const D3DVECTOR scaling = {2, 3, 4}, centre = {5, 6, 7}, translation = {1, 2, 3};
    D3DMATRIX out;
    // Every part is optional; with all of them null the result is identity.
    ExpectExactly(Identity(), *BuildTransform(&out, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
    ExpectExactly(Translation(1, 2, 3), *BuildTransform(&out, nullptr, nullptr, nullptr, nullptr, nullptr, &translation));
    // A scaling centre without a scaling rotation changes nothing; so does a rotation centre without a rotation.
    ExpectExactly(Rows({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1}),
                  *BuildTransform(&out, &centre, nullptr, &scaling, &centre, nullptr, nullptr));
    ExpectExactly(Identity(), *BuildTransform(&out, &centre, &kQuarterTurnZ, nullptr, nullptr, nullptr, nullptr));
}

TEST(BuildTransform, RotatedScalingAboutCentreKeepsCentreFixed) {
    // Scaling x by 2 in a frame turned a quarter turn scales along y.
    const D3DVECTOR scaling = {2, 1, 1}, centre = {1, 1, 0};
    D3DMATRIX out;
    // With no centre, the scaling axes are turned a quarter turn, so the factor 2 on x lands on y.
    BuildTransform(&out, nullptr, &kQuarterTurnZ, &scaling, nullptr, nullptr, nullptr);
    ExpectNear(Rows({1, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), out);

    BuildTransform(&out, &centre, &kQuarterTurnZ, &scaling, nullptr, nullptr, nullptr);
    // (1, 1) is the centre and stays put; (1, 2) is one unit above it along the scaled y axis, so
    // it moves to two units above, (1, 3).
    const Vector4 fixed = Apply(out, 1, 1, 0), moved = Apply(out, 1, 2, 0);
    EXPECT_NEAR(1.0f, fixed.x, 1e-6);
    EXPECT_NEAR(1.0f, fixed.y, 1e-6);
    EXPECT_NEAR(1.0f, moved.x, 1e-6);
    EXPECT_NEAR(3.0f, moved.y, 1e-6);
}

TEST(BuildTransform, ScaleThenRotateAboutCentreThenTranslate) {
    const D3DVECTOR scaling = {2, 2, 1}, centre = {1, 0, 0}, translation = {10, 20, 0};
    D3DMATRIX out;
    BuildTransform(&out, nullptr, nullptr, &scaling, &centre, &kQuarterTurnZ, &translation);
    // (1, 0) scales to (2, 0), turns about (1, 0) to (1, 1), then moves by (10, 20).
    const Vector4 v = Apply(out, 1, 0, 0);
    EXPECT_NEAR(11.0f, v.x, 1e-5);
    EXPECT_NEAR(21.0f, v.y, 1e-5);
    // w stays 1 because the built transform is affine.
    EXPECT_EQ(1.0f, v.w);
}
