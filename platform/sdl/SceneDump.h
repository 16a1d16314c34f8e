#pragma once

#include <string>

namespace platform {

class Node;

// The tree under root as JSON: for every node its class, name, visibility,
// world position and world bounding box (design points), anchor, scale,
// opacity, z-order, what it shows (text, frame, enabled state) and children
// in drawing order.
std::string sceneToJson(Node& root);

}  // namespace platform
