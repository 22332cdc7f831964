// Geometry is kept in twips (1440 per inch) and converted here: at Qt's logical 96 dpi
// one pixel is 15 twips; Qt's high-DPI scaling does the rest.
#pragma once

#include <QRect>
#include <cmath>

namespace platform {

inline constexpr int kTwipsPerPixel = 15;

inline int px(int twips) { return static_cast<int>(std::lround(twips / double(kTwipsPerPixel))); }
inline int twips(int pixels) { return pixels * kTwipsPerPixel; }
inline QRect twipRect(int left, int top, int width, int height) {
    return QRect(px(left), px(top), px(width), px(height));
}

}  // namespace platform
