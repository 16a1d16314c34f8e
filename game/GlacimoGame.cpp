#include "game/GlacimoGame.h"

#include "app/GameApp.h"
#include "state/Utils.h"

GameStart glacimoGame(const GameSettings& settings) {
  // A refused setting is left as it was; the host reports the reason and starts no game.
  if (settings.server && !Utils::setServer(*settings.server)) {
    return {nullptr, "the server wants an http:// or https:// address, not \"" + *settings.server + "\""};
  }
  if (settings.facebookPage && !Utils::setFacebookPage(*settings.facebookPage)) {
    return {nullptr, "the fan page wants an http:// or https:// address, not \"" + *settings.facebookPage + "\""};
  }
  return {std::make_unique<GameApp>(), ""};
}

const std::string& glacimoSiteUrl() { return Utils::SITE_URL; }
