#include "app/memory_tuning.h"

#include <cstdlib>  // defines __GLIBC__ on a glibc system

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <QPixmapCache>

namespace gascalc::app {

void LimitStylePictureCache() {
  QPixmapCache::setCacheLimit(2 * 1024);  // KiB
}

void ReturnLargeBlocksToTheSystem() {
#if defined(__GLIBC__)
  // Setting the threshold explicitly also turns off its dynamic raising.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

}  // namespace gascalc::app
