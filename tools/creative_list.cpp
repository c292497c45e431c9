// Prints the creative list as the game shows it in English, one line per
// stack: "index type". Scripts that drive the inventory by mouse find the
// page and slot of a kind from it instead of keeping a copy of the order.
//
//   creative_list

#include <iostream>
#include <string>

#include "app/Language.h"
#include "content/BlockInfo.h"
#include "orvane/Log.h"

int main() {
  // The tables' notes on loading are not part of the listing.
  orvane::Log::setSink([](const std::string& line) { std::cerr << line << "\n"; });
  Language::loadEnglish();
  BlockInfo::initBlockData();
  const auto& list = BlockInfo::creativeInventory;
  for (std::size_t i = 0; i < list.size(); ++i) std::cout << i << " " << list[i].type << "\n";
  return 0;
}
