// Loading the system's font configuration early, on a second thread.
//
// The first text the window measures makes the toolkit load the font configuration (the
// configuration files and the font list, a quarter of the whole start-up on Linux). Nothing
// before that needs it, so it is loaded on a second thread from the program's first moment,
// side by side with the toolkit's start and the building of the window. Measured side by
// side with and without it (bench/bench_startup.py's way, three runs of 100 to 150 pairs), it
// takes 2.9 to 4.0% (median 3.3%) off the cold start's wall time; peak memory is the same.
#pragma once

#include <thread>

namespace gascalc::app {

class FontConfigurationWarmup {
 public:
  FontConfigurationWarmup();
  ~FontConfigurationWarmup() { Finish(); }
  FontConfigurationWarmup(const FontConfigurationWarmup&) = delete;
  FontConfigurationWarmup& operator=(const FontConfigurationWarmup&) = delete;

  // Waits until the configuration is loaded; call before the first text is measured.
  void Finish();

 private:
  std::thread loader_;
};

}  // namespace gascalc::app
