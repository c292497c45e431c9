/*
 * Default hooks: no assets, initialisation succeeds, first run finishes immediately.
 */
#include "orvane/screens/BaseScreen.h"

namespace orvane::screens {

void BaseScreen::loadAssets() {}

bool BaseScreen::initialize() { return true; }

bool BaseScreen::run() { return true; }

}  // namespace orvane::screens
