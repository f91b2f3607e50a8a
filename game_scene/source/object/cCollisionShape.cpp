/*
 * Answers whether a ray hits an object, going from cheap to exact: the local box first, then the
 * triangles of a collision mesh or a model. SetMesh and Init choose the geometry and mark the
 * world bounds stale; UpdateBounds derives them again and clears the mark. Picking works in local
 * space, so it does not depend on the world bounds being current.
 */
#include "game_scene/source/object/cCollisionShape.h"

#include <algorithm>
#include <cmath>

#include "game_scene/source/object/cGameObject.h"
#include "game_scene/source/object/cTransform.h"
#include "graphics/source/scene/cGScene.h"
#include "graphics/source/scene/cModelRef.h"

// Sections: the shape, triangle tests, object tests.

namespace {

cBox BoxOf(const float box[6]) { return cBox(cVector3(box[0], box[1], box[2]), cVector3(box[3], box[4], box[5])); }

cVector3 PositionAt(const unsigned char* vertex) {
  float xyz[3];
  // Copied byte by byte, because a vertex at an arbitrary stride need not be aligned for float.
  std::copy(vertex, vertex + sizeof xyz, reinterpret_cast<unsigned char*>(xyz));
  return cVector3(xyz[0], xyz[1], xyz[2]);
}

constexpr float kEpsilon = 0.0001f;

}  // namespace

// --- The shape -----------------------------------------------------------------------------------

void cCollisionShape::SetMesh(const GSceneCollision* collision) {
  mesh = collision;
  model = nullptr;
  localBounds = BoxOf(collision->box);
  if (owner) owner->stale |= cTransform::kBoundsStale;
}

void cCollisionShape::Init(cModelRef* source) {
  model = source;
  mesh = nullptr;
  if (const GSceneNode* node = source->GetNode()) localBounds = BoxOf(node->box);
  if (owner) owner->stale |= cTransform::kBoundsStale;
}

void cCollisionShape::UpdateBounds() {
  // Starting from the local box each time keeps repeated transforms from adding up.
  worldBounds = localBounds;
  if (owner) {
    worldBounds.Transform(owner->world);
    owner->stale &= ~cTransform::kBoundsStale;
  }
}

bool cCollisionShape::HitTest(const cRay& ray) const {
  if (localBounds.IsEmpty() || !localBounds.IntersectsRay(ray)) return false;
  if (mesh) {
    const cGScene* scene = cGScene::FromSlot(mesh->scene);
    // The box was already hit, so when the triangles cannot be reached the box decides.
    if (!scene) return true;
    const auto* positions = reinterpret_cast<const cVector3*>(scene->Vec3s() + mesh->positions.first);
    switch (mesh->kind) {
      case kCollisionBoundsOnly: return true;
      case kCollisionTriangleList: return RayHitsTriangleList(positions, mesh->positions.Count(), ray);
      case kCollisionIndexedTriangles: {
        const std::uint16_t* indices =
            scene->Records<std::uint16_t>(kGSceneCollisionIndices) + mesh->indices.first;
        return RayHitsIndexedTriangles(reinterpret_cast<const unsigned char*>(positions), sizeof(cVector3),
                                       mesh->positions.Count(), indices, mesh->indices.Count(), ray);
      }
      default: return true;
    }
  }
  if (!model) return true;
  const unsigned char* vertices = model->LockVertices();
  const std::uint16_t* indices = model->LockIndices();
  bool hit = false;
  // The test needs both buffers, but each is unlocked on its own below, since one lock may succeed
  // without the other.
  if (vertices && indices) {
    const GSceneNode* node = model->GetNode();
    hit = RayHitsIndexedTriangles(vertices, model->GetStride(), model->GetEndVertex() - model->GetFirstVertex(),
                                  indices, node->indices.Count(), ray);
  }
  if (indices) model->UnlockIndices();
  if (vertices) model->UnlockVertices();
  return hit;
}

// --- Triangle tests ------------------------------------------------------------------------------

