#include "orvane/shader/ProgramCache.h"

#include "orvane/platform/GL.h"

namespace orvane::shader {

std::shared_ptr<ShaderProgram> ProgramCache::get(BlendMode mode, const Factory& make) {
  auto found = programs_->find(mode);
  if (found != programs_->end()) return found->second;
  if (!hooked_ && platform::GL::loaded()) {
    hooked_ = true;
    // Weak: the cache may be gone (static teardown) before the context is.
    std::weak_ptr<Programs> programs = programs_;
    bool* hooked = &hooked_;
    platform::GL::onUnload([programs, hooked] {
      if (auto alive = programs.lock()) {
        alive->clear();
        *hooked = false;
      }
    });
  }
  auto program = make();
  (*programs_)[mode] = program;
  return program;
}

}  // namespace orvane::shader
