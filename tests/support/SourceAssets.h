#pragma once

#include <string>

namespace orvane::test {

// Makes a file of the source tree ("assets/images/quenbrook.png") an
// embedded file under the same path, as the game executable carries it, for
// tests of code that loads the game's own assets. The bytes stay for the
// rest of the run; asking again for the same path does nothing.
void embedSourceFile(const std::string& path);

}  // namespace orvane::test
