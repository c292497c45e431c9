#include "Textures.h"

#include "orvane/Image.h"

// The loading state starts as DONE.
TextureLoadingState Textures::state = TextureLoadingState::DONE;
std::map<std::string, std::shared_ptr<orvane::Image>> Textures::inputTextures;
