#include "app/memory_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on a glibc system

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace gascalc::app {

void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
  // Setting the threshold explicitly also turns off its dynamic raising.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
  // One heap for every thread: the helper threads of the program (the early font loading, the
  // toolkit's own) allocate little, and a heap of their own would stay resident for good.
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace gascalc::app
