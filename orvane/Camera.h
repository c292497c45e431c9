#pragma once

#include <cstdint>

#include "orvane/CameraType.h"
#include "orvane/Matrix4.h"
#include "orvane/Vector3.h"

namespace orvane {

// The viewpoint of a render target or an entity. The view matrix is rebuilt
// from `position` and `rotation` each time the camera is used to draw, so
// those may be changed freely; the clip distances, field of view, aspect and
// orthographic scale take effect only when the projection is rebuilt.
//
// The usual 2D set-up is orthographic with `orthographicScale` = the target's
// height, aspect = width / height and the camera at (w / 2, h / 2, −1): one
// unit per pixel, y growing downward, a smaller z nearer.
class Camera {
 public:
  Vector3 position;
  // Radians about x (pitch), y (yaw) and z (roll).
  Vector3 rotation;
  // The view matrix, as `updateTransform` last built it.
  Matrix4 transform;
  double clipNear = 0.1;
  double clipFar = 100000;
  double fovAngle = 90;  // degrees, full vertical angle
  double aspect = 1;
  double orthographicScale = 1;
  CameraType cameraType = CameraType::PERSPECTIVE;
  Matrix4 projectionMatrix;

  explicit Camera(CameraType type);
  // A shader program holds the projection's values by address, so a camera
  // stays where it was made; share it by pointer.
  Camera(const Camera&) = delete;
  Camera& operator=(const Camera&) = delete;

  // Rebuilds the projection only when the size changes it: an orthographic
  // camera becomes `height` units high and width units wide.
  void resize(std::int32_t width, std::int32_t height);
  void setPerspectiveMatrix(double fov = 90);
  void setOrthographicMatrix(double scale = 1);
  // Omitted coordinates become 0.
  void setPosition(double x = 0, double y = 0, double z = 0) { position.set(x, y, z); }
  void setRotation(double x = 0, double y = 0, double z = 0) { rotation.set(x, y, z); }
  // Turns the camera toward `target`; looking along −z gives no rotation.
  void lookAt(const Vector3& target, double roll = 0);
  // A world point p maps to Rz(−rz) · Rx(−rx) · Ry(−ry) · (p − position).
  void updateTransform();
  // `updateTransform`, then a copy of the view matrix's values.
  Matrix4::Values getTransformValues();
};

}  // namespace orvane
