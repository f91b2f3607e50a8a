/*
 * Keeps a camera's view and projection together with what follows from them: the world matrix, the
 * combined matrix and its inverse, the frustum and the clip box on the screen. Changes to the view
 * or projection end in Update, which refreshes the derived values. Apply then hands the state to
 * the shared matrices, the device and the graphics service, so a change reaches drawing only after
 * Apply.
 */
#include "graphics/source/directx/cCamera.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "graphics/source/directx/cDirectGraphics.h"

cCamera::cCamera() = default;

cCamera::~cCamera() {
  // The service may still point to this camera, so the pointer is cleared before the object goes.
  // IsCreated comes first, as there may be no service to ask.
  if (cDirectGraphics::IsCreated() && cDirectGraphics::Peek()->GetCurrentCamera() == this)
    cDirectGraphics::Peek()->SetCurrentCamera(nullptr);
}

void cCamera::SetView(const cMatrix& world) {
  mWorld = world;
  // A matrix without an inverse gives an identity view, while mWorld keeps the matrix as passed.
  if (!platform::MatrixInverse(&mView, nullptr, &world)) mView.SetIdentity();
  Update();
}

void cCamera::SetViewMatrix(const cMatrix& view) {
  mView = view;
  if (!platform::MatrixInverse(&mWorld, nullptr, &view)) mWorld.SetIdentity();
  Update();
}

void cCamera::Update() {
  // The product comes first because the inverse and the frustum are made from it. The clip box is
  // set again with its own values, since its screen rectangle depends on both matrices.
  platform::MatrixMultiply(&mViewProjection, &mView, &mProjection);
  if (!platform::MatrixInverse(&mInverseViewProjection, nullptr, &mViewProjection)) mInverseViewProjection.SetIdentity();
  BuildFrustum(mViewProjection, mFrustum);
  SetClipBox(mClip, mClipBox);
}

void cCamera::SetPerspective(float fov, float aspect, float zNear, float zFar) {
  // The cotangent of half the angle, which is in radians: a right angle gives 1, and an aspect of
  // 4/3 then makes the x scale 0.75. The angle and aspect must not be 0, nor zNear equal zFar.
  float c = std::cos(fov / 2.0f) / std::sin(fov / 2.0f);
  std::memset(mProjection.m, 0, sizeof mProjection.m);
  mProjection.m[0][0] = c / aspect;
  mProjection.m[1][1] = c;
  mProjection.m[2][2] = zFar / (zFar - zNear);
  mProjection.m[2][3] = 1.0f;
  // After the division by w, depth runs from 0 at zNear to 1 at zFar. With 1 and 101, z 1 gives
  // 1.01 - 1.01 = 0, and z 101 gives 101 / 101 = 1.
  mProjection.m[3][2] = -zNear * zFar / (zFar - zNear);
  SetViewMatrix(mView);
}

void cCamera::SetOrtho(float left, float bottom, float width, float height, float zNear, float zFar) {
  platform::MatrixOrthoOffCenterLH(&mProjection, left, left + width, bottom, bottom + height, zNear, zFar);
  SetViewMatrix(mView);
}

void cCamera::SetClipBox(bool on, const cBox& box) {
  mClip = on;
  mClipBox = box;
  if (!on) return;
  cMatrix m;
  platform::MatrixMultiply(&m, &mView, &mProjection);
  platform::GfxVector4 corners[2] = {{box.min.x, box.min.y, box.min.z, 1.0f}, {box.max.x, box.max.y, box.max.z, 1.0f}};
  float s[2], t[2];
  for (int i = 0; i < 2; ++i) {
    platform::GfxVector4 p;
    platform::Vec4Transform(&p, &corners[i], &m);
    float w = p.w != 0.0f ? p.w : 1.0f;
    // Maps -1..1 to 0..1, with y flipped because screen rows grow downward. An x of 0.5 gives
    // 0.75, which is pixel 600 in a viewport 800 wide at x 0.
    s[i] = (p.x / w) / 2.0f + 0.5f;
    t[i] = 0.5f - (p.y / w) / 2.0f;
  }
  const platform::Viewport& viewport = StoredViewport();
  float x = static_cast<float>(viewport.x), y = static_cast<float>(viewport.y);
  float width = static_cast<float>(viewport.width), height = static_cast<float>(viewport.height);
  // The flip swaps low and high y, so the corners are sorted again. The viewport is read here, so
  // a later change to it shows only after the next call.
  mScreenBox.min = cVector3(width * std::min(s[0], s[1]) + x, height * std::min(t[0], t[1]) + y, 0.0f);
  mScreenBox.max = cVector3(width * std::max(s[0], s[1]) + x, height * std::max(t[0], t[1]) + y, 0.0f);
}

void cCamera::Apply() {
  cGlobalMatrices& globals = GlobalMatrices();
  globals.view = mView;
  globals.projection = mProjection;
  globals.viewProjection = mViewProjection;
  globals.worldViewProjectionStale = true;
  if (platform::Device* device = GetD3DDevice()) {
    device->SetTransform(platform::D3DTS_VIEW, &mView);
    device->SetTransform(platform::D3DTS_PROJECTION, &mProjection);
  }
  cDirectGraphics* graphics = cDirectGraphics::Instance();
  graphics->SetScissor(mClip, mScreenBox);
  graphics->SetCurrentCamera(this);
}

cSegment cCamera::GetPickRay(float x, float y, float z) const {
  const platform::Viewport& viewport = StoredViewport();
  cVector3 near(x, y, z), far(x, y, 1.0f);
  cVector3 origin, end;
  platform::Vec3Unproject(&origin, &near, &viewport, &mProjection, &mView, nullptr);
  platform::Vec3Unproject(&end, &far, &viewport, &mProjection, &mView, nullptr);
  cSegment segment;
  segment.origin = origin;
  // The vector is not normalised: it reaches from depth z to depth 1, the far plane, and its
  // length limits the pick.
  segment.vector = end - origin;
  return segment;
}
