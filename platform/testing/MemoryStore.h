#pragma once

#include "platform/services/KeyValueStore.h"
#include "platform/services/ValueTable.h"

namespace platform {

// A key-value store that lives only in memory, for tests and headless runs.
// It follows the same cross-type rule as the saved store.
class MemoryStore final : public KeyValueStore {
 public:
  std::string getString(std::string_view key, std::string_view defaultValue = {}) const override;
  int getInteger(std::string_view key, int defaultValue = 0) const override;
  bool getBool(std::string_view key, bool defaultValue = false) const override;

  void setString(std::string_view key, std::string_view value) override;
  void setInteger(std::string_view key, int value) override;
  void setBool(std::string_view key, bool value) override;

 private:
  ValueTable table_;
};

}  // namespace platform
