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
}

void prepareApplication(QCoreApplication& app) {
    QCoreApplication::setApplicationName(QStringLiteral("mirutecho"));
    installJapaneseTranslations(app);
    QGuiApplication::setFont(defaultFont());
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
