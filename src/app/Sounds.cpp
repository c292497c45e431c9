#include "app/Sounds.h"

#include "orvane/AssetManager.h"
#include "orvane/Sound.h"

void Sounds::playSound(const std::string& id, double volume, double pan) {
  orvane::AssetManager::getSound(id)->play(volume, pan);
}
