#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orvane/Value.h"

// The asset manifest: the nineteen files the game carries inside itself,
// each with its type, size and the name of its embedded-data holder. `init`
// reads the manifest (itself an embedded file), builds the asset library
// "default" from it and registers that library, through which an asset is
// asked for by its exact project path ("assets/images/header.png").
//
// The manifest is generated from the files at build time (tools/manifest), so
// its sizes always match what is embedded.
class ManifestResources {
 public:
  ManifestResources() = delete;

  struct Asset {
    std::string id;         // the project path
    std::string type;       // "IMAGE", "TEXT" or "SOUND"
    std::string className;  // the embedded-data holder's name
    std::int32_t size = 0;  // bytes
  };

  // Assets served from the embedded files by exact id.
  class Library {
   public:
    explicit Library(std::vector<Asset> assets);
    bool exists(std::string_view id) const;
    const Asset* asset(std::string_view id) const;
    // The embedded bytes; empty when the id is not in the library.
    std::span<const std::uint8_t> getBytes(std::string_view id) const;
    std::optional<std::string> getText(std::string_view id) const;
    const std::vector<Asset>& assets() const { return assets_; }

   private:
    std::vector<Asset> assets_;
  };

  // The manifest's own path among the embedded files.
  static constexpr const char* kManifestPath = "manifest/default.json";

  static inline std::vector<std::shared_ptr<Library>> preloadLibraries;
  static inline std::vector<std::string> preloadLibraryNames;
  static inline std::optional<std::string> rootPath;

  // config: an anonymous record (a string-keyed map) or null.
  static void init(const orvane::Value& config);

  static void registerLibrary(const std::string& name, std::shared_ptr<Library> library);
  static std::shared_ptr<Library> getLibrary(const std::string& name);

  // The nineteen assets in manifest order: id and type.
  static const std::vector<std::pair<std::string, std::string>>& assetList();
  // "__ASSET__" + the id in lower case with "/", "." and "-" written "_".
  static std::string className(std::string_view id);
  // The manifest text for assets of these sizes (in assetList order).
  static std::string manifestText(const std::vector<std::int32_t>& sizes);
  // Reads a manifest text; throws std::runtime_error when it is not one.
  static std::vector<Asset> parseManifest(std::string_view text);

 private:
  static std::string applicationFolder();
};
