#include "app/ApplicationMain.h"

#include <functional>
#include <memory>
#include <optional>

#include "app/Main.h"
#include "app/ManifestResources.h"
#include "app/WebAddresses.h"
#include "orvane/Log.h"
#include "orvane/platform/FileLock.h"
#include "orvane/platform/FileSystem.h"
#include "orvane/platform/SdlMessageBox.h"
#include "orvane/platform/SdlRunner.h"

using orvane::Value;

int ApplicationMain::main(const std::vector<std::string>& arguments) { return create(Value(), arguments); }

Value ApplicationMain::windowAttributes() {
  Value context = Value::map({
      {"antialiasing", 0},
      {"background", 0xFFFFFF},
      {"colorDepth", 32},
      {"depth", true},
      {"hardware", true},
      {"stencil", true},
      {"type", Value()},
      {"vsync", true},
  });
  return Value::map({
      {"allowHighDPI", false},
      {"alwaysOnTop", false},
      {"borderless", false},
      {"context", context},
      {"element", Value()},
      {"frameRate", 30},
      {"fullscreen", false},
      {"height", 360},
      {"hidden", false},
      {"maximized", false},
      {"minimized", false},
      {"parameters", Value::map()},
      {"resizable", true},
      {"title", "Stonewick 2"},
      {"width", 900},
      {"x", Value()},
      {"y", Value()},
  });
}

void ApplicationMain::applyConfig(Value& attributes, const Value& config) {
  if (!config.isMap()) return;
  Value context = attributes.get("context");
  for (const auto& [key, value] : config.asMap()) {
    if (attributes.has(key)) {
      attributes.set(key, value);
    } else if (context.has(key)) {
      context.set(key, value);
    }
  }
}

orvane::platform::WindowAttributes ApplicationMain::toPlatform(const Value& attributes,
                                                               const std::vector<std::string>& arguments) {
  orvane::platform::WindowAttributes window;
  Value context = attributes.get("context");
  window.width = attributes.get("width").toInt(window.width);
  window.height = attributes.get("height").toInt(window.height);
  window.title = attributes.get("title").toString();
  window.resizable = attributes.get("resizable").toBool(window.resizable);
  window.borderless = attributes.get("borderless").toBool(window.borderless);
  window.hidden = attributes.get("hidden").toBool(window.hidden);
  window.alwaysOnTop = attributes.get("alwaysOnTop").toBool(window.alwaysOnTop);
  window.allowHighDPI = attributes.get("allowHighDPI").toBool(window.allowHighDPI);
  window.fullscreen = attributes.get("fullscreen").toBool(window.fullscreen);
  window.maximized = attributes.get("maximized").toBool(window.maximized);
  window.minimized = attributes.get("minimized").toBool(window.minimized);
  window.frameRate = attributes.get("frameRate").toNumber(window.frameRate);
  window.depth = context.get("depth").toBool(window.depth);
  window.stencil = context.get("stencil").toBool(window.stencil);
  window.vsync = context.get("vsync").toBool(window.vsync);
  window.antialiasing = context.get("antialiasing").toInt(window.antialiasing);
  window.colorDepth = context.get("colorDepth").toInt(window.colorDepth);
  window.applyCommandLine(arguments);
  return window;
}

int ApplicationMain::create(const Value& config, const std::vector<std::string>& arguments) {
  ManifestResources::init(config);
  WebAddresses::applyCommandLine(arguments);
  return runLocked(
      [] {
        auto app = std::make_unique<Main>();
        app->setMeta("build", "200");
        app->setMeta("company", "Quenbrook");
        app->setMeta("file", "Stonewick 2");
        app->setMeta("name", "Stonewick 2");
        app->setMeta("packageName", "com.quenbrook.stonewick2");
        app->setMeta("version", Main::VERSION);
        return app;
      },
      [&config, &arguments](orvane::platform::Application& app) {
        Value attributes = windowAttributes();
        applyConfig(attributes, config);
        // The embedded library needs no preloading: the runner reports the
        // preload complete before the first frame.
        orvane::platform::SdlRunner runner(app, toPlatform(attributes, arguments));
        return runner.run();
      });
}

int ApplicationMain::runLocked(const std::function<std::unique_ptr<orvane::platform::Application>()>& makeApp,
                               const std::function<int(orvane::platform::Application& app)>& run) {
  // Declared first, so that it goes last: after the game object, whose
  // scenes and world may still write as they go, and after the writes still
  // queued in the background, when the run ends by an error too. Let go
  // earlier, another copy could take the folder while this one still writes
  // its files.
  std::optional<orvane::platform::FileLock> lock;
  struct WritesLandFirst {
    ~WritesLandFirst() { orvane::platform::FileSystem::waitForBackgroundWrites(); }
  } writesLandFirst;
  std::unique_ptr<orvane::platform::Application> app = makeApp();

  // Before the window opens and before the game reads or writes anything in
  // its storage folder. Asking for the folder creates it when missing; the
  // lock file is made beside it, the only thing a first copy writes here.
  std::optional<std::string> folder = orvane::platform::FileSystem::storageFolder();
  if (!folder) {
    // The game still runs (its title screen, settings for this run), but
    // keeps nothing: said once, here, rather than by every save that fails
    // later, or by none when the files went somewhere else.
    const std::string message = "Stonewick 2 cannot keep its files: its storage folder cannot be used (" +
                                orvane::platform::FileSystem::storageFolderProblem() +
                                "). The game runs, but no world can be created or saved, and settings are not kept.";
    ORVANE_LOG("Error: " + message);
    orvane::platform::SdlMessageBox::showError("Stonewick 2", message);
  } else {
    lock.emplace(*folder + "/running.lock");
    if (lock->state() == orvane::platform::FileLock::State::Busy) {
      orvane::platform::SdlMessageBox::tellError(
          "Stonewick 2", "Stonewick 2 is already running with the storage folder " + *folder + ".");
      return kAlreadyRunning;
    }
    // A folder that cannot be locked (a read-only disk, a file system without
    // locks, something other than a file in the lock's place) keeps the game
    // from nothing: it runs as it did before the lock.
    if (lock->state() == orvane::platform::FileLock::State::Unusable) {
      ORVANE_LOG("Running without the lock on the storage folder: " + lock->reason());
    }
  }
  return run(*app);
}
