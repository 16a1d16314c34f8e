#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/sdl/BandWorkers.h"
#include "platform/sdl/SdlHandles.h"

namespace platform {

class PictureSpans;

// A picture the canvas draws from: 32-bit pixels with their spans, and
// whatever owns them, kept until the picture is drawn.
struct BlitSource {
  const std::uint32_t* pixels = nullptr;  // the top-left pixel
  std::ptrdiff_t pitch = 0;               // bytes from one row to the next
  bool abgr = false;                      // R, G, B, A bytes (ABGR8888) rather than ARGB8888
  const PictureSpans* spans = nullptr;
  std::shared_ptr<const void> owner;
};

// The fills and unscaled blits of one frame into an ARGB8888 surface, with
// the pixels SDL's own fill and blits would give. They are held until flush
// and then drawn in order, each without the pixels that later opaque ones
// cover anyway: a screen's background under its panels is never copied. They
// land band by band of rows, each band staying in the processor's cache, the
// bands shared out among a few threads; any number of threads gives the same pixels.
class CanvasFrame {
 public:
  // Draws into canvas on workers threads in all (the flushing one included).
  explicit CanvasFrame(SDL_Surface& canvas, int workers = BandWorkers::defaultCount())
      : canvas_(canvas), workers_(workers) {}
  const SDL_Surface& canvas() const { return canvas_; }
  // How many threads draw the bands.
  int workers() const { return workers_.count(); }

  // Fills the whole canvas with one pixel value, as a clear does.
  void fill(std::uint32_t pixel) { fill(pixel, {0, 0, canvas_.w, canvas_.h}); }
  // Fills area of the canvas (cut to the canvas) with one pixel value.
  void fill(std::uint32_t pixel, const SDL_Rect& area);
  // Blends area of source (lying inside it) by its own alpha, unscaled and
  // tinted, with its top-left corner at target, limited to clip (inside the canvas).
  void blit(const SDL_Rect& clip, const BlitSource& source, const SDL_Rect& area, SDL_Point target,
            Color4B tint = {255, 255, 255, 255});
  // Draws everything held so far.
  void flush();

 private:
  // Canvas columns [left, right) of one row; empty when right <= left.
  struct Columns {
    int left = 0;
    int right = 0;
  };
  struct Held {
    BlitSource source;  // no pixels for a fill
    std::uint32_t fillPixel;
    Color4B tint;
    SDL_Rect area;     // of the source
    SDL_Point target;  // where the area's top-left corner lands
    SDL_Rect visible;  // the canvas pixels it may change
    std::size_t firstHidden;
  };

  // Works out what later draws hide, then draws, in canvas rows [top, bottom).
  void drawBand(int top, int bottom);
  // Adds the columns of canvas row y that held covers with opaque pixels.
  static void coverWith(const Held& held, int y, Columns& covered);
  // Draws the columns of canvas row y of held that no later draw covers.
  void drawVisible(const Held& held, int y);
  // Draws canvas columns [left, right) of row y of held.
  void draw(const Held& held, int y, int left, int right);

  SDL_Surface& canvas_;
  std::vector<Held> held_;
  // For each held draw, for each row it may change: the columns later ones cover.
  std::vector<Columns> hidden_;
  // Per canvas row while flushing: columns covered by the draws after the current one.
  std::vector<Columns> covered_;
  BandWorkers workers_;
};

}  // namespace platform
