/*
 * Interns id text into one process-wide table. The constructor adds unseen text and returns its
 * handle, lookup only reads, and name turns a handle back into text. Air sits at handle 0 from the
 * start, so count is at least 1.
 */
#include "content/BlockId.h"

#include <deque>
#include <stdexcept>
#include <unordered_map>

namespace {

struct IdTable {
  // A deque keeps every name at a fixed address, so the index can key on
  // views of the stored names.
  std::deque<std::string> names;
  std::unordered_map<std::string_view, BlockId::Handle> index;

  IdTable() {
    names.emplace_back("air");
    index.emplace(names.back(), 0);
    index.emplace(std::string_view(), 0);
  }
};

IdTable& table() {
  static IdTable instance;
  return instance;
}

}  // namespace

BlockId::BlockId(std::string_view id) {
  IdTable& t = table();
  auto found = t.index.find(id);
  if (found != t.index.end()) {
    handle_ = found->second;
    return;
  }
  // A new handle is the current name count; with 3 names it is 3. The check throws before a handle
  // of 65536 would wrap to 0 in 16 bits.
  if (t.names.size() >= kMaxIds) {
    throw std::length_error("Too many different block ids (the limit is 65536)");
  }
  handle_ = static_cast<Handle>(t.names.size());
  // The name is stored before it is indexed, so the key views the table's own copy and not the
  // caller's buffer.
  t.names.emplace_back(id);
  t.index.emplace(t.names.back(), handle_);
}

std::optional<BlockId> BlockId::lookup(std::string_view id) noexcept {
  const IdTable& t = table();
  auto found = t.index.find(id);
  if (found == t.index.end()) return std::nullopt;
  return fromHandle(found->second);
}

std::size_t BlockId::count() noexcept { return table().names.size(); }

const std::string& BlockId::name() const noexcept {
  const IdTable& t = table();
  return handle_ < t.names.size() ? t.names[handle_] : t.names.front();
}
