// ミルテ帳: a household account book. The ledger files live in the working directory.
#include <QApplication>

#include "ledger/Module1.h"
#include "mainwindow/Form1.h"
#include "platform/Desktop.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::PrepareApplication(app);

    ledger::Module1 state;
    Form1 window(state);
    window.Form_Load();
    window.show();
    return QApplication::exec();
}
