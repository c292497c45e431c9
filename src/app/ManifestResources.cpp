/*
 * Describes the game's embedded assets and serves them through named libraries. assetList and
 * className let manifestText build the manifest JSON, whose "assets" entry is itself an
 * orvane-serialized string; parseManifest reverses that. init reads the embedded manifest, checks
 * every listed asset against the embedded files, and registers the result as the "default"
 * Library. Libraries live in one process-wide map shared by registerLibrary and getLibrary. A
 * Library only answers for ids its manifest lists, so an embedded file missing from the manifest
 * is never served.
 */
#include "app/ManifestResources.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "orvane/Log.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "orvane/platform/EmbeddedFiles.h"

using orvane::Value;

namespace {

// A function-local static is built on first call, so registration from another file's static
// initialisation cannot find it unconstructed.
std::map<std::string, std::shared_ptr<ManifestResources::Library>>& libraries() {
  static std::map<std::string, std::shared_ptr<ManifestResources::Library>> registered;
  return registered;
}

}  // namespace

// --- Library -------------------------------------------------------------------

ManifestResources::Library::Library(std::vector<Asset> assets) : assets_(std::move(assets)) {}

// Linear search in manifest order; with duplicate ids the first entry wins.
const ManifestResources::Asset* ManifestResources::Library::asset(std::string_view id) const {
  for (const Asset& each : assets_) {
    if (each.id == id) return &each;
  }
  return nullptr;
}

bool ManifestResources::Library::exists(std::string_view id) const { return asset(id) != nullptr; }

// Both gates give the same empty span: an id missing from the manifest, and a listed id with no
// embedded file behind it.
std::span<const std::uint8_t> ManifestResources::Library::getBytes(std::string_view id) const {
  if (!exists(id)) return {};
  const orvane::platform::EmbeddedFile* file = orvane::platform::EmbeddedFiles::find(id);
  return file ? file->bytes() : std::span<const std::uint8_t>();
}

// Same two gates as getBytes, but each gives nullopt; the text is copied into the returned string.
std::optional<std::string> ManifestResources::Library::getText(std::string_view id) const {
  if (!exists(id)) return std::nullopt;
  const orvane::platform::EmbeddedFile* file = orvane::platform::EmbeddedFiles::find(id);
  if (!file) return std::nullopt;
  return std::string(file->text());
}

// --- the manifest ----------------------------------------------------------------

const std::vector<std::pair<std::string, std::string>>& ManifestResources::assetList() {
  // The order matters: manifestText pairs sizes[i] with entry i, so a reordered list pairs the
  // sizes with the wrong assets.
  static const std::vector<std::pair<std::string, std::string>> list = {
      {"assets/images/borders.png", "IMAGE"},
      {"assets/images/tarnel.png", "IMAGE"},
      {"assets/images/font_jagged_dreams.png", "IMAGE"},
      {"assets/images/gui.png", "IMAGE"},
      {"assets/images/header.png", "IMAGE"},
      {"assets/images/loading_bg.png", "IMAGE"},
      {"assets/images/sky.png", "IMAGE"},
      {"assets/images/stars.png", "IMAGE"},
      {"assets/images/textures.json", "TEXT"},
      {"assets/images/textures.png", "IMAGE"},
      {"assets/images/utility.png", "IMAGE"},
      {"assets/images/quenbrook.png", "IMAGE"},
      {"assets/languages/de.json", "TEXT"},
      {"assets/languages/en-US.json", "TEXT"},
      {"assets/languages/es-MX.json", "TEXT"},
      {"assets/languages/pt-BR.json", "TEXT"},
      {"assets/sfx/btn_down.ogg", "SOUND"},
      {"assets/sfx/btn_over.ogg", "SOUND"},
      {"assets/sfx/quenbrook-splash.ogg", "SOUND"},
  };
  return list;
}

// Only ASCII A to Z is lowered and only the three separators are mapped. For example,
// "assets/languages/en-US.json" becomes "__ASSET__assets_languages_en_us_json".
std::string ManifestResources::className(std::string_view id) {
  std::string name = "__ASSET__";
  for (char c : id) {
    if (c == '/' || c == '.' || c == '-') {
      name += '_';
    } else if (c >= 'A' && c <= 'Z') {
      name += static_cast<char>(c - 'A' + 'a');
    } else {
      name += c;
    }
  }
  return name;
}

