// The desktop around the program: opening a document with the user's usual viewer and
// Qt's own Japanese strings.
#pragma once

#include <QString>

class QCoreApplication;

namespace platform {

// Opens the file with the desktop's "open" action; failures are silent.
void openDocument(const QString& path);

// Loads Qt's Japanese translations (qtbase_ja) when they are installed.
void installJapaneseTranslations(QCoreApplication& app);

// What every start of the program does before its first window: the application name,
// Qt's Japanese translations and the default font.
void prepareApplication(QCoreApplication& app);

namespace testing {
// In test mode openDocument only records the paths it was asked to open.
void setRecordOpenedDocuments(bool on);
QStringList takeOpenedDocuments();
}  // namespace testing

}  // namespace platform
