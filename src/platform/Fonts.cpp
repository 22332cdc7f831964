#include "platform/Fonts.h"

#include <QStringList>

namespace platform {
namespace {
const QStringList& families() {
    static const QStringList families = {QStringLiteral("ＭＳ Ｐゴシック"),
                                         QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
                                         QStringLiteral("Noto Sans CJK JP")};
    return families;
}
}  // namespace

QFont uiFont(double pointSize, bool bold, bool italic) {
    QFont font;
    font.setFamilies(families());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont defaultFont() { return uiFont(9); }

}  // namespace platform
