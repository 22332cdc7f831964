// Names for screen readers.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Gives the control the name a screen reader speaks for it. A combo box is heard by that
// name with its text as its value (not by its text, as Qt's own combo box is on Linux);
// an editable one's edit field, where typing goes, gets the same name.
void setAccessibleName(QWidget* control, const QString& name);

}  // namespace platform
