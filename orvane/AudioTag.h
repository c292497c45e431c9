#pragma once

namespace orvane {

// The volume channel a sound belongs to.
enum class AudioTag : int {
  SFX = 0,
  MUSIC = 1,
  AMBIENCE = 2,
};

}  // namespace orvane
