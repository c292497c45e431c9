#include <exception>
#include <string>
#include <vector>

#include "app/ApplicationMain.h"
#include "orvane/Log.h"
#include "orvane/platform/NoDisplayError.h"
#include "orvane/platform/SdlMessageBox.h"

// An error that nothing else catches ends the program here, with the line
// "Error: <message>" on standard error, a message box titled "Error" (never
// shown while STONEWICK_NO_MESSAGE_BOX is set) and the exit code -1. Without
// a display there is nothing to show a box on: the line alone tells the
// player ("Error: Cannot open the window: …").
int main(int argc, char** argv) {
  try {
    return ApplicationMain::main(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const orvane::platform::NoDisplayError& error) {
    orvane::Log::tell(std::string("Error: ") + error.what());
  } catch (const std::exception& error) {
    orvane::platform::SdlMessageBox::showError("Error", error.what());
  } catch (...) {
    orvane::platform::SdlMessageBox::showError("Error", "Unknown error");
  }
  return -1;
}
