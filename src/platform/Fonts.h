// The UI font: "ＭＳ Ｐゴシック" with metric-compatible fallbacks.
#pragma once

#include <QFont>

namespace platform {

QFont UiFont(double pointSize, bool bold = false, bool italic = false);
// The window's default font (the same families at the toolkit's default size).
QFont DefaultFont();

}  // namespace platform
