/*
 * Decides which names may be served as pictures and opens them. A name passes through a check of
 * its characters and ending, then through fileOf(), which resolves it on disk and confirms that it
 * lies directly in the folder. Both problemWith(), which explains a refusal in words, and open(),
 * which yields the descriptor with its size and media type, rest on these same two steps.
 */
#include "server/PictureFolder.h"

#include <algorithm>
#include <array>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>

namespace server {

namespace {

constexpr std::size_t kMaxNameLength = 128;

// The media type of a picture file name's ending, or nothing.
const char* mediaTypeOf(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, const char*>, 5> kTypes = {{
      {".png", "image/png"},
      {".jpg", "image/jpeg"},
      {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},
      {".webp", "image/webp"},
  }};
  for (const auto& [ending, type] : kTypes) {
    // The name must be longer than the ending, and case counts: "a.png" matches, ".png" and
    // "a.PNG" do not.
    if (name.size() > ending.size() && name.substr(name.size() - ending.size()) == ending) return type;
  }
  return nullptr;
}

bool plainCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '_' ||
         c == '-';
}

}  // namespace

PictureFolder::PictureFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

bool PictureFolder::isPictureName(std::string_view name) {
  // With no slash among the plain characters and no leading dot, a name can be neither a path, nor
  // "..", nor a hidden file.
  if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
  return std::all_of(name.begin(), name.end(), plainCharacter) && mediaTypeOf(name) != nullptr;
}

std::optional<std::filesystem::path> PictureFolder::fileOf(std::string_view name) const {
  if (!isPictureName(name)) return std::nullopt;
  std::error_code error;
  const auto root = std::filesystem::canonical(folder_, error);
  if (error) return std::nullopt;
  // A symbolic link in the folder may point anywhere; only what resolves inside the folder is served.
  const auto file = std::filesystem::canonical(root / name, error);
  // Both paths are canonical, so comparing the parent with root is exact; a link into a subfolder
  // is refused as well.
  if (error || file.parent_path() != root || !std::filesystem::is_regular_file(file, error)) return std::nullopt;
  return file;
}

std::optional<std::string> PictureFolder::problemWith(std::string_view name) const {
  if (!isPictureName(name)) {
    return "\"" + std::string(name) +
           "\" is not a picture file name (letters, digits and ._- ending in .png, .jpg, .jpeg, .gif or .webp)";
  }
  const auto file = fileOf(name);
  if (!file) return "picture \"" + std::string(name) + "\" is not a file in " + folder_.string();
  std::error_code error;
  if (std::filesystem::file_size(*file, error) > kMaxPictureBytes || error) {
    return "picture \"" + std::string(name) + "\" is larger than 8 MiB";
  }
  return std::nullopt;
}

std::optional<Picture> PictureFolder::open(std::string_view name) const {
  const auto file = fileOf(name);
  if (!file) return std::nullopt;
  FileDescriptor opened(::open(file->c_str(), O_RDONLY | O_CLOEXEC));
  struct stat status {};
  // Type and size are asked of the open descriptor, not the path, so they describe the very file
  // that will be sent even if the name is replaced meanwhile.
  if (!opened || ::fstat(opened.get(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(status.st_size);
  if (size > kMaxPictureBytes) return std::nullopt;
  // The type is never null here, since fileOf() accepted the name; it follows the requested name,
  // not a link's target.
  return Picture{std::move(opened), size, mediaTypeOf(name)};
}

}  // namespace server
