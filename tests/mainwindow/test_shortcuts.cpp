// The desktop's usual keys for the file and help commands and those of calendars for the
// date arrows: a key press where the keyboard sends it (the focus widget) runs the menu
// entry, which shows the key beside its unchanged caption; an entry that is disabled takes
// no key. The program's other windows take the same keys; F10 and a lone Alt lead to the
// menus.
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSignalSpy>

#include "calendar/MonthCalendar.h"
#include "mainwindow/MainWindowFixture.h"
#include "memo/MemoWindow.h"
#include "platform/Desktop.h"
#include "settings/SettingsDialog.h"

using platform::testing::takeShown;

namespace {

void writeHousehold() {
    ledger::LedgerState m = samples::ledger("household");
    m.closingDay = 20;
    m.currencyUnit = "円";
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
}

void choose(const MainWindowFixture& f, const QString& menu, const QString& entry) {
    emit f.control<QMenu>(menu)->aboutToShow();
    QAction* action = f.action(entry);
    if (!action->isEnabled()) qFatal("%s is disabled", qPrintable(entry));
    action->trigger();
}

// Opens the named window of the program (calendar, chart, memo, settings) and answers the
// control in it that takes the keys, with its window active.
QWidget* openWindow(MainWindowFixture& f, const QString& which) {
    QWidget* target = nullptr;
    if (which == QStringLiteral("calendar")) {
        choose(f, "menu02", "showCalendar");
        target =
            f.window->findChild<MonthCalendar*>(QStringLiteral("monthCalendar"))->cellOfDay(15);
    } else if (which == QStringLiteral("chart")) {
        choose(f, "menu02", "menu2");
        choose(f, "menu02", "showChart");
        target = f.control(QStringLiteral("summaryChart"));
    } else if (which == QStringLiteral("memo")) {
        f.click(QStringLiteral("Command4"));
        target = f.window->memoWindow->memoBox;
    } else {
        choose(f, "menu01", "menu6");
        target = f.window->settingsDialog->findChild<QLineEdit*>(QStringLiteral("Text1"));
    }
    if (target == nullptr || !target->window()->isVisible()) qFatal("no %s", qPrintable(which));
    QApplication::setActiveWindow(target->window());
    return MainWindowFixture::focused(target);
}

// Whether the menu's caption in the bar is drawn in the highlight colour (a quarter of its
// rectangle at least), as the menu the keys are on is.
bool highlighted(QMenuBar* bar, QMenu* menu) {
    const QImage image = bar->grab(bar->actionGeometry(menu->menuAction())).toImage();
    const QRgb highlight = bar->palette().color(QPalette::Highlight).rgb();
    qsizetype matching = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) matching += image.pixel(x, y) == highlight;
    return matching * 4 > qsizetype(image.width()) * image.height();
}

}  // namespace

class TestShortcuts : public QObject {
    Q_OBJECT

  private slots:
    void init() { platform::testing::setRecordOpenedDocuments(true); }
    void cleanup() { platform::testing::setRecordOpenedDocuments(false); }

