#include "platform/Desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QStringList>
#include <QTranslator>
#include <QUrl>

#include "platform/Fonts.h"

namespace platform {
namespace {
struct Record {
    bool on = false;
    QStringList paths;
};
Record& Opened() {
    static Record record;
    return record;
}
}  // namespace

void OpenDocument(const QString& path) {
    if (Opened().on) {
        Opened().paths.append(path);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void InstallJapaneseTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        app.installTranslator(translator);
    } else {
        delete translator;
    }
}

void PrepareApplication(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("mirutecho"));
    InstallJapaneseTranslations(app);
    QGuiApplication::setFont(DefaultFont());
}

namespace testing {
void SetRecordOpenedDocuments(bool on) {
    Opened().on = on;
    Opened().paths.clear();
}
QStringList TakeOpenedDocuments() {
    QStringList paths;
    paths.swap(Opened().paths);
    return paths;
}
}  // namespace testing

}  // namespace platform