bool RayHitsTriangle(const cVector3& p0, const cVector3& p1, const cVector3& p2, const cRay& ray, float* distance) {
  const cVector3 e1 = p1 - p0, e2 = p2 - p0;
  cVector3 n = Vec3Cross(e1, e2);
  // The plane is n.p + k = 0; n and k are later divided by the same length so that the equation
  // still holds.
  float k = -n.Dot(p0);
  const float length = std::sqrt(n.Dot(n));
  // A degenerate triangle has no plane to meet.
  if (length < kEpsilon) return false;
  n = n * (1.0f / length);
  k /= length;
  const float den = n.Dot(ray.vector);
  if (std::fabs(den) < kEpsilon) return false;  // parallel
  // Counted in multiples of the ray vector. For the triangle (0,0,0), (1,0,0), (0,1,0) and a ray
  // from (0.25, 0.25, -2) along (0, 0, 1), n is (0, 0, 1), k is 0 and t is 2.
  const float t = -(n.Dot(ray.origin) + k) / den;
  if (distance) *distance = t;
  if (t <= 0.0f) return false;
  const cVector3 p = ray.origin + ray.vector * t;
  // Project onto the plane of the two axes other than the normal's dominant one.
  const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
  // Dropping the dominant axis keeps the projected triangle from collapsing to a line. On a tie x
  // is dropped before y, and y before z.
  const float m = std::max({ax, ay, az});
  auto pick = [&](const cVector3& v, float* u, float* w) {
    if (std::fabs(m - ax) < kEpsilon) {
      *u = v.y;
      *w = v.z;
    } else if (std::fabs(m - ay) < kEpsilon) {
      *u = v.x;
      *w = v.z;
    } else {
      *u = v.x;
      *w = v.y;
    }
  };
  float au, av, bu, bv, cu, cv;
  pick(p - p0, &au, &av);
  pick(e1, &bu, &bv);
  pick(e2, &cu, &cv);
  float alpha, beta;
  // Solves p - p0 = alpha * e1 + beta * e2 in the two kept axes. The general branch divides by bu,
  // so a bu near zero takes beta from the first axis alone. For the triangle and ray in the
  // example above, bu and the determinant are 1, beta and alpha are 0.25, and their sum of 0.5
  // lies inside.
  if (std::fabs(bu) < kEpsilon) {
    if (cu == 0.0f || bv == 0.0f) return false;
    beta = au / cu;
    if (!(beta >= 0.0f && beta <= 1.0f)) return false;
    alpha = (av - cv * beta) / bv;
  } else {
    const float determinant = bu * cv - bv * cu;
    if (determinant == 0.0f) return false;
    beta = (bu * av - bv * au) / determinant;
    if (!(beta >= 0.0f && beta <= 1.0f)) return false;
    alpha = (au - cu * beta) / bu;
  }
  if (!(alpha >= 0.0f)) return false;
  return alpha + beta <= 1.0f;
}

bool RayHitsTriangleList(const cVector3* positions, std::uint32_t count, const cRay& ray) {
  float distance = 0.0f;
  // Stops at the first triangle hit in list order, which need not be the nearest. With 7 positions
  // the loop runs for i = 0 and i = 3.
  for (std::uint32_t i = 0; i + 2 < count; i += 3)
    if (RayHitsTriangle(positions[i], positions[i + 1], positions[i + 2], ray, &distance)) return true;
  return false;
}

bool RayHitsIndexedTriangles(const unsigned char* vertices, std::uint32_t stride, std::uint32_t vertexCount,
                             const std::uint16_t* indices, std::uint32_t indexCount, const cRay& ray) {
  if (stride < sizeof(float) * 3) return false;
  float distance = 0.0f;
  for (std::uint32_t i = 0; i + 2 < indexCount; i += 3) {
    const std::uint16_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
    if (a >= vertexCount || b >= vertexCount || c >= vertexCount) continue;
    if (RayHitsTriangle(PositionAt(vertices + static_cast<std::size_t>(a) * stride),
                        PositionAt(vertices + static_cast<std::size_t>(b) * stride),
                        PositionAt(vertices + static_cast<std::size_t>(c) * stride), ray, &distance))
      return true;
  }
  return false;
}

// --- Object tests --------------------------------------------------------------------------------

bool HitTestObject(cGameObject* object) { return object->GetCollisionShape().HitTest(object->GetLocalPickRay()); }

// The flags are checked for children only; the object passed in is tested whatever its own flags
// say. Children are tried even when the parent's shape is missed, so they may lie outside it.
bool HitTestObjectTree(cGameObject* object) {
  if (HitTestObject(object)) return true;
  for (cGameObject* child : object->GetChildren()) {
    if (child->HasFlags(cGameObject::kVisible | cGameObject::kEnabled) && HitTestObjectTree(child)) return true;
  }
  return false;
}
