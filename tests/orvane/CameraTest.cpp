/*
 * Each test builds a Camera and checks its public fields against a Matrix4 filled by the same
 * setters, with near 0.1 and far 100000 as the expected defaults. resize rebuilds the projection
 * only in some cases, so several tests write the marker 42 into projectionMatrix.values[0] and
 * then check whether a later resize overwrote it. The last tests check how setPosition,
 * setRotation and lookAt set position and rotation, and how updateTransform turns them into a view
 * matrix.
 */
#include "orvane/Camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using orvane::Camera;
using orvane::CameraType;
using orvane::Matrix4;
using orvane::Vector3;

// The orthographic camera starts with scale 1 and aspect 1; the perspective camera starts at 90
// degrees with an identity transform at the origin.
TEST(Camera, NewCamerasHoldTheProjectionOfTheirType) {
  Camera ortho(CameraType::ORTHOGRAPHIC);
  Matrix4 expected;
  expected.setOrthographicMatrix(1, 1, 0.1, 100000);
  EXPECT_EQ(ortho.projectionMatrix.values, expected.values);
  EXPECT_EQ(ortho.cameraType, CameraType::ORTHOGRAPHIC);
  EXPECT_EQ(ortho.orthographicScale, 1);

  Camera perspective(CameraType::PERSPECTIVE);
  expected.setPerspectiveMatrix(90, 1, 0.1, 100000);
  EXPECT_EQ(perspective.projectionMatrix.values, expected.values);
  EXPECT_EQ(perspective.fovAngle, 90);
  EXPECT_EQ(perspective.transform.values, Matrix4::identity.values);
  EXPECT_EQ(perspective.position, Vector3());
  EXPECT_EQ(perspective.clipNear, 0.1);
  EXPECT_EQ(perspective.clipFar, 100000);
}

// 900 by 360 gives aspect 900 / 360 = 2.5, and the orthographic scale takes the height, 360.
TEST(Camera, ResizeOfAnOrthographicCameraMakesOneUnitOnePixel) {
  Camera camera(CameraType::ORTHOGRAPHIC);
  camera.resize(900, 360);
  EXPECT_EQ(camera.aspect, 2.5);
  EXPECT_EQ(camera.orthographicScale, 360);
  Matrix4 expected;
  expected.setOrthographicMatrix(360, 2.5, 0.1, 100000);
  EXPECT_EQ(camera.projectionMatrix.values, expected.values);

  // The same size again does not rebuild the projection.
  camera.projectionMatrix.values[0] = 42;
  // If this resize rebuilt the projection, the marker 42 would be overwritten.
  camera.resize(900, 360);
  EXPECT_EQ(camera.projectionMatrix.values[0], 42);
  // A new height with the same aspect does.
  camera.resize(450, 180);
  // 450 by 180 keeps the aspect at 2.5, but the height changes the scale to 180, so the marker is
  // replaced.
  EXPECT_EQ(camera.orthographicScale, 180);
  EXPECT_NE(camera.projectionMatrix.values[0], 42);
}

// The field of view set by setPerspectiveMatrix(60) survives the resize; only the aspect becomes
// 400 / 200 = 2.
TEST(Camera, ResizeOfAPerspectiveCameraChangesOnlyTheAspect) {
  Camera camera(CameraType::PERSPECTIVE);
  camera.setPerspectiveMatrix(60);
  camera.resize(400, 200);
  EXPECT_EQ(camera.fovAngle, 60);
  EXPECT_EQ(camera.aspect, 2);
  Matrix4 expected;
  expected.setPerspectiveMatrix(60, 2, 0.1, 100000);
  EXPECT_EQ(camera.projectionMatrix.values, expected.values);

  camera.projectionMatrix.values[0] = 42;
  // 800 by 400 is again aspect 2, and the marker stays although both sides doubled.
  camera.resize(800, 400);
  EXPECT_EQ(camera.projectionMatrix.values[0], 42);
}

// With no argument, setPerspectiveMatrix falls back to 90 degrees.
TEST(Camera, ProjectionSettersSwitchTheType) {
  Camera camera(CameraType::PERSPECTIVE);
  camera.setOrthographicMatrix(360);
  EXPECT_EQ(camera.cameraType, CameraType::ORTHOGRAPHIC);
  EXPECT_EQ(camera.orthographicScale, 360);
  camera.setPerspectiveMatrix();
  EXPECT_EQ(camera.cameraType, CameraType::PERSPECTIVE);
  EXPECT_EQ(camera.fovAngle, 90);
}

// The second call does not keep the earlier y and z: the missing arguments reset them to zero.
TEST(Camera, OmittedCoordinatesBecomeZero) {
  Camera camera(CameraType::ORTHOGRAPHIC);
  camera.setPosition(1, 2, 3);
  camera.setPosition(5);
  EXPECT_EQ(camera.position, Vector3(5, 0, 0));
  camera.setRotation(1, 2, 3);
  camera.setRotation(0, 0.5);
  EXPECT_EQ(camera.rotation, Vector3(0, 0.5, 0));
}

TEST(Camera, ViewMatrixMovesTheCameraToTheOrigin) {
  Camera camera(CameraType::ORTHOGRAPHIC);
  camera.setRotation(0, 0, 0);
  camera.setPosition(450, 180, -1);
  // With no rotation the view is a pure translation by the negated position, -450, -180 and -(-1)
  // = 1, held in values 12 to 14.
  EXPECT_EQ(camera.getTransformValues(), (Matrix4::Values{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -450, -180, 1, 1}));

  // Rotation is undone after the translation: a point one unit along the
  // camera's own forward direction lands on −z.
  Camera turned(CameraType::PERSPECTIVE);
  turned.setPosition(10, 0, 0);
  turned.lookAt(Vector3(20, 0, 0));
  EXPECT_NEAR(turned.rotation.y, std::numbers::pi / 2, 1e-12);
  // The transform is rebuilt here before apply reads it.
  turned.updateTransform();
  Vector3 ahead(11, 0, 0);
  turned.transform.apply(ahead);
  EXPECT_NEAR(ahead.x, 0, 1e-12);
  EXPECT_NEAR(ahead.y, 0, 1e-12);
  EXPECT_NEAR(ahead.z, -1, 1e-12);
}

TEST(Camera, LookAtTurnsTowardTheTargetWithoutChangingIt) {
  Camera camera(CameraType::PERSPECTIVE);
  camera.setPosition(1, 1, 1);
  const Vector3 above(1, 5, 1);
  // The second argument is stored as rotation.z; a target straight above gives a pitch of -pi/2.
  camera.lookAt(above, 0.25);
  EXPECT_DOUBLE_EQ(camera.rotation.x, -std::numbers::pi / 2);
  EXPECT_EQ(camera.rotation.z, 0.25);
  EXPECT_EQ(above, Vector3(1, 5, 1));

  Vector3 forward(1, 1, -10);
  // A target straight down -z gives zero pitch and yaw, and leaving out the roll resets rotation.z
  // from 0.25 to 0.
  camera.lookAt(forward);
  EXPECT_EQ(camera.rotation, Vector3(0, 0, 0));
  EXPECT_EQ(forward, Vector3(1, 1, -10));
}
