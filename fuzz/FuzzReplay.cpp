// Runs a fuzz target once on every file of the folders named on the command
// line: the committed seeds and the inputs that once made it fail.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/FuzzTarget.h"

namespace {

std::vector<std::uint8_t> readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

int main(int argc, char** argv) {
  int inputs = 0;
  for (int arg = 1; arg < argc; ++arg) {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(argv[arg], error)) {
      if (!entry.is_regular_file()) continue;
      const std::vector<std::uint8_t> bytes = readAll(entry.path());
      LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
      ++inputs;
    }
    if (error) {
      std::fprintf(stderr, "%s: %s\n", argv[arg], error.message().c_str());
      return 1;
    }
  }
  std::printf("%d inputs replayed\n", inputs);
  // A folder without inputs means the corpus went missing, not that all is well.
  return inputs > 0 ? 0 : 1;
}
