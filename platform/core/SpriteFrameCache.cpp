/*
 * Reads sprite sheets into a map from frame name to frame. Loading resolves the sheet's path,
 * parses the XML, checks the format, fetches the image through the texture cache and only then
 * adds frames, so a sheet that fails as a whole leaves the map untouched. A single bad frame is
 * skipped and counted instead. The small parsers return empty results for absent or malformed
 * values, which lets parseFrame reject a frame with one test.
 */
#include "platform/core/SpriteFrameCache.h"

#include <pugixml.hpp>

#include <cstdio>
#include <optional>

#include "platform/core/Resources.h"
#include "platform/core/TextureCache.h"
#include "platform/services/Log.h"

namespace platform {

namespace {

// Property-list values are written as "{x,y}" and "{{x,y},{w,h}}".
std::optional<Vec2> parsePair(const char* text) {
  Vec2 value;
  // Blanks in the pattern match any white space or none. Empty text, which is what an absent key
  // yields, does not give two values and so ends as nullopt.
  if (std::sscanf(text, " { %f , %f }", &value.x, &value.y) != 2) return std::nullopt;
  return value;
}

std::optional<Rect> parseRect(const char* text) {
  Rect value;
  if (std::sscanf(text, " { { %f , %f } , { %f , %f } }", &value.origin.x, &value.origin.y, &value.size.width,
                  &value.size.height) != 4) {
    return std::nullopt;
  }
  return value;
}

// The value element that follows <key>name</key> inside a <dict>.
pugi::xml_node dictValue(pugi::xml_node dict, const char* keyName) {
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    if (std::string_view(key.child_value()) == keyName) return key.next_sibling();
  }
  // A null node is harmless to chain on in pugixml: its name and text are empty and its children
  // are null, so callers need no check of their own.
  return {};
}

std::optional<SpriteFrame> parseFrame(pugi::xml_node dict, int format) {
  // Format 3 uses different key names from format 2 for the same four values.
  const char* rectKey = format == 3 ? "textureRect" : "frame";
  const char* offsetKey = format == 3 ? "spriteOffset" : "offset";
  const char* rotatedKey = format == 3 ? "textureRotated" : "rotated";
  const char* sizeKey = format == 3 ? "spriteSourceSize" : "sourceSize";

  const auto rect = parseRect(dictValue(dict, rectKey).child_value());
  const auto offset = parsePair(dictValue(dict, offsetKey).child_value());
  const auto original = parsePair(dictValue(dict, sizeKey).child_value());
  if (!rect || !offset || !original || rect->size.width <= 0 || rect->size.height <= 0) return std::nullopt;

  SpriteFrame frame;
  frame.rectInTexture = *rect;
  // A property list writes a boolean as an empty <true/> or <false/> element, so the element's
  // name is the value. An absent key counts as not rotated.
  frame.rotated = std::string_view(dictValue(dict, rotatedKey).name()) == "true";
  frame.offset = *offset;
  frame.originalSize = {original->x, original->y};
  return frame;
}

// For "ui/menu.plist", a texture file "menu_a.png" gives "ui/menu_a.png"; with no texture file
// named, the sheet's own name gives "ui/menu.png".
std::string siblingImageName(const std::string& sheetName, const std::string& textureFile) {
  const auto slash = sheetName.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "" : sheetName.substr(0, slash + 1);
  if (!textureFile.empty()) return folder + textureFile;
  const auto dot = sheetName.find_last_of('.');
  return sheetName.substr(0, dot) + ".png";
}

}  // namespace

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetName) {
  const auto path = resources_.fullPathFor(sheetName);
  if (!path) {
    log("sprite sheet \"%s\" not found in the resource folders", sheetName.c_str());
    return false;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(path->c_str());
  const pugi::xml_node root = document.child("plist").child("dict");
  const pugi::xml_node framesDict = dictValue(root, "frames");
  if (!parsed || framesDict.name() != std::string_view("dict")) {
    log("sprite sheet \"%s\" is damaged: %s", path->c_str(),
        parsed ? "no frames dictionary" : parsed.description());
    return false;
  }
  const pugi::xml_node metadata = dictValue(root, "metadata");
  // A sheet that states no format is read as format 2.
  const int format = dictValue(metadata, "format").text().as_int(2);
  if (format != 2 && format != 3) {
    log("sprite sheet \"%s\" has unsupported format %d", path->c_str(), format);
    return false;
  }
  const std::string imageName =
      siblingImageName(sheetName, dictValue(metadata, "textureFileName").child_value());
  auto texture = textures_.textureForFile(imageName);
  if (!texture) {
    log("sprite sheet \"%s\": its image \"%s\" cannot be loaded", path->c_str(), imageName.c_str());
    return false;
  }

  int skipped = 0;
  for (pugi::xml_node key = framesDict.child("key"); key; key = key.next_sibling("key")) {
    auto frame = parseFrame(key.next_sibling("dict"), format);
    // Compares the area as stored, so a rotated 60 x 20 frame needs 20 x 60 pixels of texture.
    // Half a pixel of slack tolerates fractional coordinates.
    const bool inside = frame && frame->areaInTexture().maxX() <= texture->pixelWidth() + 0.5f &&
                        frame->areaInTexture().maxY() <= texture->pixelHeight() + 0.5f;
    if (!inside) {
      ++skipped;
      continue;
    }
    const std::string name = key.child_value();
    frame->name = name;
    // Each stored frame shares ownership of the texture, so TextureCache::removeUnused keeps a
    // sheet's image while its frames are in this map.
    frame->texture = texture;
    // A name that is already loaded gets the newer frame, whichever sheet it came from.
    frames_[name] = std::make_shared<const SpriteFrame>(std::move(*frame));
  }
  if (skipped > 0) log("sprite sheet \"%s\": %d damaged frames skipped", path->c_str(), skipped);
  return true;
}

// The pointer belongs to the cache and lasts until a sheet with the same frame name is loaded;
// copy the frame to keep it longer, as Sprite does.
const SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& frameName) const {
  const auto found = frames_.find(frameName);
  if (found != frames_.end()) return found->second.get();
  if (reportedMissing_.first(frameName)) log("sprite frame \"%s\" not found in the loaded sheets", frameName.c_str());
  return nullptr;
}

std::vector<std::string> SpriteFrameCache::frameNames() const {
  std::vector<std::string> names;
  names.reserve(frames_.size());
  for (const auto& entry : frames_) names.push_back(entry.first);
  return names;
}

}  // namespace platform
