/*
 * Hit-tests the engine's current mouse position against a rectangle clipped to the scene's bounds.
 */
#include "app/UI.h"

#include <algorithm>

#include "orvane/Orvane.h"
#include "orvane/Scene.h"

bool UI::mouseIsOver(double x, double y, double width, double height) {
  orvane::Orvane* engine = orvane::Orvane::instance();
  if (!engine || !engine->scene) return false;
  double mx = engine->mouse.x;
  double my = engine->mouse.y;
  double sceneWidth = engine->scene->get_width();
  double sceneHeight = engine->scene->get_height();
  // All comparisons are strict, so the edges count as outside. For example, x -10 with width 30
  // accepts mouse x only strictly between 0 and 20.
  return std::max(x, 0.0) < mx && mx < std::min(x + width, sceneWidth) && std::max(y, 0.0) < my &&
         my < std::min(y + height, sceneHeight);
}
