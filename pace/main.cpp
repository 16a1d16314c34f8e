// glacimo-pace: plays the real game headless with player strategies for a
// span of game time and writes, for a designer, what happened: minute rows,
// purchases, the time to each milestone, and plots.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "pace/PaceOptions.h"
#include "pace/PaceOutput.h"

int main(int argc, char** argv) {
  const PaceCommandLine commandLine = parsePaceCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (commandLine.helpRequested) {
    std::cout << paceUsage();
    return 0;
  }
  if (!commandLine.options) {
    std::cerr << "glacimo-pace: " << commandLine.error << "\n(see glacimo-pace --help)\n";
    return 2;
  }
  return runPaceProgram(*commandLine.options, std::cout, std::cerr);
}
