#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace orvane::platform {

class AudioBuffer;

// Loading of the files compiled into the program, by project path
// ("assets/images/header.png").
class AssetLoader {
 public:
  template <class T>
  using Decoder = std::function<T(std::span<const std::uint8_t> bytes)>;
  template <class T>
  using Completion = std::function<void(T result)>;
  using Failure = std::function<void(const std::string& error)>;

  // Decodes an embedded file on a worker thread and hands the result to
  // `onComplete` on the main thread. A missing file or a decoder that throws
  // goes to `onError` instead (also on the main thread, never inside this
  // call). The decoder must not touch main-thread state.
  template <class T>
  static void loadAsync(const std::string& path, Decoder<T> decode, Completion<T> onComplete, Failure onError);

  // Decodes an embedded Ogg Vorbis file at once. Null when the file is
  // missing or unreadable (logged).
  static std::shared_ptr<AudioBuffer> loadAudioBuffer(const std::string& path);

 private:
  static std::span<const std::uint8_t> find(const std::string& path, bool& found);
  static void runAsync(std::function<void()> work, std::function<void()> done);
};

template <class T>
void AssetLoader::loadAsync(const std::string& path, Decoder<T> decode, Completion<T> onComplete, Failure onError) {
  struct Outcome {
    std::shared_ptr<T> result;
    std::string error;
  };
  auto outcome = std::make_shared<Outcome>();
  runAsync(
      [path, decode = std::move(decode), outcome] {
        bool found = false;
        auto bytes = find(path, found);
        if (!found) {
          outcome->error = "no embedded file '" + path + "'";
          return;
        }
        try {
          outcome->result = std::make_shared<T>(decode(bytes));
        } catch (const std::exception& error) {
          outcome->error = error.what();
        } catch (...) {
          outcome->error = "unknown error";
        }
      },
      [outcome, onComplete = std::move(onComplete), onError = std::move(onError)] {
        if (outcome->result) {
          if (onComplete) onComplete(std::move(*outcome->result));
        } else if (onError) {
          onError(outcome->error);
        }
      });
}

}  // namespace orvane::platform
