#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Writes the picture files tests need: a PNG that is only a signature and a
// header chunk (enough for loaders that read the size), and sprite-sheet
// property lists.
namespace picture_files {

inline std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char byte : bytes) {
    crc ^= static_cast<std::uint8_t>(byte);
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void appendBigEndian(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

inline void writePng(const std::filesystem::path& path, int width, int height) {
  std::filesystem::create_directories(path.parent_path());
  std::string header = "IHDR";
  appendBigEndian(header, static_cast<std::uint32_t>(width));
  appendBigEndian(header, static_cast<std::uint32_t>(height));
  header += std::string{8, 6, 0, 0, 0};  // 8-bit RGBA, no interlace
  std::string file = "\x89PNG\r\n\x1a\n";
  appendBigEndian(file, 13);
  file += header;
  appendBigEndian(file, crc32(header));
  std::ofstream(path, std::ios::binary) << file;
}

// One frame of a sheet, with its values written as the property list has them.
struct SheetFrame {
  std::string name;
  std::string rect;        // "{{x,y},{w,h}}", y down, size as shown
  bool rotated = false;
  std::string offset = "{0,0}";
  std::string sourceSize;  // "{w,h}"
};

inline void writeSheet(const std::filesystem::path& path, int format, const std::string& imageName,
                       const std::vector<SheetFrame>& frames) {
  const bool three = format == 3;
  std::ofstream out(path);
  out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n<key>frames</key>\n<dict>\n";
  for (const SheetFrame& frame : frames) {
    out << "<key>" << frame.name << "</key>\n<dict>\n"
        << "<key>" << (three ? "textureRect" : "frame") << "</key><string>" << frame.rect << "</string>\n"
        << "<key>" << (three ? "spriteOffset" : "offset") << "</key><string>" << frame.offset << "</string>\n"
        << "<key>" << (three ? "textureRotated" : "rotated") << "</key>" << (frame.rotated ? "<true/>" : "<false/>")
        << "\n<key>" << (three ? "spriteSourceSize" : "sourceSize") << "</key><string>" << frame.sourceSize
        << "</string>\n</dict>\n";
  }
  out << "</dict>\n<key>metadata</key>\n<dict>\n<key>format</key><integer>" << format
      << "</integer>\n<key>textureFileName</key><string>" << imageName << "</string>\n</dict>\n</dict>\n</plist>\n";
}

}  // namespace picture_files
