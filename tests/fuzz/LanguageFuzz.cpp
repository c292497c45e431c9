// A language file is parsed into the interface texts, and the content tables
// take their names from them. Loading any bytes must never crash; a file that
// does not load leaves the texts as they were.
//
// Input: the language file, registered as an embedded file and loaded as the
// game loads a language, with the game's table rebuilds.

#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "app/Language.h"
#include "content/BlockInfo.h"
#include "content/ObjectInfo.h"
#include "orvane/platform/EmbeddedFiles.h"

namespace {

const char* const kPath = "assets/languages/fuzz.json";

// Texts from before the load, which a failed load must leave alone.
const Language::StringMap& before() {
  static const Language::StringMap texts = {{"VERSION_ALPHA", "Alpha"}, {"STONE", "rock"}, {"WOOL", "wool"}};
  return texts;
}

bool rebuilt = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  // As the game root registers them.
  Language::addTableRebuild(BlockInfo::initBlockData);
  Language::addTableRebuild(ObjectInfo::initObjectData);
  Language::addTableRebuild([] { rebuilt = true; });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The table keeps the entry's address: one entry, updated for each input.
  static orvane::platform::EmbeddedFile file{kPath, nullptr, 0};
  file.data = data;
  file.size = size;
  orvane::platform::EmbeddedFiles::add(&file, 1);

  Language::strings = before();
  Language::version.clear();
  rebuilt = false;
  Language::loadLanguage(kPath);
  if (!rebuilt && Language::strings != before()) fuzz::fault("a file that did not load changed the texts");
  if (rebuilt && Language::version.empty()) fuzz::fault("a loaded language has no version text");
  return 0;
}
