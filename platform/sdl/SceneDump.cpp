/*
 * Walks a node tree depth first and streams it straight into an indented JSON text, with no
 * document built in between. Each node opens an object, writes its own fields, then recurses into
 * its children inside an array before closing, so the nesting of the calls is the nesting of the
 * output. One writer is shared by the whole walk, so keys, values and start and end calls must
 * stay paired and in order.
 */
#include "platform/sdl/SceneDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "platform/core/Node.h"
#include "platform/core/NodeDescription.h"

namespace platform {

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Floats widen to double before printing, so 0.1f comes out as 0.10000000149011612.
void writePair(Writer& writer, const char* key, float first, float second, const char* firstName, const char* secondName) {
  writer.Key(key);
  writer.StartObject();
  writer.Key(firstName);
  writer.Double(first);
  writer.Key(secondName);
  writer.Double(second);
  writer.EndObject();
}

void writeRect(Writer& writer, const char* key, const Rect& rect) {
  writer.Key(key);
  writer.StartObject();
  writer.Key("x");
  writer.Double(rect.origin.x);
  writer.Key("y");
  writer.Double(rect.origin.y);
  writer.Key("width");
  writer.Double(rect.size.width);
  writer.Key("height");
  writer.Double(rect.size.height);
  writer.EndObject();
}

// The recursive call leaves visibleArea null, which keeps that key on the root alone.
void writeNode(Writer& writer, Node& node, const Rect* visibleArea = nullptr) {
  writer.StartObject();
  if (visibleArea) writeRect(writer, "visibleArea", *visibleArea);
  writer.Key("class");
  writer.String(node.className());
  writer.Key("name");
  // Passing the length keeps a name whole even with a zero byte inside it.
  writer.String(node.name().c_str(), static_cast<rapidjson::SizeType>(node.name().size()));
  writer.Key("visible");
  writer.Bool(node.isVisible());
  // A node's position is its anchor's place in its parent, so the parent's transform takes it to the world.
  const Vec2 world = node.parent() ? node.parent()->convertToWorldSpace(node.position()) : node.position();
  writePair(writer, "position", world.x, world.y, "x", "y");
  writeRect(writer, "box", node.worldBoundingBox());
  writePair(writer, "anchor", node.anchorPoint().x, node.anchorPoint().y, "x", "y");
  writePair(writer, "scale", node.scaleX(), node.scaleY(), "x", "y");
  writer.Key("opacity");
  writer.Uint(node.opacity());
  writer.Key("z");
  writer.Int(node.localZOrder());

  // A fresh description per node keeps one node's values from showing up on the next. The checks
  // below ask whether a value is present, not what it is: a disabled node still gets "enabled":
  // false.
  NodeDescription description;
  node.describe(description);
  if (description.text) {
    writer.Key("text");
    writer.String(description.text->c_str(), static_cast<rapidjson::SizeType>(description.text->size()));
  }
  if (description.frameName) {
    writer.Key("frame");
    writer.String(description.frameName->c_str(), static_cast<rapidjson::SizeType>(description.frameName->size()));
  }
  if (description.enabled) {
    writer.Key("enabled");
    writer.Bool(*description.enabled);
  }
  writer.Key("children");
  writer.StartArray();
  for (Node* child : node.children()) writeNode(writer, *child);
  writer.EndArray();
  writer.EndObject();
}

}  // namespace

std::string sceneToJson(Node& root, const Rect& visibleArea) {
  rapidjson::StringBuffer buffer;
  Writer writer(buffer);
  writeNode(writer, root, &visibleArea);
  return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}

}  // namespace platform
