// The math types and helpers with the conventions the callers rely on.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cTransformBounds.h"

namespace {

TEST(MathTypes, NormalizeLeavesTinyVectorsAlone) {
  // The input is 0.00005 long, too short for Vec3Normalize to divide by its length, so it must
  // come back as it was. The 3-4-5 vector below shows the usual path.
  cVector3 tiny(0.00005f, 0, 0);
  Vec3Normalize(tiny);
  EXPECT_EQ(tiny, cVector3(0.00005f, 0, 0));
  cVector3 v(3, 4, 0);
  Vec3Normalize(v);
  EXPECT_FLOAT_EQ(v.x, 0.6f);
  EXPECT_FLOAT_EQ(v.y, 0.8f);
}

TEST(MathTypes, PackingAndMedian) {
  // The bytes run A, R, G, B from the top, and fractions are cut off: 0.5 x 255 = 127.5 becomes
  // 0x7F, not 0x80.
  EXPECT_EQ(PackArgb(cColor(1.0f, 0.5f, 0.0f, 1.0f)), 0xFFFF7F00u);
  float a, r, g, b;
  UnpackArgb(0x80FF0033u, &a, &r, &g, &b);
  EXPECT_FLOAT_EQ(a, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(b, 51.0f / 255.0f);
  struct {
    float a, b, c, median;
  } cases[] = {{5, 1, 3, 3}, {1, 1, 2, 1}, {2, 9, 4, 4}, {-1, -3, -2, -2}};
  for (const auto& c : cases) EXPECT_EQ(Median3(c.a, c.b, c.c), c.median);
  EXPECT_EQ(ColorMin(cColor(1, 0.2f, 0.5f, 1), cColor(0.5f, 0.3f, 0.5f, 0)), cColor(0.5f, 0.2f, 0.5f, 0));
}

TEST(MathTypes, LookAtAlongMinusZTurnsAboutY) {
  cMatrix m;
  m.SetLookAt(cVector3(1, 2, 3), cVector3(1, 2, -7));
  cMatrix expected;
  platform::GfxVector3 axis = {0, 1, 0};
  platform::MatrixRotationAxis(&expected, &axis, static_cast<float>(M_PI));
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(m.m[r][c], expected.m[r][c], 1e-6f);
  // Row 3 holds the eye position, so SetLookAt gives the camera's placement in the world, not a
  // world-to-view matrix.
  EXPECT_EQ(m.m[3][0], 1.0f);
  EXPECT_EQ(m.m[3][2], 3.0f);
  // The scene camera's look from (0, 0, -1800) is a pure translation.
  m.SetLookAt(cVector3(0, 0, -1800), cVector3(0, 0, 0));
  cMatrix translation;
  translation.SetTranslation(cVector3(0, 0, -1800));
  EXPECT_EQ(m, translation);
}

TEST(MathTypes, ProductAppliesTheLeftMatrixFirst) {
  cMatrix scale, move;
  scale.SetTranslationScale(cVector3(0, 0, 0), cVector3(2, 2, 2));
  move.SetTranslation(cVector3(10, 0, 0));
  // The point is doubled to (2, 2, 2) and then moved to (12, 2, 2). The other order would give
  // (22, 2, 2).
  cVector3 p = TransformPoint(cVector3(1, 1, 1), scale * move);
  EXPECT_EQ(p, cVector3(12, 2, 2));
  cMatrix inverse;
  ASSERT_NE(platform::MatrixInverse(&inverse, nullptr, &move), nullptr);
  EXPECT_EQ(TransformPoint(cVector3(10, 0, 0), inverse), cVector3(0, 0, 0));
  EXPECT_FLOAT_EQ(GetMatrixScale(scale).y, 2.0f);
}

TEST(MathTypes, QuaternionRoundTripAndSlerp) {
  cMatrix rotation;
  platform::MatrixRotationZ(&rotation, 0.7f);
  platform::GfxQuaternion q;
  platform::QuaternionRotationMatrix(&q, &rotation);
  cMatrix back;
  platform::MatrixRotationQuaternion(&back, &q);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(back.m[r][c], rotation.m[r][c], 1e-5f);
  platform::GfxQuaternion identity = {0, 0, 0, 1}, half;
  // q turns 0.7 about Z, so halfway from the identity is a turn of 0.35, whose quaternion has z =
  // sin(0.35 / 2).
  platform::QuaternionSlerp(&half, &identity, &q, 0.5f);
  EXPECT_NEAR(half.z, std::sin(0.175f), 1e-5f);
}

TEST(MathTypes, BoxEmptyCornersAndTransform) {
  // An empty box has its limits inside out, so the first point added becomes both min and max
  // without a special case.
  cBox box;
  EXPECT_EQ(box.min.x, FLT_MAX);
  EXPECT_EQ(box.max.z, -FLT_MAX);
  box.AddPoint(cVector3(1, 2, 3));
  EXPECT_EQ(box.min, cVector3(1, 2, 3));
  box.AddPoint(cVector3(-1, 5, 0));
  // The box is now (-1, 2, 0) to (1, 5, 3). Corner 1 takes the max z, and corner 5 = 4 + 1 takes
  // the max x as well.
  EXPECT_EQ(box.GetCorner(1), cVector3(-1, 2, 3));
  EXPECT_EQ(box.GetCorner(5), cVector3(1, 2, 3));
  cMatrix turn;
  platform::MatrixRotationZ(&turn, static_cast<float>(M_PI / 2));
  // A quarter turn sends (x, y) to (-y, x): y 2..5 becomes x -5..-2, and x -1..1 becomes y -1..1.
  box.Transform(turn);
  EXPECT_NEAR(box.min.x, -5, 1e-5f);
  EXPECT_NEAR(box.max.y, 1, 1e-5f);
}

TEST(MathTypes, ClampOffsetLetsTheMaxRuleWin) {
  cBox area(cVector3(0, 0, 0), cVector3(100, 100, 0));
  cBox wide(cVector3(0, 10, 0), cVector3(150, 20, 0));
  float x = 0, y = 0;
  // The box is 150 wide in an area of 100, so both edges cannot fit. The right edge decides: 100 -
  // 150 = -50.
  area.ClampOffset(wide, &x, &y);
  EXPECT_EQ(x, -50.0f);
  EXPECT_EQ(y, 0.0f);
  cBox small(cVector3(10, 10, 0), cVector3(20, 20, 0));
  x = -30;
  y = 90;
  // Each axis is corrected by itself: the left edge needs x >= 0 - 10, and the top limit needs y
  // <= 100 - 20.
  area.ClampOffset(small, &x, &y);
  EXPECT_EQ(x, -10.0f);
  EXPECT_EQ(y, 80.0f);
}

TEST(MathTypes, SegmentTouchingAFaceOverlaps) {
  cBox box(cVector3(0, 0, 0), cVector3(1, 1, 1));
  // In the fourth row the segment ends at z -1 and half its length more reaches the face at 0. In
  // the fifth it ends at -2.5 and gets only to -2.
  struct {
    cSegment segment;
    bool hit;
  } cases[] = {
      {{cVector3(0.5f, 0.5f, -5), cVector3(0, 0, 10)}, true},
      {{cVector3(1, 0.5f, -5), cVector3(0, 0, 10)}, true},    // along a face
      {{cVector3(1.01f, 0.5f, -5), cVector3(0, 0, 10)}, false},
      {{cVector3(0.5f, 0.5f, -3), cVector3(0, 0, 2)}, true},  // reaches half a segment past its end
      {{cVector3(0.5f, 0.5f, -3.5f), cVector3(0, 0, 1)}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(box.IntersectsRay(c.segment), c.hit);
}

TEST(MathTypes, FrustumOfTheScreenCamera) {
  cMatrix projection;
  platform::MatrixOrthoOffCenterLH(&projection, 0.5f, 1024.5f, -0.5f, 767.5f, 1, 2000);
  cMatrix view;
  view.SetTranslation(cVector3(0, 0, 1800));
  cFrustum frustum;
  // With the view first in the product, the planes are in world space. The view adds 1800 to z, so
  // depths 1..2000 are world z -1799..200, and the last box lies before the near plane.
  BuildFrustum(view * projection, frustum);
  EXPECT_TRUE(BoxInFrustum(frustum, cBox(cVector3(10, 10, 0), cVector3(20, 20, 0))));
  EXPECT_TRUE(BoxInFrustum(frustum, cBox(cVector3(-10, 10, 0), cVector3(20, 20, 0))));
  EXPECT_FALSE(BoxInFrustum(frustum, cBox(cVector3(-30, 10, 0), cVector3(-20, 20, 0))));
  EXPECT_FALSE(BoxInFrustum(frustum, cBox(cVector3(10, 10, -1900), cVector3(20, 20, -1850))));
}

TEST(MathTypes, TransformBoundsReset) {
  cTransformBounds bounds;
  // Each member is moved off its default first, so the checks below can pass only through Reset.
  bounds.matrix.SetTranslation(cVector3(1, 1, 1));
  bounds.box.AddPoint(cVector3(0, 0, 0));
  bounds.flag = 0;
  bounds.Reset();
  EXPECT_EQ(bounds.matrix, cMatrix::Identity());
  EXPECT_TRUE(bounds.box.IsEmpty());
  EXPECT_EQ(bounds.flag, 1);
}

}  // namespace
