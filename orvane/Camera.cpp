/*
 * Keeps the projection matrix in step with type, field of view, orthographic scale and aspect, and
 * rebuilds the view matrix from position and rotation when asked; updateTransform starts from
 * reset, so nothing accumulates between calls.
 */
#include "orvane/Camera.h"

#include <cmath>

namespace orvane {

Camera::Camera(CameraType type) {
  if (type == CameraType::ORTHOGRAPHIC) {
    cameraType = CameraType::ORTHOGRAPHIC;
    orthographicScale = 1;
    projectionMatrix.setOrthographicMatrix(1, 1, 0.1, 100000);
  } else {
    fovAngle = 90;
    cameraType = CameraType::PERSPECTIVE;
    projectionMatrix.setPerspectiveMatrix(90, 1, 0.1, 100000);
  }
}

void Camera::resize(std::int32_t width, std::int32_t height) {
  double a = static_cast<double>(width) / static_cast<double>(height);
  if (cameraType == CameraType::PERSPECTIVE) {
    // Perspective depends only on the ratio: going from 800x600 to 400x300 keeps 1.333 and changes
    // nothing.
    if (a == aspect) return;
    aspect = a;
    setPerspectiveMatrix(fovAngle);
    return;
  }
  // Orthographic scale follows the height, so a new height with the same ratio still rebuilds the
  // projection.
  if (a == aspect && orthographicScale == height) return;
  aspect = a;
  setOrthographicMatrix(height);
}

void Camera::setPerspectiveMatrix(double fov) {
  fovAngle = fov;
  cameraType = CameraType::PERSPECTIVE;
  projectionMatrix.setPerspectiveMatrix(fovAngle, aspect, clipNear, clipFar);
}

void Camera::setOrthographicMatrix(double scale) {
  cameraType = CameraType::ORTHOGRAPHIC;
  orthographicScale = scale;
  projectionMatrix.setOrthographicMatrix(scale, aspect, clipNear, clipFar);
}

void Camera::lookAt(const Vector3& target, double roll) {
  Vector3 d = target.clone().subtract(position).normalize();
  // Looking along −z, d = (0, 0, −1) gives pitch 0 and yaw atan2(0, 1) = 0; toward +x, yaw is
  // atan2(1, 0) = π/2.
  rotation.x = std::asin(-d.y);
  rotation.y = std::atan2(d.x, -d.z);
  rotation.z = roll;
}

void Camera::updateTransform() {
  Vector3 yAxis(0, 1, 0);
  Vector3 xAxis(1, 0, 0);
  Vector3 zAxis(0, 0, 1);
  transform.reset()
      .translate(-position.x, -position.y, -position.z)
      .rotate(-rotation.y, yAxis)
      .rotate(-rotation.x, xAxis)
      .rotate(-rotation.z, zAxis);
}

Matrix4::Values Camera::getTransformValues() {
  updateTransform();
  return transform.values;
}

}  // namespace orvane
