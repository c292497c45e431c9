// The player's texture pack: choosing one, checking it, and going back to
// the built-in block sheet.
#include <exception>
#include <string>

#include "app/Language.h"
#include "app/TexturePackFile.h"
#include "app/Textures.h"
#include "orvane/AssetManager.h"
#include "orvane/File.h"
#include "orvane/Image.h"
#include "orvane/Log.h"

using orvane::Image;

namespace {

std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, so a replacement that contains `from` is not
  // searched again.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

void sizeError() {
  std::string text = Language::get("TEXTURE_PACK_ERROR_SIZE");
  text = replaceAll(std::move(text), "{1}", std::to_string(Textures::kPackWidth));
  // {1} takes the required width and {2} the required height. The success text is cleared so that
  // only the error shows.
  Textures::texturePackError = replaceAll(std::move(text), "{2}", std::to_string(Textures::kPackHeight));
  Textures::texturePackSuccess.clear();
}

}  // namespace

void Textures::loadDefaultTextures() {
  // Only the block sheet returns to the built-in image; the other sheets stay as loaded.
  inputTextures["textures.png"] = orvane::AssetManager::getImage("assets/images/textures.png");
  texturePackProcess();
  // A null pack tells the settings store to forget any stored pack.
  if (saveTexturePack) saveTexturePack(nullptr);
}

void Textures::browseForTexturesFile() {
  try {
    // The first callback receives the chosen file's bytes, and the second runs when no file comes.
    orvane::File::openBytes(
        {"png"}, [](const orvane::Bytes& bytes, const std::string&) { texturePackFileChosen(bytes); },
        [] { texturePackFailed(); }, false);
  } catch (const std::exception& error) {
    // A file that cannot be read, or a build that failed: the game goes on
    // with the atlas it has.
    ORVANE_LOG("Error: the texture pack could not be loaded: " + std::string(error.what()));
    // The player sees the generic error while the atlas keeps its current textures.
    texturePackFailed();
  }
}

void Textures::texturePackFileChosen(const std::vector<std::uint8_t>& bytes) {
  TexturePackFile::Result file = TexturePackFile::read(bytes);
  // An unreadable file shows the generic error, and a wrong size shows the size message. Neither
  // touches the sources or the atlas.
  if (file.fault == TexturePackFile::Fault::Unreadable) {
    texturePackFailed();
    return;
  }
  if (file.fault == TexturePackFile::Fault::WrongSize) {
    sizeError();
    return;
  }
  auto image = std::make_shared<Image>();
  image->fromData(std::move(file.pixels));
  // The pack is stored and the messages set before the block sheet is swapped; texturePackProcess
  // then redraws every texture with the new sheet.
  if (saveTexturePack) saveTexturePack(image);
  texturePackError.clear();
  texturePackSuccess = Language::get("TEXTURE_PACK_SUCCESS");
  inputTextures["textures.png"] = image;
  texturePackProcess();
}

void Textures::texturePackFailed() {
  texturePackError = Language::get("TEXTURE_PACK_ERROR");
  texturePackSuccess.clear();
}
