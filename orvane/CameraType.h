/*
 * Chooses which projection a Camera builds: perspective or orthographic.
 */
#pragma once

namespace orvane {

enum class CameraType : int {
  PERSPECTIVE = 0,
  ORTHOGRAPHIC = 1,
};

}  // namespace orvane
