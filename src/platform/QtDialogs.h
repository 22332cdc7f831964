// Qt's own dialogs (the file dialog where the desktop has none of its own, the print
// dialog and its properties) read as the rest of the program: the Japanese texts that Qt's
// translation lacks, and a file dialog wide enough for what its columns show.
#pragma once

class QCoreApplication;

namespace platform {

// The texts, by Qt's context and English text, that qtbase_ja lacks. Installed after
// qtbase_ja, so that it is asked first; it answers nothing for any other text.
void installMissingQtTexts(QCoreApplication& app);

// From now on, every Qt file dialog that is shown gets its size, type and date columns and
// its list of places as wide as their contents, and grows to hold them (within the
// screen's available area); again when it lists another folder.
void fitFileDialogsToTheirContents(QCoreApplication& app);

}  // namespace platform
