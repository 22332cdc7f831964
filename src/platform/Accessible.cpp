#include "platform/Accessible.h"

#include <QComboBox>
#include <QLineEdit>

namespace platform {

void setAccessibleName(QWidget* control, const QString& name) {
    control->setAccessibleName(name);
    if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
        combo->lineEdit()->setAccessibleName(name);
}

}  // namespace platform
