#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "server/FileDescriptor.h"

namespace server {

// A picture as served: its file, opened for reading, its size and its media type.
struct Picture {
  FileDescriptor file;
  std::uint64_t size = 0;
  const char* mediaType = "";
};

// The folder of coupon and banner pictures. Only plain file names of picture
// types are served, and only files that lie inside the folder.
class PictureFolder {
 public:
  // The largest picture served; a coupon or banner is far smaller.
  static constexpr std::uintmax_t kMaxPictureBytes = 8 * 1024 * 1024;

  explicit PictureFolder(std::filesystem::path folder);

  // Whether name may name a picture: letters, digits and "._-", not starting
  // with a dot, ending in .png, .jpg, .jpeg, .gif or .webp.
  static bool isPictureName(std::string_view name);

  // Why name cannot be served from this folder, or nothing when it can.
  std::optional<std::string> problemWith(std::string_view name) const;

  // The picture called name, opened, or nothing when it is not servable.
  std::optional<Picture> open(std::string_view name) const;

  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::optional<std::filesystem::path> fileOf(std::string_view name) const;

  std::filesystem::path folder_;
};

}  // namespace server
