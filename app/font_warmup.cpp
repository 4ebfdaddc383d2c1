#include "app/font_warmup.h"

#include <fontconfig/fontconfig.h>

namespace gascalc::app {

FontConfigurationWarmup::FontConfigurationWarmup() {
  try {
    // The loaded configuration becomes the library's current one, which the toolkit then
    // finds ready. Failing to load is not ours to report: the toolkit tries again itself.
    loader_ = std::thread([] { FcInit(); });
  } catch (const std::system_error&) {
    // No thread: the toolkit loads the configuration itself, as it would anyway.
  }
}

void FontConfigurationWarmup::Finish() {
  if (loader_.joinable()) loader_.join();
}

}  // namespace gascalc::app
