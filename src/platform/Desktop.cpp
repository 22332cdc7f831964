#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStringList>
#include <QTranslator>
#include <QUrl>

#include "platform/Fonts.h"
#include "platform/QtDialogs.h"

namespace platform {
namespace {
struct Record {
    bool on = false;
    QStringList paths;
};
Record& opened() {
    static Record record;
    return record;
}
}  // namespace

void openDocument(const QString& path) {
    if (opened().on) {
        opened().paths.append(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void installJapaneseTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(translator);
    } else {
        delete translator;
    }
    installMissingQtTexts(app);  // after qtbase_ja: asked first
}

void useJapaneseSystemLocale() {
    // LC_ALL decides every category Qt reads; a LANGUAGE list would still decide the
    // language.
    struct Variable {
        const char* name;
        const char* japanese;
        bool set;
        QByteArray value;
    };
    Variable variables[] = {{"LC_ALL", "ja_JP.UTF-8", false, {}}, {"LANGUAGE", "ja", false, {}}};
    for (Variable& v : variables) {
        v.set = qEnvironmentVariableIsSet(v.name);
        v.value = qgetenv(v.name);
        qputenv(v.name, v.japanese);
    }
    (void)QLocale::system().uiLanguages();  // read now, while the variables say Japanese
    for (const Variable& v : variables) {
        if (v.set) {
            qputenv(v.name, v.value);
        } else {
            qunsetenv(v.name);
        }
    }
}

void prepareApplication(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("mirutecho"));
    installJapaneseTranslations(app);
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QGuiApplication::setFont(defaultFont());
    fitFileDialogsToTheirContents(app);
}

namespace testing {
void setRecordOpenedDocuments(bool on) {
    opened().on = on;
    opened().paths.clear();
}
QStringList takeOpenedDocuments() {
    QStringList paths;
    paths.swap(opened().paths);
    return paths;
}
}  // namespace testing

}  // namespace platform
