#pragma once

#include <string>
#include <unordered_set>

namespace platform {

// The names a fault was already logged for, so a missing picture or sound that
// the game keeps asking for is logged once, not at every use.
class ReportedNames {
 public:
  // True the first time a name is given, false ever after.
  bool first(const std::string& name) { return names_.insert(name).second; }

 private:
  std::unordered_set<std::string> names_;
};

}  // namespace platform
