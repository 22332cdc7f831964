// ミルテ帳: a household account book. The ledger files live in the program's folder, which
// is its working directory: `mirutecho [--folder DIR]`, or `mirutecho PATH/NAME.kzd` to open
// that ledger in its folder.
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "Version.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "platform/CommandLine.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/LedgerFolder.h"
#include "platform/MessageBoxes.h"
#include "platform/SessionEnd.h"
#include "platform/WindowSystem.h"
#ifdef MIRUTE_FIRST_PAINT_PROBE
#include "FirstPaint.h"  // bench/startup: the start-up benchmark ends at the first paint
#endif

namespace {

void nameApplication() {
    QCoreApplication::setApplicationName(QStringLiteral("mirutecho"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MIRUTE_VERSION));
    // Lets the desktop (on Wayland, the app id) match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(MIRUTE_APP_ID));
}

// --help and --version print without a display, which need not be reachable (a terminal
// over ssh with QT_QPA_PLATFORM set by the desktop: Qt would abort in QApplication's
// constructor); without a display anything else ends with one line that says what is
// missing. Qt's own options, which QApplication would take out, are left out of what is
// read. Returns -1 when the program is to start after all.
int runWithoutDisplay(int argc, char** argv) {
    std::vector<char*> arguments = platform::withoutQtOptions(argc, argv);
    int count = int(arguments.size()) - 1;
    QCoreApplication app(count, arguments.data());
    nameApplication();
    platform::installJapaneseTranslations(app);
    const platform::CommandLine commandLine = platform::parseCommandLine(count, arguments.data());
    if (commandLine.exitCode >= 0) return commandLine.exitCode;
    if (platform::hasDisplay(argc, argv)) return -1;
    std::fputs(platform::noDisplayMessage().toLocal8Bit().constData(), stderr);
    return 1;
}

// A line on standard error and a message box: started from the desktop, the box is what
// the user sees.
void tell(const QString& message) {
    QString line = QStringLiteral("mirutecho: ") + message + QLatin1Char('\n');
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    std::fputs(line.toLocal8Bit().constData(), stderr);
    platform::showMessage(message, mainwindow::kProductName, platform::Icon::Exclamation,
                          platform::Buttons::OK);
}

}  // namespace

int main(int argc, char** argv) {
    platform::useJapaneseSystemLocale();  // before Qt reads the locale from the environment
    if (!platform::hasDisplay(argc, argv) || platform::asksOnlyForText(argc, argv)) {
        if (const int exitCode = runWithoutDisplay(argc, argv); exitCode >= 0) return exitCode;
    }

    platform::chooseWindowSystem(argc, argv);  // XWayland in a Wayland session that has it
    // The fonts' configuration is read while Qt connects to the display.
    platform::readFontConfigurationInBackground();
    QApplication app(argc, argv);  // takes Qt's own options out of argc and argv
    platform::forgetChosenWindowSystem();
    platform::SessionEnd::instance();  // SIGTERM and the session's end are followed from here
    platform::waitForFontConfiguration();
    platform::prepareApplication(app);
    nameApplication();
    const platform::CommandLine commandLine = platform::parseCommandLine(argc, argv);
    if (commandLine.exitCode >= 0) return commandLine.exitCode;

    // Before any file is read: the folder becomes the working directory, locked for this
    // program alone. The lock's file is flushed to the disk, which can take a while, so the
    // folder is entered, and the start's files read, on a thread of its own while the window
    // is built: building it reads and writes nothing in the folder.
    std::optional<std::string> givenLedger;
    if (commandLine.ledgerName) givenLedger = commandLine.ledgerName->toStdString();
    struct Entered {
        platform::LedgerFolder folder;
        std::optional<ledger::StartFiles> files;
    };
    std::future<Entered> entering = std::async(std::launch::async, [&commandLine, &givenLedger] {
        const platform::HelpFile help = commandLine.programsOwnFolder
                                            ? platform::HelpFile::Provide
                                            : platform::HelpFile::LeaveOut;
        Entered entered{platform::enterLedgerFolder(commandLine.folder, help), std::nullopt};
        if (entered.folder.lock) entered.files = ledger::readStartFiles(givenLedger);
        return entered;
    });
    ledger::LedgerState state;
    MainWindow window(state);
    Entered entered = entering.get();
    const platform::LedgerFolder& folder = entered.folder;
    // The session may end while a message of the start is shown: its box closes, and the
    // program ends as at any session end.
    const auto sessionEnded = [] { return platform::SessionEnd::requestedOnce(); };
    if (!folder.lock) {
        tell(folder.error);
        return sessionEnded() ? 0 : 1;
    }
    if (!commandLine.fileProblem.isEmpty()) tell(commandLine.fileProblem);
    if (sessionEnded()) return 0;
    window.keepRecoveryCopies();
    window.followDiskChanges();
    window.startUp(givenLedger, &*entered.files);
    if (sessionEnded()) return 0;
    // A statement given with --import goes into the ledger the start opened, once the
    // window is shown.
    if (commandLine.importFile && !state.ledgerLoaded) {
        tell(mainwindow::kImportNoLedger);
        if (sessionEnded()) return 0;
    } else if (commandLine.importFile) {
        QTimer::singleShot(0, &window, [&window, file = *commandLine.importFile] {
            window.importStatementFile(file);
        });
    }
#ifdef MIRUTE_FIRST_PAINT_PROBE
    FirstPaint probe;
    window.installEventFilter(&probe);
#endif
    window.show();
    return QApplication::exec();
}
