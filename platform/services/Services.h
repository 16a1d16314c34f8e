#pragma once

namespace platform {

class Audio;
class Clock;
class FacebookShare;
class HostBridge;
class HttpClient;
class KeyValueStore;
class MessageBox;
class Random;
class UrlOpener;

// One of each service the game reaches, owned by the backend (desktop or
// test) that installs them; none of them may be missing.
struct ServiceSet {
  Audio* audio = nullptr;
  KeyValueStore* store = nullptr;
  HttpClient* http = nullptr;
  UrlOpener* urlOpener = nullptr;
  FacebookShare* facebook = nullptr;
  HostBridge* host = nullptr;
  MessageBox* messageBox = nullptr;
  Clock* clock = nullptr;
  Random* random = nullptr;
};

// The services the game reaches from anywhere. A backend installs them all
// at once with an InstalledServices before the first scene runs, and they
// are removed all at once when it ends; the game never owns or replaces them.
class Services {
 public:
  Audio& audio() const { return need(set_.audio); }
  KeyValueStore& store() const { return need(set_.store); }
  HttpClient& http() const { return need(set_.http); }
  UrlOpener& urlOpener() const { return need(set_.urlOpener); }
  FacebookShare& facebook() const { return need(set_.facebook); }
  HostBridge& host() const { return need(set_.host); }
  MessageBox& messageBox() const { return need(set_.messageBox); }
  Clock& clock() const { return need(set_.clock); }
  Random& random() const { return need(set_.random); }

  // The set installed now; every pointer is null while none is.
  const ServiceSet& installed() const { return set_; }

 private:
  friend class InstalledServices;
  // A service of the installed set; reaching one while none is installed stops the program.
  template <class T>
  static T& need(T* service) {
    if (!service) failWithoutServices();
    return *service;
  }
  [[noreturn]] static void failWithoutServices();

  ServiceSet set_;
};

// The process-wide service registry.
Services& services();

// Installs a whole set of services for as long as it lives; afterwards the
// set installed before it is back (none at all for the first one). A test
// that swaps one service copies installed(), changes it and installs that.
class InstalledServices {
 public:
  // Installs set, which must be complete.
  explicit InstalledServices(const ServiceSet& set);
  ~InstalledServices();
  InstalledServices(const InstalledServices&) = delete;
  InstalledServices& operator=(const InstalledServices&) = delete;

 private:
  ServiceSet previous_;
};

}  // namespace platform
