#include "scenes/Scene_Loading.h"

#include "orvane/QuadPoolEntity.h"

namespace scenes {

void Scene_Loading::init() { Scene_Base::init(); }
void Scene_Loading::logic() { Scene_Base::logic(); }

}  // namespace scenes
