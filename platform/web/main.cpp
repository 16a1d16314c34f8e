// The browser host: reads the page's settings, starts the game library with
// them, fetches the one art folder that the canvas's size picks and hands the
// game to the web runner, whose frames then run on the browser's animation frames.
#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "app/DisplayChoice.h"
#include "game/GlacimoGame.h"
#include "platform/services/Log.h"
#include "platform/services/SaveSchema.h"
#include "platform/web/IndexedDbStore.h"
#include "platform/web/WebRunner.h"
#include "state/GameData.h"

namespace {

constexpr const char* kFontPath = "/font/glacimo.otf";
constexpr const char* kArtRoot = "/art";

// The page's setting of name (config.json), or nothing.
EM_JS(char*, glacimoPageSetting, (const char* name), {
  const value = GlacimoPage.setting(UTF8ToString(name));
  return value === undefined ? 0 : stringToNewUTF8(String(value));
});
// Fetches art folder into /art/<folder>, then calls glacimo_art_fetched.
EM_JS(void, glacimoFetchArt, (const char* folder), { GlacimoPage.fetchArt(UTF8ToString(folder)); });
EM_JS(void, glacimoStartFailed, (const char* why), { GlacimoPage.startFailed(UTF8ToString(why)); });

std::optional<std::string> pageSetting(const char* name) {
  char* value = glacimoPageSetting(name);
  if (!value) return std::nullopt;
  std::string text(value);
  std::free(value);
  return text;
}

// The game made but not yet launched, while its art is fetched.
std::unique_ptr<platform::Application> waiting;
std::unique_ptr<platform::WebRunner> runner;

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void glacimo_art_fetched(int fetched) {
  if (!waiting) return;
  if (!fetched) {
    glacimoStartFailed("the game's pictures could not be loaded");
    return;
  }
  runner = std::make_unique<platform::WebRunner>(glacimoSiteUrl(), GameData::savedEntries());
  runner->launch(std::move(waiting), kFontPath, kArtRoot, [] { glacimoStartFailed("the game could not start"); });
}

// Why text, a save picked for import, cannot replace the save: "" when it can.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glacimo_import_problem(const char* text) {
  static std::string answer;
  platform::ValueTable table;
  if (!text || !platform::readSaveEntries(text, table)) {
    answer = "the file is not a saved game";
    return answer.c_str();
  }
  const std::vector<std::string> problems = GameData::savedEntries().problems(table);
  answer = problems.empty() ? "" : problems.front();
  return answer.c_str();
}

int main() {
  GameStart game = glacimoGame({pageSetting("server"), pageSetting("facebookPage")});
  if (!game.application) {
    platform::log("the page's settings are refused: %s", game.error.c_str());
    glacimoStartFailed(("config.json: " + game.error).c_str());
    return 1;
  }
  waiting = std::move(game.application);
  const platform::Size frame = platform::WebRunner::pageFrame();
  glacimoFetchArt(chooseDisplay(frame.width, frame.height).folders.front().c_str());
  return 0;
}
