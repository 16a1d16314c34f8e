#pragma once

#include <string>
#include <string_view>

namespace platform {

// The game's persistent state: text, integer and flag entries by key.
// Every setter is durable once it returns; getters are served from memory.
// Reading an entry stored under another type: an integer or flag read of a
// text entry parses it as a decimal integer (flags: non-zero is true), else
// gives the default; a text read of an integer or flag entry gives its
// decimal text.
class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // The text stored under key, or defaultValue when there is none.
  virtual std::string getString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  // The integer stored under key, or defaultValue when there is none.
  virtual int getInteger(std::string_view key, int defaultValue = 0) const = 0;
  // The flag stored under key, or defaultValue when there is none.
  virtual bool getBool(std::string_view key, bool defaultValue = false) const = 0;

  // Stores a text entry, replacing any entry of the key.
  virtual void setString(std::string_view key, std::string_view value) = 0;
  // Stores an integer entry, replacing any entry of the key.
  virtual void setInteger(std::string_view key, int value) = 0;
  // Stores a flag entry, replacing any entry of the key.
  virtual void setBool(std::string_view key, bool value) = 0;

  // Opens a transaction: until the matching commitTransaction() every set is
  // seen by the getters at once and reaches the save together with the
  // others, all of them or none. Transactions nest; the outermost commits.
  virtual void beginTransaction() = 0;
  // Closes the innermost open transaction; closing the outermost saves its sets.
  virtual void commitTransaction() = 0;
};

}  // namespace platform
