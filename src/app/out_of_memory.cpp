/*
 * Ends the program with one line on stderr when memory runs out, whether in operator new or in
 * Bullet, Recast or Detour. Allocations made before EndProgramWhenOutOfMemory is called are not
 * covered.
 */
#include "app/out_of_memory.h"

#include <DetourAlloc.h>
#include <LinearMath/btAlignedAllocator.h>
#include <RecastAlloc.h>
#include <unistd.h>

#include <cstdlib>
#include <new>

namespace gw {

namespace {

// Allocates nothing.
[[noreturn]] void OutOfMemory() {
    static constexpr char line[] = "grimwalk: out of memory\n";
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line, sizeof line - 1);
    // Skips destructors and exit handlers, which might allocate again.
    std::_Exit(1);
}

// The libraries use what their allocators give unchecked, or check it in places only.
void* LibraryMemory(size_t size) {
    if (void* memory = std::malloc(size)) return memory;
    OutOfMemory();
}
void* BulletMemory(size_t size) {
    return LibraryMemory(size);
}
void* RecastMemory(size_t size, rcAllocHint) {
    return LibraryMemory(size);
}
void* DetourMemory(size_t size, dtAllocHint) {
    return LibraryMemory(size);
}

}  // namespace

void EndProgramWhenOutOfMemory() {
    // The handler does not return, so a failing plain new ends here and throws no bad_alloc.
    std::set_new_handler(OutOfMemory);
    btAlignedAllocSetCustom(BulletMemory, std::free);
    rcAllocSetCustom(RecastMemory, std::free);
    dtAllocSetCustom(DetourMemory, std::free);
}

}  // namespace gw
