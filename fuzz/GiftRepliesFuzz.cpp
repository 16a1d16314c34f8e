// The readers of the gift server's replies, each given the same body: any
// body is read or refused, never trusted.
#include <vector>

#include "fuzz/FuzzTarget.h"
#include "gifts/GiftProtocol.h"
#include "platform/services/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (platform::setLogSink([](const std::string&) {}), true);
  (void)quiet;
  const std::vector<char> body(data, data + size);
  (void)GiftProtocol::readIdentity(body);
  if (const auto month = GiftProtocol::readMonth(body)) {
    for (const auto& day : *month) {
      if (day) (void)GiftProtocol::couponPictureUrl(day->imageUrl);
    }
  }
  if (const auto claim = GiftProtocol::readClaim(body)) (void)GiftProtocol::couponPictureUrl(claim->gift.imageUrl);
  (void)GiftProtocol::readBanner(body);
  return 0;
}
