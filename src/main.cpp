#include <exception>
#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "orvane/platform/SdlMessageBox.h"

// An error that nothing else catches ends the program here, with a message
// box titled "Error" (never shown while STONEWICK_NO_MESSAGE_BOX is set) and
// the exit code -1.
int main(int argc, char** argv) {
  try {
    return ApplicationMain::main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::exception& error) {
    orvane::platform::SdlMessageBox::showError("Error", error.what());
  } catch (...) {
    orvane::platform::SdlMessageBox::showError("Error", "Unknown error");
  }
  return -1;
}
