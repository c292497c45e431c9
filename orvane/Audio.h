#pragma once

#include <vector>

#include "orvane/AudioTag.h"

namespace orvane {

class Sound;

// The master volume, one volume per channel, and the sounds of each channel
// that have been played and not stopped, so that a volume change (or the
// engine's pause) reaches every playing source at once.
//
// A channel holds plain pointers in the order the sounds joined it; a sound
// leaves its channel when it is stopped or destroyed.
class Audio {
 public:
  Audio() = delete;

  static inline std::vector<Sound*> sfxChannel;
  static inline std::vector<Sound*> musicChannel;
  static inline std::vector<Sound*> ambienceChannel;
  static inline double masterVolume = 1.0;
  static inline double sfxVolume = 1.0;
  static inline double musicVolume = 1.0;
  static inline double ambienceVolume = 1.0;

  // Re-applies the volume of every tracked sound: SFX, then music, then
  // ambience.
  static void updateVolumes();

  // The set and the volume of a tag; null and 0 for a tag outside the three.
  static std::vector<Sound*>* channel(AudioTag tag);
  static double channelVolume(AudioTag tag);
};

}  // namespace orvane
