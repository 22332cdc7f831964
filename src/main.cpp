// ミルテ帳: a household account book. The ledger files live in the working directory.
#include <QApplication>

#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"
#include "platform/Desktop.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::prepareApplication(app);

    ledger::LedgerState state;
    MainWindow window(state);
    window.startUp();
    window.show();
    return QApplication::exec();
}
