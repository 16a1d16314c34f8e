#pragma once

#include <optional>
#include <string>

// What a host may change before the game starts; a field left unset keeps the game's own value.
struct GameSettings {
  // The gift server's site address, "http://host[:port]" or "https://...".
  std::optional<std::string> server;
  // The fan page the Facebook share opens, an http:// or https:// address.
  std::optional<std::string> facebookPage;
};
