/*
 * Turns a frame's longer side into a density and folders: 960 x 640 gives 8/3, "hd" before "sd".
 */
#include "app/DisplayChoice.h"

DisplayChoice chooseDisplay(float width, float height) {
  if (width >= 1440 || height >= 1440) return {4.0, {"xhd", "hd", "sd"}};
  if (width >= 960 || height >= 960) return {8.0 / 3, {"hd", "sd"}};
  return {1.0, {"sd"}};
}
