#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/sdl/DesktopOptions.h"

namespace platform {

// The outcome of reading the command line: options to run with, a request
// for help or for the version, or an error that names the offending flag.
struct CommandLine {
  std::optional<DesktopOptions> options;
  bool helpRequested = false;
  std::string error;
  bool versionRequested = false;

  // 0 for help or the version, 2 for an error; meaningless when options are set.
  int exitStatus() const { return helpRequested || versionRequested ? 0 : 2; }
};

// Reads the program's arguments (without the program name); defaultAssets is used without --assets,
// serverVariable (the value of $GLACIMO_SERVER, empty when unset) without --server.
CommandLine parseCommandLine(const std::vector<std::string>& arguments, const std::string& defaultAssets,
                             const std::string& serverVariable = "");

// The --help text.
std::string usageText();

}  // namespace platform