// A sizes vector whose length differs from the list throws before any output is built, so a
// partial manifest is never returned.
std::string ManifestResources::manifestText(const std::vector<std::int32_t>& sizes) {
  const auto& list = assetList();
  if (sizes.size() != list.size()) throw std::invalid_argument("one size per asset is needed");
  Value assets = Value::array();
  for (std::size_t i = 0; i < list.size(); ++i) {
    assets.push(Value::map({{"size", sizes[i]},
                            {"type", list[i].second},
                            {"className", className(list[i].first)},
                            {"id", list[i].first}}));
  }
  // ordered_json keeps the insertion order in the dump. The assets array is stored as orvane's
  // serialized string, not as nested JSON, and parseManifest expects that form.
  nlohmann::ordered_json manifest;
  manifest["name"] = nullptr;
  manifest["assets"] = orvane::Serializer::write(assets);
  manifest["rootPath"] = nullptr;
  manifest["version"] = 2;
  manifest["libraryArgs"] = nlohmann::ordered_json::array();
  manifest["libraryType"] = nullptr;
  return manifest.dump();
}

std::vector<ManifestResources::Asset> ManifestResources::parseManifest(std::string_view text) {
  // With exceptions off, bad JSON parses to a discarded value that is not an object, so it takes
  // the same throw as valid non-object JSON.
  nlohmann::json manifest = nlohmann::json::parse(text, nullptr, false);
  if (!manifest.is_object()) throw std::runtime_error("the manifest is not a JSON object");
  auto assetsText = manifest.find("assets");
  if (assetsText == manifest.end() || !assetsText->is_string()) throw std::runtime_error("the manifest has no assets");
  Value assets;
  // Any Unserializer failure is rewrapped as std::runtime_error, so callers handle one exception
  // type for every fault in the manifest.
  try {
    assets = orvane::Unserializer::read(assetsText->get<std::string>());
  } catch (const std::exception& error) {
    throw std::runtime_error(std::string("the manifest's assets cannot be read: ") + error.what());
  }
  if (!assets.isArray()) throw std::runtime_error("the manifest's assets are not a list");
  std::vector<Asset> result;
  for (const Value& entry : assets.asArray()) {
    // Only the id is checked; type, className and size are converted from whatever the entry
    // holds.
    if (!entry.get("id").isString()) throw std::runtime_error("a manifest entry has no id");
    result.push_back({entry.get("id").asString(), entry.get("type").toString(), entry.get("className").toString(),
                      entry.get("size").toInt(0)});
  }
  return result;
}

// --- registration ------------------------------------------------------------------

void ManifestResources::registerLibrary(const std::string& name, std::shared_ptr<Library> library) {
  // A second registration under the same name replaces the first library.
  libraries()[name] = std::move(library);
}

std::shared_ptr<ManifestResources::Library> ManifestResources::getLibrary(const std::string& name) {
  auto found = libraries().find(name);
  // An unknown name gives nullptr rather than inserting an empty slot.
  return found == libraries().end() ? nullptr : found->second;
}

std::string ManifestResources::applicationFolder() {
  std::error_code error;
  // On Linux /proc/self/exe links to the running binary. If that fails, the working directory is
  // used instead. If that also fails, the path is empty and the result is just "/".
  std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  std::filesystem::path folder = error ? std::filesystem::current_path(error) : executable.parent_path();
  std::string text = folder.string();
  if (text.empty() || text.back() != '/') text += '/';
  return text;
}

void ManifestResources::init(const Value& config) {
  // All static state is reset first, so calling init again replaces the earlier results instead of
  // adding to them.
  preloadLibraries.clear();
  preloadLibraryNames.clear();
  rootPath.reset();
  if (config.isMap() && config.has("rootPath")) {
    std::string path = config.get("rootPath").toString();
    // A trailing slash is always ensured: "data" becomes "data/", and an empty rootPath becomes
    // "/".
    if (path.empty() || path.back() != '/') path += '/';
    rootPath = path;
  }
  if (!rootPath) rootPath = applicationFolder();

  // The files are embedded: the root path is where they came from, not where
  // they are read.
  std::vector<Asset> assets;
  // A missing or unreadable manifest is only logged. The empty asset list then registers an empty
  // library, and every lookup in it misses.
  if (const orvane::platform::EmbeddedFile* manifest = orvane::platform::EmbeddedFiles::find(kManifestPath)) {
    try {
      assets = parseManifest(manifest->text());
    } catch (const std::exception& error) {
      ORVANE_LOG(std::string("Cannot read the asset manifest: ") + error.what());
    }
  } else {
    ORVANE_LOG("The asset manifest is missing");
  }
  // A size mismatch is only logged; the asset stays in the library and is still served.
  for (const Asset& asset : assets) {
    const orvane::platform::EmbeddedFile* file = orvane::platform::EmbeddedFiles::find(asset.id);
    if (!file || file->size != static_cast<std::size_t>(asset.size)) {
      ORVANE_LOG("Embedded asset " + asset.id + " does not match the manifest");
    }
  }
  registerLibrary("default", std::make_shared<Library>(std::move(assets)));

  if (auto library = getLibrary("default")) {
    preloadLibraries.push_back(library);
  } else {
    preloadLibraryNames.push_back("default");
  }
}
