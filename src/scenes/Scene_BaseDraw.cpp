// The quad operations of the scene base.
#include "orvane/QuadPoolEntity.h"
#include "scenes/Scene_Base.h"

namespace scenes {

void Scene_Base::draw_static(orvane::QuadPoolEntity&, const orvane::Rectangle&, double, double, double, double,
                             double, double, double, double, double, double, double, double, double, double) {}
void Scene_Base::fillRect_static(orvane::QuadPoolEntity&, const orvane::Rectangle&, std::uint32_t) {}
void Scene_Base::copyPixels_static(orvane::QuadPoolEntity&, const orvane::Rectangle&, const orvane::Rectangle&,
                                   const orvane::Point&, double) {}

}  // namespace scenes
