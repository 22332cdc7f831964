// The program's main window as a child process of a test, as on another computer or in a
// second window: the test binary started again with "--instance" (its main hands that to
// runInstance) in a ledger folder as its working directory, following the disk as the
// program does and driven line by line through its standard input:
//
//   show M D                     shows the day
//   pick ROW POSITION            selects the row and picks the category at that position
//   type ROW TEXT                types into the row's amount box
//   save                         clicks 保存; prints "shown TITLE" for each message shown
//   get ROW                      prints "amount TEXT saved" (or "unsaved")
//   conflict theirs|mine|cancel  how the next conflict windows are answered
//
// Each command ends with a line "ok"; lines printed between two commands (a conflict
// window opened by a change on disk) come with the next one's answer. Message boxes are in
// test mode: they give their default answer (Yes or OK). A conflict window prints
// "conflicts N" (its choices) and is answered as told, all このコンピュータ by default.
#pragma once

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>
#include <iostream>
#include <string>

#include "SampleLedgers.h"
#include "conflicts/ConflictWindow.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"

using samples::fileBytes;

// The ledger the instances' tests start from, before any entry.
inline ledger::LedgerState household() {
    ledger::LedgerState m = samples::ledger("household");
    m.closingDay = 20;
    m.currencyUnit = "円";
    return m;
}

// The line of a day in a data file: row 1's category and amount first.
inline QByteArray dayLineOf(const QString& file, int month, int day) {
    const QList<QByteArray> lines = fileBytes(file).split('\n');
    int index = 0;
    for (int m = 1; m < month; ++m) index += ledger::kDaysInMonth[m];
    return lines.value(index + day - 1).trimmed();
}

// The line of a day in the folder's household.kzd.
inline QByteArray dayLine(int month, int day, const QString& folder = QStringLiteral(".")) {
    return dayLineOf(folder + QStringLiteral("/household.kzd"), month, day);
}

namespace instance {

inline QString conflictAnswer = QStringLiteral("mine");

// Answers each conflict window as told.
inline void answerConflictWindows() {
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, [] {
        auto* window = qobject_cast<ConflictWindow*>(QApplication::activeModalWidget());
        if (window == nullptr) return;
        std::cout << "conflicts " << window->choices().size() << std::endl;
        if (conflictAnswer == QLatin1String("cancel")) {
            window->cancelButton->click();
            return;
        }
        (conflictAnswer == QLatin1String("theirs") ? window->allTheirsButton
                                                   : window->allMineButton)
            ->click();
        window->okButton->click();
    });
    timer->start(20);
}

}  // namespace instance

// The child's main: the window on the ledger of its working directory, until its input ends.
inline int runInstance(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::testing::setTestMode(true);
    platform::testing::setToday(QDate(2023, 6, 15));
    ledger::LedgerState state;
    MainWindow w(state);
    w.followDiskChanges();
    w.startUp();
    w.show();
    instance::answerConflictWindows();
    auto* input = new QSocketNotifier(0, QSocketNotifier::Read, &app);
    QObject::connect(input, &QSocketNotifier::activated, [&w, input] {
        // A command waits while a conflict window is open (its own loop would run the
        // command inside it, before the window's answer is printed): the notifier tells
        // again once it is enabled.
        if (QApplication::activeModalWidget() != nullptr) {
            input->setEnabled(false);
            QTimer::singleShot(20, input, [input] { input->setEnabled(true); });
            return;
        }
        std::string line;
        if (!std::getline(std::cin, line)) {
            // Closing saves what is unsaved (the question's default): a conflict window then
            // keeps this side, as キャンセル would refuse the close.
            input->setEnabled(false);
            instance::conflictAnswer = QStringLiteral("mine");
            QCoreApplication::quit();
            return;
        }
        const QStringList words = QString::fromStdString(line).split(QLatin1Char(' '));
        const QString command = words.value(0);
        if (command == QLatin1String("show")) {
            w.storeDay();
            w.monthBox->setText(words.value(1));
            w.dayBox->setText(words.value(2));
            w.showDay();
        } else if (command == QLatin1String("type")) {
            QLineEdit* box = w.amountBoxes[words.value(1).toInt()];
            box->setFocus();
            box->selectAll();
            QTest::keyClicks(box, words.value(2));
        } else if (command == QLatin1String("pick")) {
            w.selectRow(words.value(1).toInt());
            w.chooseCategory(words.value(2).toInt());
        } else if (command == QLatin1String("save")) {
            QTest::mouseClick(w.saveButton, Qt::LeftButton);
            for (const platform::ShownMessage& shown : platform::testing::takeShown())
                std::cout << "shown " << shown.title.toStdString() << std::endl;
        } else if (command == QLatin1String("get")) {
            std::cout << "amount " << w.amountBoxes[words.value(1).toInt()]->text().toStdString()
                      << (w.state.dataDirty ? " unsaved" : " saved") << std::endl;
        } else if (command == QLatin1String("conflict")) {
            instance::conflictAnswer = words.value(1);
        }
        std::cout << "ok" << std::endl;
    });
    return QApplication::exec();
}

// The test's side: one child, ended when its input closes.
class Instance {
  public:
    explicit Instance(const QString& folder = QDir::currentPath()) {
        process.setWorkingDirectory(folder);
        process.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--instance")});
        if (!process.waitForStarted()) qFatal("no instance");
        send(QString());  // answered once the window has read its ledger
    }
    ~Instance() {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000)) process.kill();
    }
    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    // Sends a command; the lines it printed before "ok".
    QStringList send(const QString& command) {
        process.write(command.toUtf8() + '\n');
        QStringList lines;
        for (;;) {
            while (!process.canReadLine()) {
                if (!process.waitForReadyRead(10000)) qFatal("instance silent");
            }
            const QString line = QString::fromUtf8(process.readLine()).trimmed();
            if (line == QLatin1String("ok")) return lines;
            lines << line;
        }
    }
    // Shows the day and enters row 1: the category at that position, the amount.
    void enter(int month, int day, int category, const char* amount) {
        send(QStringLiteral("show %1 %2").arg(month).arg(day));
        send(QStringLiteral("pick 1 %1").arg(category));
        send(QStringLiteral("type 1 %1").arg(QLatin1String(amount)));
    }

  private:
    QProcess process;
};
