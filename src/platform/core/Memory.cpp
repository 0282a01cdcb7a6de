/*
 * Tunes glibc's allocator and reads the process's resident set from Linux's /proc; with another C
 * library the tuning call does nothing.
 */
#include "platform/core/Memory.h"

#include <fstream>

#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine::memory {

namespace {

constexpr int largeBlock = 256 * 1024;

}  // namespace

void returnLargeBlocks() {
#if defined(__GLIBC__)
    // Setting the threshold also turns off its dynamic raising.
    mallopt(M_MMAP_THRESHOLD, largeBlock);
#endif
}

std::size_t residentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    // The second field counts resident pages: 5000 pages of 4096 bytes give 20,480,000.
    if (!(statm >> pages >> resident)) return 0;
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    return pageSize > 0 ? resident * static_cast<std::size_t>(pageSize) : 0;
}

}  // namespace engine::memory
