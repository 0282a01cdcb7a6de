#pragma once
// Process memory: how large blocks are handed back to the system, and what the process holds.
//
//   returnLargeBlocks()  makes every heap block of 256 KiB or more a mapping of its own, returned
//                        to the system as soon as it is freed. Without it the C library raises
//                        that threshold after the first large block is freed, and later blocks
//                        of a few megabytes (downloaded packs, decoded clips) are carved from the
//                        heap, where freeing them leaves the pages held: the process then grows
//                        with every pack it has ever loaded. Call once at start; idempotent.
//   residentBytes()      the resident set of the process now (0 where it cannot be read).

#include <cstddef>

namespace engine::memory {

void returnLargeBlocks();
std::size_t residentBytes();

}  // namespace engine::memory
