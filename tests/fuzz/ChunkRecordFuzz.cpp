// A chunk record comes from a region file, which may be torn or edited. The
// reader must keep what it can and never crash; what it kept must write into
// the region's data, go through the file's text and read back the same.
//
// Input: the record as serialization text, read in a region whose registry
// and entities are those of the corpus maker.

#include <cstdint>
#include <memory>
#include <string>

#include "FuzzChunks.h"
#include "content/BlockInfo.h"
#include "orvane/SerializationError.h"
#include "orvane/Serializer.h"
#include "orvane/Unserializer.h"
#include "world/Region.h"
#include "world/WorldChunk.h"

using orvane::Value;

namespace {

// A region needs its world only to load itself; a chunk reads the region's
// registry and entity maps alone.
Region& region() {
  static Region r(nullptr, 0);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::quietLog();
  // The game builds its block table before any world loads; the reader asks
  // it which cells update every frame.
  BlockInfo::initBlockData();
  for (const char* id : fuzz::chunkRegistry()) region().registryIndex(BlockId(id));
  region().mobs = Value::map({{fuzz::kChunkMob, Value::map()}});
  region().drops = Value::map({{fuzz::kChunkDrop, Value::map()}});
  region().objects = Value::map({{fuzz::kChunkObject, Value::map()}});
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Value record;
  try {
    record = orvane::Unserializer::read(fuzz::text(data, size));
  } catch (const orvane::SerializationError&) {
    return 0;
  }
  // The region hands only a map to the chunk (anything else is logged).
  if (!record.isMap()) return 0;
  auto first = WorldChunk::make(0, 0, &region());
  first->deserialize(record);

  Value written;
  try {
    written = orvane::Unserializer::read(orvane::Serializer::write(first->serialize()));
  } catch (const orvane::SerializationError& error) {
    fuzz::fault("a chunk that was read does not write:", error.what());
  }
  auto again = WorldChunk::make(0, 0, &region());
  again->deserialize(written);
  fuzz::compareChunks(*first, *again);
  return 0;
}
