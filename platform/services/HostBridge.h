#pragma once

#include <memory>
#include <string>

namespace platform {

// A static method of the host program, found by HostBridge. Releasing the
// handle (destroying it) releases the host's class reference.
class HostMethod {
 public:
  virtual ~HostMethod() = default;

  // Calls the method, which takes no arguments and returns nothing.
  virtual void callVoid() = 0;
};

// Reaches the host program that embeds the game (the phone's activity, or the desktop shell).
class HostBridge {
 public:
  virtual ~HostBridge() = default;

  // Looks up a static method by class, name and signature such as "()V"; null when the host has none.
  virtual std::unique_ptr<HostMethod> findStaticMethod(const std::string& className,
                                                       const std::string& methodName,
                                                       const std::string& signature) = 0;
};

}  // namespace platform
