/*
 * Forwards each phase to the scene's active children in the order they were added, and registers
 * children by name in two lists.
 */
#include "scenes/Scene_Base.h"

#include "orvane/Scene.h"

namespace scenes {
namespace {

// A child whose name is already listed replaces the old entry in place and keeps its turn in the
// phases. A new name is added at the end.
void putChild(Scene_Base::ChildMap& map, const std::shared_ptr<Scene_Base>& child) {
  for (auto& entry : map) {
    if (entry.first == child->sceneName) {
      entry.second = child;
      return;
    }
  }
  map.emplace_back(child->sceneName, child);
}

// The phases walk a copy: a child may add children while it runs.
template <class F>
void eachActive(const Scene_Base::ChildMap& map, F f) {
  // The copy also holds a reference to each child for the whole walk. Children added during the
  // walk run from the next phase call.
  Scene_Base::ChildMap children = map;
  for (auto& entry : children) f(*entry.second);
}

}  // namespace

Scene_Base::Scene_Base(std::string sceneName, std::shared_ptr<orvane::Scene> scene)
    : scene(std::move(scene)), sceneName(std::move(sceneName)) {}

void Scene_Base::init() {
  eachActive(activeChildScenes, [](Scene_Base& child) { child.init(); });
}

void Scene_Base::logic() {
  eachActive(activeChildScenes, [](Scene_Base& child) { child.logic(); });
}

void Scene_Base::render() {
  eachActive(activeChildScenes, [](Scene_Base& child) { child.render(); });
}

void Scene_Base::resize() {
  eachActive(activeChildScenes, [](Scene_Base& child) { child.resize(); });
}

void Scene_Base::destroy() {
  eachActive(activeChildScenes, [](Scene_Base& child) { child.destroy(); });
}

void Scene_Base::addChildScene(std::shared_ptr<Scene_Base> child) {
  putChild(childScenes, child);
  putChild(activeChildScenes, child);
}

}  // namespace scenes
