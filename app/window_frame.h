// The windows' sizes are given for the outer window, frame and caption bar included, as the
// calculator was laid out on Windows XP at 96 DPI. Qt sizes a top-level window by its inside,
// and the frame a window manager draws is unknown until the window is mapped, so the inside
// is the outer size less the frame those layouts assumed.
#pragma once

#include <QRect>
#include <QSize>

#include "schema/controls.h"

namespace gascalc::app {

enum class WindowBorder { Fixed, Sizable };

inline constexpr int kCaptionBarHeight = 26;  // caption 25 plus its bottom line
inline constexpr int kFixedFrameWidth = 3;
inline constexpr int kSizingFrameWidth = 4;

inline QSize InsideSize(const Rect& outer, WindowBorder border) {
  const int frame = border == WindowBorder::Fixed ? kFixedFrameWidth : kSizingFrameWidth;
  return QSize(outer.width - 2 * frame, outer.height - 2 * frame - kCaptionBarHeight);
}

inline QRect ToQRect(const Rect& rect) {
  return QRect(rect.left, rect.top, rect.width, rect.height);
}

}  // namespace gascalc::app
