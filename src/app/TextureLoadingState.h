#pragma once

// Where the texture atlas is in its loading.
enum class TextureLoadingState { DONE = 0, INIT = 1, LOADING_IMAGES = 2, PROCESSING = 3 };
