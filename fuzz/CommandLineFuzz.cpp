// The command line: arguments are the input split at its newlines, and any
// arguments give options, help, the version or an error that says what is wrong.
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "platform/sdl/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments(1);
  for (std::size_t at = 0; at < size; ++at) {
    if (data[at] == '\n') {
      arguments.emplace_back();
    } else {
      arguments.back() += static_cast<char>(data[at]);
    }
  }
  const platform::CommandLine line = platform::parseCommandLine(arguments, "assets", "");
  if (!line.options && !line.helpRequested && !line.versionRequested && line.error.empty()) std::abort();
  return 0;
}
