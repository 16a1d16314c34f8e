#pragma once

#include <memory>
#include <string>

#include "game/GameSettings.h"
#include "platform/core/Application.h"

// The game that glacimoGame makes, or, when the settings are refused, no game and the reason.
struct GameStart {
  std::unique_ptr<platform::Application> application;
  std::string error;
};

// The game library's one entry point for every host (the desktop program, a phone's activity):
// applies the host's settings and makes the game for the host's backend to launch.
GameStart glacimoGame(const GameSettings& settings);

// The game's site, which a host's LINE and Facebook shares link to; the server setting changes it.
const std::string& glacimoSiteUrl();
