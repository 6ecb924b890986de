// How the allocator keeps freed memory for the next large buffer.
#pragma once

namespace platform::qt {

// Large buffers (the text of an SVG picture, a bitmap, a clipboard table of
// many scans) are taken from the heap and stay there once freed, instead of
// being mapped fresh from the system for every copy and handed back after
// it: a freshly mapped page costs a fault on first touch, and those faults
// made up most of the time a picture of many points took to reach the
// clipboard. Up to 256 MiB of freed memory is kept for the next copy.
void KeepFreedMemoryForReuse();

}  // namespace platform::qt
