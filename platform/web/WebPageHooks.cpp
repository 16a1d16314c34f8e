// What the page asks of the running game: the save's value of a key and the
// running scene, which the browser tests read instead of pixels, where a
// design point lies on the canvas, where they tap, the frames' counts and
// times, which the benchmark reads, and the game's own decoding of a picture.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/Scene.h"
#include "platform/core/Stage.h"
#include "platform/core/View.h"
#include "platform/sdl/SceneDump.h"
#include "platform/sdl/SdlTextureLoader.h"
#include "platform/services/KeyValueStore.h"
#include "platform/web/IndexedDbStore.h"
#include "platform/web/WebRunner.h"

namespace {

// The last answer, alive until the next call: the page copies it out at once.
const char* answer(std::string text) {
  static std::string kept;
  kept = std::move(text);
  return kept.c_str();
}

}  // namespace

// The store's text of key; "" when the game is not running or the key has no entry.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glacimo_store_value(const char* key) {
  platform::WebRunner* runner = platform::WebRunner::running();
  if (!runner || !key) return answer("");
  return answer(static_cast<platform::KeyValueStore&>(runner->store()).getString(key));
}

// The running scene as JSON (see SceneDump.h); "null" before it runs.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glacimo_scene() {
  platform::WebRunner* runner = platform::WebRunner::running();
  platform::Scene* scene = runner ? runner->stage().runningScene() : nullptr;
  if (!scene) return answer("null");
  platform::Stage& stage = runner->stage();
  return answer(platform::sceneToJson(*scene, {stage.visibleOrigin(), stage.visibleSize()}));
}

// The canvas pixel of a design point, as "x y".
extern "C" EMSCRIPTEN_KEEPALIVE const char* glacimo_design_to_canvas(float x, float y) {
  platform::WebRunner* runner = platform::WebRunner::running();
  if (!runner || !runner->stage().view()) return answer("");
  const platform::Vec2 pixel = runner->stage().view()->worldToFramePixel({x, y});
  return answer(std::to_string(pixel.x) + " " + std::to_string(pixel.y));
}

// Animation frames run so far.
extern "C" EMSCRIPTEN_KEEPALIVE long glacimo_frames_run() {
  platform::WebRunner* runner = platform::WebRunner::running();
  return runner ? runner->framesRun() : 0;
}

// Animation frames that showed something new and were drawn so far.
extern "C" EMSCRIPTEN_KEEPALIVE long glacimo_frames_drawn() {
  platform::WebRunner* runner = platform::WebRunner::running();
  return runner ? runner->framesDrawn() : 0;
}

// When (performance.now(), ms) the production screen was first drawn; 0 before.
extern "C" EMSCRIPTEN_KEEPALIVE double glacimo_first_production_frame() {
  platform::WebRunner* runner = platform::WebRunner::running();
  return runner ? runner->firstProductionFrame() : 0;
}

// The game's work per animation frame since the last clear, as "count p50 p99 worst" in ms; clear starts anew.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glacimo_frame_times(int clear) {
  platform::WebRunner* runner = platform::WebRunner::running();
  if (!runner) return answer("0 0 0 0");
  platform::FrameTimeHistogram& times = runner->frameTimes();
  const std::string text = std::to_string(times.count()) + " " + std::to_string(times.percentile(0.5) * 1000) + " " +
                           std::to_string(times.percentile(0.99) * 1000) + " " + std::to_string(times.worst() * 1000);
  if (clear) times = {};
  return answer(text);
}

// The game's own decoding of the picture file at path, as "WIDTHxHEIGHT:checksum" (FNV-1a of its RGBA,
// in hexadecimal), which the browser tests compare with the picture worker's; "failed" when it decodes nothing.
extern "C" EMSCRIPTEN_KEEPALIVE const char* glacimo_picture_checksum(const char* path) {
  platform::SdlTextureLoader loader;
  const auto texture = path ? loader.loadFile(path) : nullptr;
  const auto pixels = texture ? texture->pixels() : nullptr;
  if (!pixels) return answer("failed");
  std::uint32_t hash = 0x811c9dc5;
  for (const std::uint8_t byte : pixels->rgba) hash = (hash ^ byte) * 0x01000193;
  char text[64];
  std::snprintf(text, sizeof text, "%dx%d:%x", pixels->width, pixels->height, hash);
  return answer(text);
}
