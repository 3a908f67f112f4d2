#pragma once

namespace gw {

// From here on, memory that runs out (through new, or the allocators of Bullet, Recast and Detour) ends
// the program at once with "grimwalk: out of memory" on stderr and exit status 1. Nothing is unwound:
// much of what would unwind (destructors, coroutine steps, the physics and navigation libraries) must
// not throw, and a teardown needs memory of its own.
void EndProgramWhenOutOfMemory();

}  // namespace gw