    void keyRunsTheEntry_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("focus");  // the control given the focus before the key
        QTest::addColumn<bool>("ledger");    // a ledger is loaded at start
        QTest::addColumn<bool>("runs");
        const QKeySequence ctrlN(Qt::CTRL | Qt::Key_N);
        const QKeySequence ctrlO(Qt::CTRL | Qt::Key_O);
        const QKeySequence ctrlS(Qt::CTRL | Qt::Key_S);
        const QKeySequence ctrlQ(Qt::CTRL | Qt::Key_Q);
        const QKeySequence f1(Qt::Key_F1);
        QTest::newRow("新規 Ctrl+N") << "menu1"
                                     << "新規" << ctrlN << "money(1)" << true << true;
        QTest::newRow("ファイルから読み出し Ctrl+O")
            << "menu4"
            << "ファイルから読み出し" << ctrlO << "money(1)" << false << true;
        QTest::newRow("ファイルに保存 Ctrl+S")
            << "menu3"
            << "ファイルに保存" << ctrlS << "money(3)" << true << true;
        QTest::newRow("Ctrl+S in the category box")
            << "menu3"
            << "ファイルに保存" << ctrlS << "Combo1" << true << true;
        QTest::newRow("Ctrl+S without a ledger")
            << "menu3"
            << "ファイルに保存" << ctrlS << "money(1)" << false << false;
        QTest::newRow("終了 Ctrl+Q") << "end"
                                     << "終了" << ctrlQ << "money(1)" << false << true;
        QTest::newRow("ヘルプファイル F1") << "menu10"
                                           << "ヘルプファイル" << f1 << "money(2)" << false << true;
        QTest::newRow("F1 in the month box") << "menu10"
                                             << "ヘルプファイル" << f1 << "Text1" << true << true;
        // The menu 表示: the date arrows and the memo.
        QTest::newRow("前の日 Alt+←")
            << "previousDay"
            << "前の日" << QKeySequence(Qt::ALT | Qt::Key_Left) << "money(2)" << true << true;
        QTest::newRow("次の日 Alt+→")
            << "nextDay"
            << "次の日" << QKeySequence(Qt::ALT | Qt::Key_Right) << "money(1)" << false << true;
        QTest::newRow("前の月 Ctrl+PageUp")
            << "previousMonth"
            << "前の月" << QKeySequence(Qt::CTRL | Qt::Key_PageUp) << "money(1)" << true << true;
        QTest::newRow("次の月 Ctrl+PageDown")
            << "nextMonth"
            << "次の月" << QKeySequence(Qt::CTRL | Qt::Key_PageDown) << "Command(4)" << true
            << true;
        // An amount box would take Ctrl+Home to the start of its line.
        QTest::newRow("今日 Ctrl+Home in an amount box")
            << "today"
            << "今日" << QKeySequence(Qt::CTRL | Qt::Key_Home) << "money(3)" << true << true;
        QTest::newRow("一口メモ Ctrl+M")
            << "writeMemo"
            << "一口メモ" << QKeySequence(Qt::CTRL | Qt::Key_M) << "money(1)" << true << true;
    }
    void keyRunsTheEntry() {
        QFETCH(QString, entry);
        QFETCH(QString, caption);
        QFETCH(QKeySequence, key);
        QFETCH(QString, focus);
        QFETCH(bool, ledger);
        QFETCH(bool, runs);
        MainWindowFixture f;
        if (ledger) writeHousehold();
        MainWindow& w = f.start();
        QCOMPARE(f.state->ledgerLoaded, ledger);
        QAction* action = f.action(entry);
        QCOMPARE(action->text(), caption);
        QCOMPARE(action->shortcut(), key);

        platform::testing::queueAnswer(platform::Answer::No);  // 新規's question
        QSignalSpy triggered(action, &QAction::triggered);
        QWidget* target = MainWindowFixture::focused(f.control(focus));
        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(triggered.count(), runs ? 1 : 0);
        if (!runs) QCOMPARE(takeShown().size(), 0);
        if (entry == QStringLiteral("end")) QVERIFY(!w.isVisible());
        if (entry == QStringLiteral("menu10")) {
            QCOMPARE(platform::testing::takeOpenedDocuments().size(), 1);
        }
        if (entry == QStringLiteral("menu3") && runs) {
            const QList<platform::ShownMessage> shown = takeShown();
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].title, QStringLiteral("保存完了"));
        }
    }

    // The keys work in the program's other windows as in the main window, each once; the
    // date keys bring the main window forward for typing. The settings dialog, which edits
    // the ledger while it is open, takes none of them.
    void keysWorkInEveryWindow_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<bool>("runs");
        const QKeySequence ctrlS(Qt::CTRL | Qt::Key_S);
        const QKeySequence f1(Qt::Key_F1);
        const QKeySequence altRight(Qt::ALT | Qt::Key_Right);
        const QKeySequence ctrlPageDown(Qt::CTRL | Qt::Key_PageDown);
        for (const char* window : {"calendar", "chart", "memo"}) {
            QTest::addRow("%s Ctrl+S", window) << window << "menu3" << ctrlS << true;
            QTest::addRow("%s F1", window) << window << "menu10" << f1 << true;
            QTest::addRow("%s Alt+→", window) << window << "nextDay" << altRight << true;
        }
        QTest::newRow("calendar Ctrl+PageDown") << "calendar"
                                                << "nextMonth" << ctrlPageDown << true;
        QTest::newRow("memo Ctrl+Q") << "memo"
                                     << "end" << QKeySequence(Qt::CTRL | Qt::Key_Q) << true;
        QTest::newRow("settings Ctrl+S") << "settings"
                                         << "menu3" << ctrlS << false;
        QTest::newRow("settings Alt+→") << "settings"
                                        << "nextDay" << altRight << false;
    }
    void keysWorkInEveryWindow() {
        QFETCH(QString, window);
        QFETCH(QString, entry);
        QFETCH(QKeySequence, key);
        QFETCH(bool, runs);
        MainWindowFixture f;
        writeHousehold();
        MainWindow& w = f.start();
        QWidget* target = openWindow(f, window);
        QVERIFY(QApplication::activeWindow() != &w);
        takeShown();
        QSignalSpy triggered(f.action(entry), &QAction::triggered);
        const QString day = f.control<QLineEdit>("Text2")->text();
        const QString month = f.control<QLineEdit>("Text1")->text();

        QTest::keyClick(target, key[0].key(), key[0].keyboardModifiers());
        QCOMPARE(triggered.count(), runs ? 1 : 0);
        if (!runs) {
            QCOMPARE(takeShown().size(), 0);
            QCOMPARE(f.control<QLineEdit>("Text2")->text(), day);
            return;
        }
        if (entry == QStringLiteral("menu3")) QCOMPARE(takeShown().size(), 1);  // 保存完了
        if (entry == QStringLiteral("menu10"))
            QCOMPARE(platform::testing::takeOpenedDocuments().size(), 1);
        if (entry == QStringLiteral("end")) QVERIFY(!w.isVisible());
        if (entry == QStringLiteral("nextDay") || entry == QStringLiteral("nextMonth")) {
            if (entry == QStringLiteral("nextDay")) {
                // From the chart's summary, back to today's day as the day arrows lead.
                QCOMPARE(f.control<QLineEdit>("Text2")->text(),
                         day.isEmpty() ? QStringLiteral("15") : QStringLiteral("16"));
                QCOMPARE(f.state->viewMode, ledger::ViewMode::Day);
            } else {
                QCOMPARE(f.control<QLineEdit>("Text1")->text(), QString::number(month.toInt() + 1));
            }
            QTRY_COMPARE(QApplication::activeWindow(), &w);
            QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
        }
    }

    // F10 opens the first menu, whose arrow keys lead on; Esc closes it with the focus back
    // where it was.
    void f10OpensTheFirstMenu() {
        MainWindowFixture f;
        writeHousehold();
        MainWindow& w = f.start();
        QMenu* first = f.control<QMenu>("menu00");
        QSignalSpy opening(first, &QMenu::aboutToShow);
        QTest::keyClick(MainWindowFixture::focused(f.amountBox(2)), Qt::Key_F10);
        QCOMPARE(opening.count(), 1);
        QTRY_COMPARE(QApplication::activePopupWidget(), first);
        QCOMPARE(w.menuBar()->activeAction(), first->menuAction());
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!first->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);  // the menu bar, left
        QTRY_COMPARE(QApplication::focusWidget(), f.amountBox(2));
    }

    // Alt pressed and released alone puts the focus on the menu bar with the first menu
    // highlighted and none open; ↓ opens it, Esc goes back. Alt as a modifier (Alt+↓, the
    // category list) and the captions, which hold no access letters, stay as they are.
    void loneAltFocusesTheMenuBar() {
        MainWindowFixture f;
        writeHousehold();
        MainWindow& w = f.start();
        QMenuBar* bar = w.menuBar();
        QMenu* first = f.control<QMenu>("menu00");
        QWidget* box = MainWindowFixture::focused(f.amountBox(1));
        QTest::keyPress(box, Qt::Key_Alt);
        QTest::keyRelease(box, Qt::Key_Alt);
        QCOMPARE(QApplication::focusWidget(), bar);
        QCOMPARE(bar->activeAction(), first->menuAction());
        QCOMPARE(QApplication::activePopupWidget(), nullptr);
        QCOMPARE(highlighted(bar, first), true);  // seen, not only focused
        QTest::keyClick(bar, Qt::Key_Down);
        QTRY_COMPARE(QApplication::activePopupWidget(), first);
        QTest::keyClick(first, Qt::Key_Escape);
        QTRY_VERIFY(!first->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QTRY_COMPARE(QApplication::focusWidget(), f.amountBox(1));
        QCOMPARE(highlighted(bar, first), false);

        // Alt with another key between press and release is no lone Alt.
        QTest::keyPress(box, Qt::Key_Alt);
        QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
        QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Alt);
        QVERIFY(QApplication::focusWidget() != bar);
        QVERIFY(w.categoryListForRow);

        for (QAction* menu : bar->actions()) QVERIFY(!menu->text().contains(QLatin1Char('&')));
    }
};

QTEST_MAIN(TestShortcuts)
#include "test_shortcuts.moc"
