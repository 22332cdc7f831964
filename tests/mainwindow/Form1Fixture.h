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
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "ledger/LedgerFiles.h"
#include "ledger/Module1.h"
#include "mainwindow/Form1.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Twips.h"

struct Form1Fixture {
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    std::unique_ptr<ledger::Module1> state = std::make_unique<ledger::Module1>();
    std::unique_ptr<Form1> window;

    explicit Form1Fixture(QDate today = QDate(2023, 6, 15)) {
        QDir::setCurrent(dir.path());
        platform::testing::SetTestMode(true);
        platform::testing::TakeShown();
        platform::testing::SetToday(today);
    }
    ~Form1Fixture() {
        window.reset();
        QDir::setCurrent(previousDir);
        platform::testing::SetToday(QDate());
    }

    // Creates the window, runs its start-up and shows it with the focus.
    Form1& Start() {
        window = std::make_unique<Form1>(*state);
        window->Form_Load();
        window->show();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        return *window;
    }

    template <typename T = QWidget>
    T* W(const QString& name) const {
        T* w = window->findChild<T*>(name);
        if (w == nullptr) qFatal("no control %s", qPrintable(name));
        return w;
    }
    QLineEdit* Money(int i) const { return W<QLineEdit>(QStringLiteral("money(%1)").arg(i)); }
    QLabel* RowLabel(int i) const { return W<QLabel>(QStringLiteral("Label(%1)").arg(i)); }
    QAction* Action(const QString& name) const { return W<QAction>(name); }
    QString Total() const { return W<QLabel>(QStringLiteral("Label4"))->text(); }
    void Click(const QString& name) const {
        QTest::mouseClick(W<QPushButton>(name), Qt::LeftButton);
    }
    // Types the text key by key; characters beyond Latin-1 arrive as typed text alone.
    void Type(int row, const QString& keys) const {
        for (QChar c : keys) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(Money(row), c.toLatin1());
            } else {
                QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
                QApplication::sendEvent(Money(row), &press);
                QApplication::sendEvent(Money(row), &release);
            }
        }
    }
    void Key(int row, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) const {
        QTest::keyClick(Money(row), key, mods);
    }

    // Writes a ledger with the ledger core's own writers, as a saved ledger would be.
    static void WriteLedger(ledger::Module1& m, const std::vector<std::string>& categories,
                            bool startup = true) {
        if (!ledger::SaveLedgerData(m).ok) qFatal("cannot write data file");
        if (!ledger::SaveLedgerSettings(m, categories).ok) qFatal("cannot write settings");
        if (startup && !ledger::WriteStartupFile(1, m.LedgerName).ok) qFatal("no M_sys");
    }
};

inline int TwipsTop(const QWidget* w) { return platform::Twips(w->y()); }
inline int TwipsHeight(const QWidget* w) { return platform::Twips(w->height()); }
