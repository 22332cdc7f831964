// A main window in a fresh temporary working directory, with a fixed date and the
// message boxes in test mode. Tests find the controls by objectName.
#pragma once

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "SampleLedgers.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"
#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/Twips.h"

struct MainWindowFixture {
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    std::unique_ptr<ledger::LedgerState> state = std::make_unique<ledger::LedgerState>();
    std::unique_ptr<MainWindow> window;

    explicit MainWindowFixture(QDate today = QDate(2023, 6, 15)) {
        QDir::setCurrent(dir.path());
        platform::testing::setTestMode(true);
        platform::testing::setDialogTestMode(true);
        platform::testing::takeShown();
        platform::testing::setToday(today);
    }
    ~MainWindowFixture() {
        window.reset();
        QDir::setCurrent(previousDir);
        platform::testing::setToday(QDate());
    }

    // Creates the window, runs its start-up and shows it with the focus, as its first paint
    // leaves it.
    MainWindow& start() {
        window = std::make_unique<MainWindow>(*state);
        window->startUp();
        window->show();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        // The hidden panels are built once the window has been painted.
        (void)QTest::qWaitFor([this] { return window->findChild<QWidget*>("Frame1") != nullptr; });
        return *window;
    }

    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* w = window->findChild<T*>(name);
        if (w == nullptr) qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit* amountBox(int i) const {
        return control<QLineEdit>(QStringLiteral("money(%1)").arg(i));
    }
    QLabel* rowCaption(int i) const { return control<QLabel>(QStringLiteral("Label(%1)").arg(i)); }
    QAction* action(const QString& name) const { return control<QAction>(name); }
    // Reads a ledger as a person does: ファイルから開く (a save question asked there takes
    // the answer the test queued), the file clicked in the list, 読み出す.
    void readFromFileList(const QString& file) const {
        action(QStringLiteral("menu4"))->trigger();
        auto* list = control<QListWidget>(QStringLiteral("File1"));
        const QList<QListWidgetItem*> items = list->findItems(file, Qt::MatchExactly);
        if (items.size() != 1) qFatal("%s is not listed", qPrintable(file));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(items.first()).center());
        click(QStringLiteral("Command3"));
    }
    QString total() const { return control<QLabel>(QStringLiteral("Label4"))->text(); }
    void click(const QString& name) const {
        QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton);
    }
    // Gives w the focus, as a click into it does, and answers where the keyboard then sends
    // keys: the focus widget.
    static QWidget* focused(QWidget* w) {
        if (!w->isActiveWindow()) QApplication::setActiveWindow(w->window());
        if (!w->hasFocus()) w->setFocus(Qt::MouseFocusReason);
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) qFatal("nothing has the focus");
        return target;
    }
    // Types the text key by key into the row's amount box, given the focus first;
    // characters beyond Latin-1 arrive as typed text alone.
    void type(int row, const QString& keys) const {
        for (QChar c : keys) {
            QWidget* target = focused(amountBox(row));
            if (c.unicode() < 0x80) {
                QTest::keyClick(target, c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(target, &press);
                QApplication::sendEvent(target, &release);
            }
        }
    }
    void key(int row, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) const {
        QTest::keyClick(focused(amountBox(row)), key, mods);
    }

    // Writes a ledger with the ledger core's own writers, as a saved ledger would be.
    static void writeLedger(ledger::LedgerState& m, const std::vector<std::string>& categories,
                            bool startup = true) {
        if (!ledger::saveLedgerData(m).ok) qFatal("cannot write data file");
        if (!ledger::saveLedgerSettings(m, categories).ok) qFatal("cannot write settings");
        if (startup && !ledger::writeStartupFile(1, m.ledgerName).ok) qFatal("no M_sys");
    }
};

inline int twipsTop(const QWidget* w) { return platform::twips(w->y()); }
inline int twipsHeight(const QWidget* w) { return platform::twips(w->height()); }
