#include "orvane/Audio.h"

#include "orvane/Sound.h"

namespace orvane {

void Audio::updateVolumes() {
  for (auto* set : {&sfxChannel, &musicChannel, &ambienceChannel}) {
    // set_volume does not change channel membership, but a copy keeps the
    // walk safe whatever a future setter does.
    std::vector<Sound*> sounds = *set;
    for (Sound* sound : sounds) sound->set_volume(sound->volume);
  }
}

std::vector<Sound*>* Audio::channel(AudioTag tag) {
  switch (tag) {
    case AudioTag::SFX:
      return &sfxChannel;
    case AudioTag::MUSIC:
      return &musicChannel;
    case AudioTag::AMBIENCE:
      return &ambienceChannel;
  }
  return nullptr;
}

double Audio::channelVolume(AudioTag tag) {
  switch (tag) {
    case AudioTag::SFX:
      return sfxVolume;
    case AudioTag::MUSIC:
      return musicVolume;
    case AudioTag::AMBIENCE:
      return ambienceVolume;
  }
  return 0;
}

}  // namespace orvane
