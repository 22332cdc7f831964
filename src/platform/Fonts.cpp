#include "platform/Fonts.h"

#include <QStringList>

namespace platform {
namespace {
const QStringList& Families() {
    static const QStringList families = {QStringLiteral("ＭＳ Ｐゴシック"),
                                         QStringLiteral("MS PGothic"),
                                         QStringLiteral("IPAPGothic"),
                                         QStringLiteral("Noto Sans CJK JP")};
    return families;
}
}  // namespace

QFont UiFont(double pointSize, bool bold, bool italic) {
    QFont font;
    font.setFamilies(Families());
    font.setPointSizeF(pointSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

QFont DefaultFont() { return UiFont(9); }

}  // namespace platform
