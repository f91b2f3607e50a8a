// A projection and a view with what follows from them (view x projection, its inverse,
// the frustum) and an optional clip box that becomes the scissor rectangle; Apply makes
// it all current on the device.
#pragma once

#include "graphics/source/directx/Geometry.h"
#include "graphics/source/directx/cBox.h"
#include "graphics/source/directx/cMatrix.h"

class cCamera {
 public:
  cCamera();
  virtual ~cCamera();

  // world = the camera's world matrix, view = its inverse.
  void SetView(const cMatrix& world);
  void SetViewMatrix(const cMatrix& view);
  // Left-handed perspective; fov in radians.
  void SetPerspective(float fov, float aspect, float zNear, float zFar);
  void SetOrtho(float left, float bottom, float width, float height, float zNear, float zFar);
  // The box's projection becomes the screen box (scissor rectangle) while the flag is set.
  void SetClipBox(bool on, const cBox& box);
  void Apply();
  // A segment from the screen point (viewport pixels, z 0 at the near plane) to depth 1.
  cSegment GetPickRay(float x, float y, float z) const;

  const cMatrix& GetProjection() const { return mProjection; }
  const cMatrix& GetView() const { return mView; }
  const cMatrix& GetWorld() const { return mWorld; }
  const cMatrix& GetViewProjection() const { return mViewProjection; }
  const cMatrix& GetInverseViewProjection() const { return mInverseViewProjection; }
  const cBox& GetClipBox() const { return mClipBox; }
  const cBox& GetScreenBox() const { return mScreenBox; }
  bool GetClip() const { return mClip; }
  const cFrustum& GetFrustum() const { return mFrustum; }

 private:
  void Update();

  cMatrix mProjection;
  cMatrix mView;
  cMatrix mWorld;
  cMatrix mViewProjection;
  cMatrix mInverseViewProjection;
  cBox mClipBox;
  cBox mScreenBox;
  bool mClip = false;
  cFrustum mFrustum;
};
