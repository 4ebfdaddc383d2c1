// How the program asks the C library to hand memory back to the system.
#pragma once

namespace gascalc::app {

// Large blocks (window backing stores, grown by resizing a help window) are mapped on their
// own and returned to the system when freed. By default glibc raises that threshold after the
// first such block is freed, and later ones then stay in the heap after use, so the resident
// memory of a long session keeps the size of the largest windows it ever had.
void ReturnLargeBlocksToTheSystem();

}  // namespace gascalc::app
