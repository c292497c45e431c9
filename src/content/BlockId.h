#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A block or item id as the world holds it: a small handle into one table of
// id strings, so the block grid, lighting and drawing compare and index by
// integer. The text appears only where ids cross into files, languages and
// recipes.
//
// Handle 0 is "air", which is also what an empty layer and a missing id read
// as; the empty id "" is the same handle, as the kind table files the air
// record under both. Every other text gets its own handle the first time it is
// seen, whether or not a kind exists for it, so an id that only a save file
// knows survives being read and written again.
class BlockId {
 public:
  using Handle = std::uint16_t;
  // Handles are 16 bits; the table refuses to grow past this.
  static constexpr std::size_t kMaxIds = 65536;

  constexpr BlockId() noexcept = default;
  // Interns the text. Throws std::length_error when the table is full.
  explicit BlockId(std::string_view id);

  static constexpr BlockId air() noexcept { return BlockId(); }
  static constexpr BlockId fromHandle(Handle handle) noexcept {
    BlockId id;
    id.handle_ = handle;
    return id;
  }
  // The id already interned for this text, without adding it.
  static std::optional<BlockId> lookup(std::string_view id) noexcept;
  // How many handles exist (air included).
  static std::size_t count() noexcept;

  constexpr Handle handle() const noexcept { return handle_; }
  constexpr bool isAir() const noexcept { return handle_ == 0; }
  // The id text; "air" for handle 0. A handle beyond the table reads "air".
  const std::string& name() const noexcept;

  friend constexpr bool operator==(BlockId a, BlockId b) noexcept = default;

 private:
  Handle handle_ = 0;
};

template <>
struct std::hash<BlockId> {
  std::size_t operator()(BlockId id) const noexcept { return id.handle(); }
};
