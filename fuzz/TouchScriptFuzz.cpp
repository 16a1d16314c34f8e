// The --script parser: any text gives events or one error, and no drag it
// accepts runs longer than the longest allowed.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "platform/sdl/TouchScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const std::optional<double> run : {std::optional<double>(), std::optional<double>(5.0)}) {
    const platform::TouchScript script = platform::parseTouchScript(text, "fuzz.txt", run);
    if (script.error && script.error->empty()) std::abort();
    for (const platform::ScriptEvent& event : script.events) {
      if (event.duration > platform::kLongestDragSeconds) std::abort();
    }
  }
  return 0;
}
