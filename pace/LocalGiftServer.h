#pragma once

#include <memory>
#include <string>

#include "pace/MemoryGiftStore.h"
#include "server/GiftSchedule.h"
#include "server/GiftService.h"

namespace platform {
class FakeHttp;
class FakeClock;
}  // namespace platform

// The gift server's own request handling, in the pacing tool's process: the
// game's gift requests, waiting in the headless backend's HTTP client, get the
// replies the server would give on the game's clock, from a schedule file.
// Picture downloads fail, as they do with a server that has no such picture.
class LocalGiftServer {
 public:
  LocalGiftServer(std::shared_ptr<const server::GiftSchedule> schedule, const platform::FakeClock& clock);

  // Answers every request the game has sent since the last call.
  void answer(platform::FakeHttp& http);
  // Gifts claimed so far.
  int claims() const { return store_.claimCount(); }

 private:
  server::Reply replyTo(const std::string& url);

  MemoryGiftStore store_;
  server::GiftService service_;
  std::size_t answered_ = 0;
};
