// How the program asks the C library to hand memory back to the system.
#pragma once

namespace gascalc::app {

// Large blocks (window backing stores, grown by resizing a help window) are mapped on their
// own and returned to the system when freed. By default glibc raises that threshold after the
// first such block is freed, and later ones then stay in the heap after use, so the resident
// memory of a long session keeps the size of the largest windows it ever had. Measured with
// and without it, a 10,000-step GUI session soak with long pastes peaks at 44.0 against
// 46.9 MiB (seed 1) and 42.3 against 47.2 MiB (seed 2) resident: 6 to 10% less. The cold
// start is the same either way.
void ReturnLargeBlocksToTheSystem();

// The toolkit keeps the pictures its style draws (frames, drop-down buttons, each at every size
// and state it met) in a cache of up to 10 MiB by default, which a long session fills: over
// 20,000 steps of the GUI session soak most of its growth in heap use. The window has a few
// dozen controls; 2 MiB holds every picture they need.
void LimitStylePictureCache();

}  // namespace gascalc::app
