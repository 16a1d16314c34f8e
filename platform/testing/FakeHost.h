#pragma once

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/services/HostBridge.h"
#include "platform/services/MessageBox.h"

namespace platform {

// A host that offers a chosen set of static methods and records their calls.
class FakeHost : public HostBridge {
 public:
  std::unique_ptr<HostMethod> findStaticMethod(const std::string& className, const std::string& methodName,
                                               const std::string& signature) override;

  // Methods the host offers, as "name signature", e.g. "showGAD ()V". Empty offers every method.
  std::set<std::string> offered;
  // Calls made, as "Class.name signature".
  std::vector<std::string> calls;
  // Handles found and not yet released.
  int openHandles = 0;
};

// Remembers message boxes instead of showing them.
class FakeMessageBox : public MessageBox {
 public:
  struct Shown {
    std::string message;
    std::string title;
  };
  void show(const std::string& message, const std::string& title) override { shown.push_back({message, title}); }
  std::vector<Shown> shown;
};

}  // namespace platform
