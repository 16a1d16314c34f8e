#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Baseline JPEG pictures made byte by byte: one grey channel whose every
// block is flat (one Huffman code each for "no change" and "end of block"),
// so the JPEG library decodes them to grey 128, at any size, from a few
// hundred bytes.
namespace jpeg_bytes {

inline void appendMarker(std::vector<char>& out, unsigned char marker, const std::vector<unsigned char>& body) {
  out.push_back(static_cast<char>(0xFF));
  out.push_back(static_cast<char>(marker));
  const std::size_t length = body.size() + 2;
  out.push_back(static_cast<char>(length >> 8));
  out.push_back(static_cast<char>(length & 0xFF));
  out.insert(out.end(), body.begin(), body.end());
}

inline std::vector<unsigned char> frameHeader(int width, int height) {
  return {8, static_cast<unsigned char>(height >> 8), static_cast<unsigned char>(height & 0xFF),
          static_cast<unsigned char>(width >> 8), static_cast<unsigned char>(width & 0xFF), 1, 1, 0x11, 0};
}

struct Shape {
  int width = 8;
  int height = 8;
  // 0xFF fill bytes before the frame's marker, which a decoder passes over.
  int fillBytes = 0;
  // The scan's data covers every block when true, else it stops short, as a crafted file's does.
  bool wholeScan = true;
};

// The bytes of a picture of that shape.
inline std::vector<char> grey(const Shape& shape) {
  std::vector<char> out{static_cast<char>(0xFF), static_cast<char>(0xD8)};
  out.insert(out.end(), static_cast<std::size_t>(shape.fillBytes), static_cast<char>(0xFF));
  appendMarker(out, 0xC0, frameHeader(shape.width, shape.height));
  std::vector<unsigned char> quantisation(65, 1);
  quantisation[0] = 0;
  appendMarker(out, 0xDB, quantisation);
  for (const unsigned char table : {0x00, 0x10}) {  // DC then AC table 0: one code of length 1, for symbol 0
    std::vector<unsigned char> huffman(18, 0);
    huffman[0] = table;
    huffman[1] = 1;
    appendMarker(out, 0xC4, huffman);
  }
  appendMarker(out, 0xDA, {1, 1, 0x00, 0, 63, 0});
  const std::size_t blocks = static_cast<std::size_t>((shape.width + 7) / 8) * static_cast<std::size_t>((shape.height + 7) / 8);
  // Two bits a block: the DC code, then the AC table's end of block.
  out.insert(out.end(), shape.wholeScan ? blocks / 4 + 1 : 16, 0);
  out.push_back(static_cast<char>(0xFF));
  out.push_back(static_cast<char>(0xD9));
  return out;
}

// A picture whose one fill byte after the start marker misleads a reader that
// takes each 0xFF for a marker: such a reader reads the frame's marker and
// length as a segment length of 0xC000 and lands on a 1 x 1 frame header put
// there, after the picture's end, while the decoder reads the real frame of
// width x height and unpacks that.
inline std::vector<char> disguised(int width, int height) {
  std::vector<char> out = grey({.width = width, .height = height, .fillBytes = 1, .wholeScan = false});
  const std::size_t landing = 2 + 2 + 0xC000;
  out.resize(landing, 0);
  appendMarker(out, 0xC0, frameHeader(1, 1));
  out.push_back(static_cast<char>(0xFF));
  out.push_back(static_cast<char>(0xD9));
  return out;
}

}  // namespace jpeg_bytes
