/*
 * Turns "--window-<name>=<value>" command-line arguments into WindowAttributes fields.
 * applyCommandLine builds a table that maps each attribute name to a setter lambda. It splits
 * every prefixed argument at its first '=' and hands the value text to the matching setter. The
 * setter parses the text with one of the three helpers and writes the field only when the whole
 * text parses and lies in range. Arguments without the prefix or without '=' pass through, in
 * their original order, to the returned list.
 */
#include "orvane/platform/WindowAttributes.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>

namespace orvane::platform {
namespace {

// Accepts exactly "true"/"1" or "false"/"0", case-sensitive. Anything else, such as "TRUE", "yes"
// or an empty string, returns false and leaves out unchanged.
bool parseBool(std::string_view text, bool& out) {
  if (text == "true" || text == "1") {
    out = true;
    return true;
  }
  if (text == "false" || text == "0") {
    out = false;
    return true;
  }
  return false;
}

// Sizes and sample counts: a whole number in a sane range.
bool parseInt(std::string_view text, int& out, int low, int high) {
  int value = 0;
  // from_chars must consume the whole text. "12px" stops at 'p' and is refused, and so are "", "
  // 5" and "+5", since from_chars takes no plus sign. A value too large for int sets a non-zero
  // errc.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
  out = value;
  return true;
}

bool parseDouble(std::string_view text, double& out) {
  double value = 0;
  // Same whole-text rule as parseInt. NaN, infinity and negatives are refused, so 0 is the lowest
  // frame rate this can set, and 1000 is the highest.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0 ||
      value > 1000) {
    return false;
  }
  out = value;
  return true;
}

}  // namespace

std::vector<std::string> WindowAttributes::applyCommandLine(const std::vector<std::string>& arguments) {
  using Setter = std::function<bool(std::string_view)>;
  // The table is rebuilt on each call and its lambdas capture this. The title setter takes any
  // text, including empty, and always reports success. Setter results are discarded below.
  const std::map<std::string_view, Setter> setters = {
      {"width", [this](std::string_view v) { return parseInt(v, width, 1, 16384); }},
      {"height", [this](std::string_view v) { return parseInt(v, height, 1, 16384); }},
      {"title", [this](std::string_view v) { return title = std::string(v), true; }},
      {"resizable", [this](std::string_view v) { return parseBool(v, resizable); }},
      {"borderless", [this](std::string_view v) { return parseBool(v, borderless); }},
      {"hidden", [this](std::string_view v) { return parseBool(v, hidden); }},
      {"alwaysOnTop", [this](std::string_view v) { return parseBool(v, alwaysOnTop); }},
      {"allowHighDPI", [this](std::string_view v) { return parseBool(v, allowHighDPI); }},
      {"fullscreen", [this](std::string_view v) { return parseBool(v, fullscreen); }},
      {"maximized", [this](std::string_view v) { return parseBool(v, maximized); }},
      {"minimized", [this](std::string_view v) { return parseBool(v, minimized); }},
      {"frameRate", [this](std::string_view v) { return parseDouble(v, frameRate); }},
      {"depth", [this](std::string_view v) { return parseBool(v, depth); }},
      {"stencil", [this](std::string_view v) { return parseBool(v, stencil); }},
      {"vsync", [this](std::string_view v) { return parseBool(v, vsync); }},
      {"antialiasing", [this](std::string_view v) { return parseInt(v, antialiasing, 0, 16); }},
      {"colorDepth", [this](std::string_view v) { return parseInt(v, colorDepth, 16, 32); }},
  };
  constexpr std::string_view kPrefix = "--window-";
  std::vector<std::string> rest;
  for (const std::string& argument : arguments) {
    std::string_view text(argument);
    auto equals = text.find('=');
    // "--window-width" (no '=') and "--fullscreen=true" (no prefix) both go to rest unchanged.
    if (text.substr(0, kPrefix.size()) != kPrefix || equals == std::string_view::npos) {
      rest.push_back(argument);
      continue;
    }
    // For "--window-width=1280", the prefix is 9 characters and '=' sits at 14, so the name is
    // "width" (offset 9, length 5) and the value is "1280".
    std::string_view name = text.substr(kPrefix.size(), equals - kPrefix.size());
    auto setter = setters.find(name);
    // A prefixed argument with '=' is consumed even when its name is unknown or its value fails to
    // parse; neither case reaches rest.
    if (setter != setters.end()) setter->second(text.substr(equals + 1));
  }
  return rest;
}

}  // namespace orvane::platform
