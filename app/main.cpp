// The desktop program: reads the command line and the touch script, points
// the game at its server and fan page, and hands the game to the desktop runner.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/GameApp.h"
#include "platform/sdl/CommandLine.h"
#include "platform/sdl/DesktopRunner.h"
#include "state/Utils.h"

namespace {

constexpr int kUsageError = 2;

int refuse(const std::string& message) {
  std::cerr << "glacimo: " << message << "\n(see glacimo --help)\n";
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  const char* serverVariable = std::getenv("GLACIMO_SERVER");
  const platform::CommandLine commandLine = platform::parseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), GLACIMO_DEFAULT_ASSETS_DIR, serverVariable ? serverVariable : "");
  if (commandLine.helpRequested) {
    std::cout << platform::usageText();
    return 0;
  }
  if (!commandLine.options) return refuse(commandLine.error);
  const platform::DesktopOptions& options = *commandLine.options;

  // Everything is checked before the runner opens the saved game.
  platform::TouchScript script;
  if (options.script) script = platform::loadTouchScript(*options.script, options.seconds);
  if (script.error) return refuse(*script.error);
  // The command line has checked the address already.
  if (options.server) Utils::setServer(*options.server);

  if (options.facebookPage && !Utils::setFacebookPage(*options.facebookPage)) {
    return refuse("--facebook-page wants an http:// or https:// address, not \"" + *options.facebookPage + "\"");
  }

  platform::DesktopRunner runner(options, std::move(script.events), Utils::SITE_URL);
  if (!runner.launch(std::make_unique<GameApp>())) return runner.failedLaunchStatus();
  return runner.run();
}
