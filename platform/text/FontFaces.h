#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/text/FontLocation.h"

struct _TTF_Font;

namespace platform {

// A few open faces of one font, each set to one pixel size, so the texts a
// screen keeps changing at different sizes (the balance, the rate) are laid
// out from glyphs each face keeps, instead of every change of size clearing
// the one cache and reading the glyphs from the file again. A face of a CJK
// font holds about a megabyte of tables, so at most kFaces are open; a size
// none is set to takes the face least recently asked for.
class FontFaces {
 public:
  static constexpr std::size_t kFaces = 3;

  // The faces of location; the font engine must run until every face is
  // closed (closeAll, or the destructor).
  explicit FontFaces(FontLocation location) : location_(std::move(location)) {}
  ~FontFaces() { closeAll(); }
  FontFaces(const FontFaces&) = delete;
  FontFaces& operator=(const FontFaces&) = delete;

  // A face set to pixelSize; null, with the reason in failure, when the font
  // cannot be opened or set to that size.
  _TTF_Font* sizedTo(int pixelSize, std::string& failure);
  // How many faces are open.
  std::size_t open() const { return faces_.size(); }
  // Closes every face.
  void closeAll();

 private:
  struct Face {
    _TTF_Font* font;
    int pixelSize;
    std::uint64_t lastAsked;
  };

  FontLocation location_;
  std::vector<Face> faces_;
  std::uint64_t asks_ = 0;
};

}  // namespace platform
