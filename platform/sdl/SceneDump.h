#pragma once

#include <string>

#include "platform/core/Geometry.h"

namespace platform {

class Node;

// The tree under root as JSON: for every node its class, name, visibility,
// world position and world bounding box (design points), anchor, scale,
// opacity, z-order, what it shows (text, frame, enabled state) and children
// in drawing order; the root also gives the part of the world that the frame
// shows, as "visibleArea".
std::string sceneToJson(Node& root, const Rect& visibleArea);

}  // namespace platform
