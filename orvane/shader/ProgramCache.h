#pragma once

#include <functional>
#include <map>
#include <memory>

#include "orvane/ShaderProgram.h"
#include "orvane/shader/BlendMode.h"

namespace orvane::shader {

// The programs of one built-in shader, one per blend mode, built on first
// request and kept for the life of the GL context: when the context goes
// they are freed with it (and built anew under a later one).
class ProgramCache {
 public:
  using Factory = std::function<std::shared_ptr<ShaderProgram>()>;

  std::shared_ptr<ShaderProgram> get(BlendMode mode, const Factory& make);
  bool has(BlendMode mode) const { return programs_->count(mode) != 0; }

 private:
  using Programs = std::map<BlendMode, std::shared_ptr<ShaderProgram>>;
  std::shared_ptr<Programs> programs_ = std::make_shared<Programs>();
  bool hooked_ = false;
};

}  // namespace orvane::shader
