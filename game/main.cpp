// The desktop host: reads the command line and the touch script, starts the
// game library with the server and fan page they name, and hands the game to
// the desktop runner; or exports or imports the saved game and exits.
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/SaveSummary.h"
#include "game/GlacimoGame.h"
#include "platform/sdl/CommandLine.h"
#include "platform/sdl/DesktopRunner.h"
#include "platform/sdl/SaveTransfer.h"
#include "platform/services/Log.h"
#include "platform/store/DataFolder.h"
#include "state/GameData.h"

namespace {

constexpr int kUsageError = 2;

// Debug lines are asked for with --verbose or GLACIMO_VERBOSE set to anything but "" or "0".
bool debugLinesWanted(const platform::DesktopOptions& options) {
  const char* variable = std::getenv("GLACIMO_VERBOSE");
  return options.verbose || (variable && *variable && std::string(variable) != "0");
}

// The art installed beside this program, when it is an installed one; else the source tree's.
std::string defaultAssetsFolder() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return GLACIMO_DEFAULT_ASSETS_DIR;
  const std::filesystem::path installed = (program.parent_path() / GLACIMO_INSTALLED_ASSETS_DIR).lexically_normal();
  if (!std::filesystem::is_directory(installed / "xhd", error)) return GLACIMO_DEFAULT_ASSETS_DIR;
  return installed.string();
}

int refuse(const std::string& message) {
  std::cerr << "glacimo: " << message << "\n(see glacimo --help)\n";
  return kUsageError;
}

}  // namespace

int main(int argc, char** argv) {
  const char* serverVariable = std::getenv("GLACIMO_SERVER");
  const platform::CommandLine commandLine = platform::parseCommandLine(
      std::vector<std::string>(argv + 1, argv + argc), defaultAssetsFolder(), serverVariable ? serverVariable : "");
  if (commandLine.helpRequested) {
    std::cout << platform::usageText();
    return 0;
  }
  if (commandLine.versionRequested) {
    std::cout << "glacimo " << GLACIMO_VERSION << "\n";
    return 0;
  }
  if (!commandLine.options) return refuse(commandLine.error);
  const platform::DesktopOptions& options = *commandLine.options;
  platform::showDebugLines(debugLinesWanted(options));

  if (options.exportSave || options.importSave) {
    const platform::SaveTransfer transfer{options.dataDir.value_or(platform::defaultDataFolder()),
                                          options.exportSave.value_or(options.importSave.value_or("")),
                                          GameData::savedEntries(), saveSummary};
    return options.exportSave ? platform::exportSave(transfer, std::cout, std::cerr)
                              : platform::importSave(transfer, std::cout, std::cerr);
  }

  // Everything is checked before the runner opens the saved game.
  platform::TouchScript script;
  if (options.script) script = platform::loadTouchScript(*options.script, options.seconds);
  if (script.error) return refuse(*script.error);
  GameStart game = glacimoGame({options.server, options.facebookPage});
  // The command line has checked the server already, so only the fan page can be refused here.
  if (!game.application) return refuse("--facebook-page: " + game.error);

  platform::DesktopRunner runner(options, std::move(script.events), glacimoSiteUrl(), GameData::savedEntries());
  if (!runner.launch(std::move(game.application))) return runner.failedLaunchStatus();
  return runner.run();
}
