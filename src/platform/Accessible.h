// Names for screen readers.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Gives the control the name a screen reader speaks for it. An editable combo box's edit
// field, which takes the focus, gets the same name.
void setAccessibleName(QWidget* control, const QString& name);

}  // namespace platform
