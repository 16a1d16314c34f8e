#pragma once

#include <filesystem>
#include <fstream>
#include <string>

// Writes bytes to file, for pictures and schedules made by a test.
inline void writeFile(const std::filesystem::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A few bytes that stand for a picture: the server never decodes what it serves.
inline std::string pictureBytes(const std::string& name) { return "\x89PNG\r\n\x1a\n" + name + std::string(1, '\0'); }
