#pragma once

namespace platform {

// Makes every block of a megabyte or more (a decoded picture, its copies,
// the canvas) take pages of its own from the system and give them back as
// soon as it is freed. By default the C library raises that bound each time
// such a block is freed, so later pictures come from the shared heap, where
// one freed between others stays resident: the peak then differed by 12 MB
// from one run to the next. Nothing changes where the C library is not glibc.
void returnLargeBlocksWhenFreed();

}  // namespace platform
