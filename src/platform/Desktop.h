// The desktop around the program: opening a document with the user's usual viewer, and
// Qt's own strings, numbers and dates in Japanese.
#pragma once

#include <QString>

class QCoreApplication;

namespace platform {

// Opens the file with the desktop's "open" action; failures are silent.
void openDocument(const QString& path);

// Loads Qt's Japanese translations (qtbase_ja) when they are installed, and the texts they
// lack (platform/QtDialogs.h).
void installJapaneseTranslations(QCoreApplication& app);

// Makes Qt's system locale Japanese (ja_JP), whatever LANG, LC_ALL or LANGUAGE say, so that
// Qt's own dialogs (the file dialog's sizes and dates) read as the rest of the program.
// Qt reads the system locale from the environment once, at its first use: this runs before
// the application object and anything else that asks Qt for a locale. The environment is
// given back as it was, for the C library and the programs started from here.
void useJapaneseSystemLocale();

// What every start of the program does before its first window: the application name,
// Qt's Japanese translations, Japanese as the default locale, the default font, and Qt's
// file dialogs fitted to their contents.
void prepareApplication(QCoreApplication& app);

namespace testing {
// In test mode openDocument only records the paths it was asked to open.
void setRecordOpenedDocuments(bool on);
QStringList takeOpenedDocuments();
}  // namespace testing

}  // namespace platform
