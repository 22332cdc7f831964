// ミルテ帳: a household account book. The ledger files live in the working directory.
#include <QApplication>

#include "ledger/Module1.h"
#include "mainwindow/Form1.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mirutecho"));
    platform::InstallJapaneseTranslations(app);
    QApplication::setFont(platform::DefaultFont());

    ledger::Module1 state;
    Form1 window(state);
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
