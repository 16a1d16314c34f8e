/*
 * Hands out method handles that write each call into the host's list and keep its count of open
 * handles.
 */
#include "platform/testing/FakeHost.h"

namespace platform {

namespace {

class RecordedMethod : public HostMethod {
 public:
  // The handle keeps a reference to the host, so the host must outlive it.
  RecordedMethod(FakeHost& host, std::string description) : host_(host), description_(std::move(description)) {
    ++host_.openHandles;
  }
  ~RecordedMethod() override { --host_.openHandles; }
  void callVoid() override { host_.calls.push_back(description_); }

 private:
  FakeHost& host_;
  std::string description_;
};

}  // namespace

std::unique_ptr<HostMethod> FakeHost::findStaticMethod(const std::string& className, const std::string& methodName,
                                                       const std::string& signature) {
  // The class name takes no part in the match: "showGAD ()V" is offered for every class.
  if (!offered.empty() && !offered.count(methodName + " " + signature)) return nullptr;
  return std::make_unique<RecordedMethod>(*this, className + "." + methodName + " " + signature);
}

}  // namespace platform
