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

// The services the game reaches from anywhere. The backend (desktop or test)
// owns the real objects and installs them here before the first scene runs;
// the game never owns or replaces them.
class Services {
 public:
  Audio& audio() const { return *audio_; }
  KeyValueStore& store() const { return *store_; }
  HttpClient& http() const { return *http_; }
  UrlOpener& urlOpener() const { return *urlOpener_; }
  FacebookShare& facebook() const { return *facebook_; }
  HostBridge& host() const { return *host_; }
  MessageBox& messageBox() const { return *messageBox_; }
  Clock& clock() const { return *clock_; }
  Random& random() const { return *random_; }

  void setAudio(Audio& audio) { audio_ = &audio; }
  void setStore(KeyValueStore& store) { store_ = &store; }
  void setHttp(HttpClient& http) { http_ = &http; }
  void setUrlOpener(UrlOpener& opener) { urlOpener_ = &opener; }
  void setFacebook(FacebookShare& facebook) { facebook_ = &facebook; }
  void setHost(HostBridge& host) { host_ = &host; }
  void setMessageBox(MessageBox& box) { messageBox_ = &box; }
  void setClock(Clock& clock) { clock_ = &clock; }
  void setRandom(Random& random) { random_ = &random; }

 private:
  Audio* audio_ = nullptr;
  KeyValueStore* store_ = nullptr;
  HttpClient* http_ = nullptr;
  UrlOpener* urlOpener_ = nullptr;
  FacebookShare* facebook_ = nullptr;
  HostBridge* host_ = nullptr;
  MessageBox* messageBox_ = nullptr;
  Clock* clock_ = nullptr;
  Random* random_ = nullptr;
};

// The process-wide service registry.
Services& services();

}  // namespace platform
