// The memo window: opening and closing it with the memo button, its place beside the main
// window, the memo following the shown day, the month digest on day 0, the change flag,
// the double quote typed, committed by the input method and pasted, and memos through a
// save and a load.
#include <QtTest/qtestspontaneevent.h>

#include <QClipboard>
#include <QFile>
#include <QInputMethodEvent>
#include <QListWidget>
#include <QPlainTextEdit>

#include "SampleLedgers.h"
#include "ledger/Cp932.h"
#include "mainwindow/MainWindowFixture.h"
#include "memo/MemoWindow.h"

using platform::Buttons;
using platform::Icon;
using platform::testing::takeShown;

using samples::fileBytes;

namespace {

const QString kOpenCaption = QStringLiteral("一口メモ");
const QString kCloseCaption = QStringLiteral("メモを閉じる");
const QString kWarning = QStringLiteral("「\"」は使わないようにしてください");

// household with two categories, saved and named in M_sys; June 15 is today.
void writeHousehold(ledger::LedgerState& m, const std::string& name = "household") {
    ledger::fillDaysInMonth(m);
    m.ledgerName = name;
    m.startRowCount = 5;
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.autoLoad = 1;
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"}, name == "household");
}

// Chooses a menu entry as a person would: its menu opens, then the entry.
void choose(MainWindowFixture& f, const QString& menu, const QString& entry) {
    emit f.control<QMenu>(menu)->aboutToShow();
    QAction* action = f.action(entry);
    QVERIFY(action->isEnabled());
    action->trigger();
}

QWidget* memoWindow() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QStringLiteral("Form3")) return w;
    }
    return nullptr;
}

QPlainTextEdit* memoBox() {
    QWidget* w = memoWindow();
    return w == nullptr ? nullptr : w->findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
}

// Types into the memo box key by key; a line feed is the Return key, characters beyond
// ASCII arrive as typed text alone.
// The memo box is clicked first, as a person does: keys go to the focus widget.
void typeMemo(const QString& keys) {
    for (QChar c : keys) {
        QWidget* target = MainWindowFixture::focused(memoBox());
        if (c == QLatin1Char('\n')) {
            QTest::keyClick(target, Qt::Key_Return);
        } else if (c.unicode() < 0x80) {
            QTest::keyClick(target, c.toLatin1());
        } else {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(target, &press);
            QApplication::sendEvent(target, &release);
        }
    }
}

void commitFromInputMethod(const QString& text) {
    QInputMethodEvent event;
    event.setCommitString(text);
    QApplication::sendEvent(memoBox(), &event);
}

}  // namespace

class TestMemo : public QObject {
    Q_OBJECT

  private slots:
    void init() { takeShown(); }
    void openTypeCloseAndReopen();
    void placedBesideTheMainWindow();
    void memoFollowsTheDayWhileOpen();
    void changeFlag_data();
    void changeFlag();
    void monthViewShowsTheDigestOnDayZero();
    void dateRangeShowsDayZero();
    void doubleQuote_data();
    void doubleQuote();
    void unchangedMemoKeepsItsBytes_data();
    void unchangedMemoKeepsItsBytes();
    void typedMemoThroughSaveAndLoad();
    void fileCommandsStoreTheOpenMemo_data();
    void fileCommandsStoreTheOpenMemo();
    void anotherLedgerShowsItsOwnMemo();
    void markerFollowsTheTyping();
    void keyOpensTheMemoAndEscReturns();
};

void TestMemo::openTypeCloseAndReopen() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    auto* button = f.control<QPushButton>(QStringLiteral("Command4"));
    QTest::mouseClick(button, Qt::LeftButton);
    QWidget* window = memoWindow();
    QVERIFY(window != nullptr);
    QVERIFY(window->isVisible());
    QCOMPARE(button->text(), kCloseCaption);
    QCOMPARE(memoBox()->toPlainText(), QString());  // a day without memo
    // The click took the focus; opening the window does not move it there.
    QCOMPARE(QApplication::focusWidget(), button);
    QCOMPARE(QApplication::activeWindow(), &w);

    // Composing is no change of the text; committing is.
    QInputMethodEvent composing(QStringLiteral("かいもの"), {});
    QApplication::sendEvent(memoBox(), &composing);
    QVERIFY(!f.state->dataDirty);
    QVERIFY(!f.control<QLabel>(QStringLiteral("Label8"))->isVisible());
    commitFromInputMethod(QStringLiteral("買い物"));
    // The marker tells of the memo from its first character.
    QVERIFY(f.control<QLabel>(QStringLiteral("Label8"))->isVisible());
    typeMemo(QStringLiteral(" 2,000\n牛乳"));
    QVERIFY(f.state->dataDirty);

    QApplication::setActiveWindow(f.window.get());  // the click on the button activates it
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(button->text(), kOpenCaption);
    QCOMPARE(f.state->dayMemos[6][15], std::string("買い物 2,000\r\n牛乳"));
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
    QVERIFY(f.control<QLabel>(QStringLiteral("Label8"))->isVisible());

    f.click(QStringLiteral("Command(4)"));
    QVERIFY(!f.control<QLabel>(QStringLiteral("Label8"))->isVisible());  // June 16 has none
    f.click(QStringLiteral("Command(3)"));
    QVERIFY(f.control<QLabel>(QStringLiteral("Label8"))->isVisible());

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(memoWindow(), window);  // the same window, kept while hidden
    QVERIFY(window->isVisible());
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("買い物 2,000\n牛乳"));
    QCOMPARE(w.memoOpen, true);
}

void TestMemo::placedBesideTheMainWindow() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    w.move(100, 40);
    QTest::qWait(10);
    f.click(QStringLiteral("Command4"));
    QWidget* window = memoWindow();
    const QRect main = w.frameGeometry();
    QCOMPARE(window->pos(), QPoint(main.x() + main.width(), main.y() + main.height() / 2));
    QCOMPARE(window->size(), QSize(platform::px(3510), platform::px(3165)));
    QCOMPARE(memoBox()->geometry(), platform::twipRect(120, 120, 3255, 2895));
    QCOMPARE(memoBox()->font().pointSizeF(), 12.0);
    QCOMPARE(memoBox()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QVERIFY(memoBox()->testAttribute(Qt::WA_InputMethodEnabled));
    QCOMPARE(window->windowType(), Qt::Tool);
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));

    // A close request of the window system is refused; only the button closes it.
    QCloseEvent request;
    QSpontaneKeyEvent::setSpontaneous(&request);
    static_cast<QObject*>(window)->event(&request);
    QVERIFY(!request.isAccepted());

    // It does not follow the main window, and is placed anew at the next opening.
    f.click(QStringLiteral("Command4"));
    w.move(10, 10);
    QTest::qWait(10);
    f.click(QStringLiteral("Command4"));
    const QRect moved = w.frameGeometry();
    QCOMPARE(window->pos(), QPoint(moved.x() + moved.width(), moved.y() + moved.height() / 2));
}

void TestMemo::memoFollowsTheDayWhileOpen() {
    MainWindowFixture f;
    f.state->dayMemos[6][16] = "16日のメモ";
    MainWindow& w = f.start();
    (void)w;
    f.click(QStringLiteral("Command4"));
    typeMemo(QStringLiteral("15日"));

    f.click(QStringLiteral("Command(4)"));  // June 16
    QCOMPARE(f.state->dayMemos[6][15], std::string("15日"));
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("16日のメモ"));
    QVERIFY(f.control<QLabel>(QStringLiteral("Label8"))->isVisible());

    f.click(QStringLiteral("Command(2)"));  // July 16, no memo
    QCOMPARE(f.state->dayMemos[6][16], std::string("16日のメモ"));
    QCOMPARE(memoBox()->toPlainText(), QString());
    typeMemo(QStringLiteral("7月"));

    f.click(QStringLiteral("Command4"));  // closing stores into the day shown now
    QCOMPARE(f.state->dayMemos[7][16], std::string("7月"));
    QCOMPARE(f.state->dayMemos[6][16], std::string("16日のメモ"));
}

// The marker beside the memo button follows the open memo as it is typed and emptied, on
// a day that had a memo and on one that had none.
void TestMemo::markerFollowsTheTyping() {
    MainWindowFixture f;
    f.state->dayMemos[6][16] = "病院";
    f.start();
    auto* marker = f.control<QLabel>(QStringLiteral("Label8"));
    f.click(QStringLiteral("Command4"));
    QVERIFY(!marker->isVisible());
    typeMemo(QStringLiteral("a"));
    QVERIFY(marker->isVisible());
    QTest::keyClick(MainWindowFixture::focused(memoBox()), Qt::Key_Backspace);
    QVERIFY(!marker->isVisible());

    f.click(QStringLiteral("Command(4)"));  // June 16, with its memo in the window
    QVERIFY(marker->isVisible());
    QWidget* box = MainWindowFixture::focused(memoBox());
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    QVERIFY(!marker->isVisible());
    f.click(QStringLiteral("Command4"));  // closed, the emptied memo stored
    QVERIFY(!marker->isVisible());
    QCOMPARE(f.state->dayMemos[6][16], std::string());
}

// Ctrl+M (一口メモ) opens the memo window and puts the focus into its box, from wherever
// the focus is; Esc there gives the main window its focus back where it was, the memo
// staying open; the key leads into the open memo again.
void TestMemo::keyOpensTheMemoAndEscReturns() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    QAction* entry = f.action(QStringLiteral("writeMemo"));
    QCOMPARE(entry->text(), QStringLiteral("一口メモ"));
    QCOMPARE(entry->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_M));
    auto* button = f.control<QPushButton>(QStringLiteral("Command4"));

    QTest::keyClick(MainWindowFixture::focused(f.amountBox(3)), Qt::Key_M, Qt::ControlModifier);
    QWidget* window = memoWindow();
    QVERIFY(window != nullptr && window->isVisible());
    QCOMPARE(button->text(), kCloseCaption);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), memoBox());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("x"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));
    QVERIFY(window->isVisible());
    QCOMPARE(button->text(), kCloseCaption);
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("x"));  // Esc took nothing away

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_M, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), memoBox());
    QVERIFY(w.memoOpen);

    // The menu entry does the same.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_COMPARE(QApplication::activeWindow(), &w);
    choose(f, QStringLiteral("viewMenu"), QStringLiteral("writeMemo"));
    QTRY_COMPARE(QApplication::activeWindow(), window);
    QCOMPARE(QApplication::focusWidget(), memoBox());
}

void TestMemo::changeFlag_data() {
    QTest::addColumn<QString>("first");   // memo of June 15, shown at the opening
    QTest::addColumn<QString>("second");  // memo of June 16, shown by the day arrow
    QTest::addColumn<bool>("dirtyAfterArrow");

    QTest::newRow("no memos") << ""
                              << "" << false;
    QTest::newRow("same memo on both days") << "同じ"
                                            << "同じ" << false;
    QTest::newRow("memo, then none") << "メモ"
                                     << "" << true;
    QTest::newRow("none, then a memo") << ""
                                       << "メモ" << true;
}

// The program setting a different text marks the ledger as changed; the same text does not.
void TestMemo::changeFlag() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(bool, dirtyAfterArrow);

    MainWindowFixture f;
    f.state->dayMemos[6][15] = first.toStdString();
    f.state->dayMemos[6][16] = second.toStdString();
    f.start();
    f.click(QStringLiteral("Command4"));
    QCOMPARE(f.state->dataDirty, !first.isEmpty());

    f.state->dataDirty = false;
    f.click(QStringLiteral("Command(4)"));
    QCOMPARE(f.state->dataDirty, dirtyAfterArrow);
    QCOMPARE(f.state->dayMemos[6][15], first.toStdString());  // stored back unchanged
}

// The month view works on day 0, where the monthly summary gathers the month's memos;
// the month arrows show the next month's digest. Day 0 never reaches the data file.
void TestMemo::monthViewShowsTheDigestOnDayZero() {
    MainWindowFixture f;
    ledger::LedgerState written;
    written.dayMemos[6][3] = "三日";
    written.dayMemos[7][3] = "七月三日";
    writeHousehold(written);
    MainWindow& w = f.start();
    ledger::LedgerState& m = *f.state;

    // A memo typed on the shown day with the window open, then June's summary: the day
    // keeps what was typed, and the window shows the month's digest (day 0).
    f.click(QStringLiteral("Command4"));
    typeMemo(QStringLiteral("今日"));
    choose(f, QStringLiteral("menu02"), QStringLiteral("menu2"));
    QCOMPARE(m.dayMemos[6][15], std::string("今日"));
    QCOMPARE(m.dayMemos[6][0], std::string("3日\r\n三日\r\n15日\r\n今日\r\n"));
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("3日\n三日\n15日\n今日\n"));
    f.click(QStringLiteral("Command4"));  // closed on day 0
    QCOMPARE(m.dayMemos[6][15], std::string("今日"));
    m.dayMemos[6][15].clear();
    choose(f, QStringLiteral("menu02"), QStringLiteral("menu2"));

    f.click(QStringLiteral("Command4"));
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("3日\n三日\n"));
    QTest::keyClick(MainWindowFixture::focused(memoBox()), Qt::Key_End, Qt::ControlModifier);
    typeMemo(QStringLiteral("追記"));

    f.click(QStringLiteral("Command(2)"));  // July's summary
    QCOMPARE(m.dayMemos[6][0], std::string("3日\r\n三日\r\n追記"));
    QCOMPARE(m.dayMemos[6][3], std::string("三日"));
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("3日\n七月三日\n"));
    QTest::keyClick(MainWindowFixture::focused(memoBox()), Qt::Key_End, Qt::ControlModifier);
    typeMemo(QStringLiteral("追記"));
    f.click(QStringLiteral("Command4"));
    QCOMPARE(m.dayMemos[7][0], std::string("3日\r\n七月三日\r\n追記"));

    // The yearly summary works on month 0, day 0, which holds no memo.
    f.click(QStringLiteral("Command4"));
    choose(f, QStringLiteral("menu02"), QStringLiteral("menu5"));
    QCOMPARE(memoBox()->toPlainText(), QString());
    f.click(QStringLiteral("Command4"));

    w.saveLedger();
    takeShown();
    ledger::LedgerReadResult saved = ledger::readLedgerFiles("household");
    QVERIFY(saved.contents != nullptr);
    QCOMPARE(saved.contents->dayMemos[6][3], std::string("三日"));
    QCOMPARE(saved.contents->dayMemos[7][3], std::string("七月三日"));
    QVERIFY(
        !fileBytes(QStringLiteral("household.kzd")).contains(ledger::utf8ToCp932("追記").c_str()));
}

// A date-range summary empties the day box: the open window shows day 0's memo, not the
// day's, which stays as it was.
void TestMemo::dateRangeShowsDayZero() {
    MainWindowFixture f;
    ledger::LedgerState written;
    written.dayMemos[6][15] = "今日";
    writeHousehold(written);
    f.start();
    f.click(QStringLiteral("Command4"));
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("今日"));
    choose(f, QStringLiteral("menu02"), QStringLiteral("menu9"));
    f.control<QLineEdit>("Text3")->setText("6");
    f.control<QLineEdit>("Text4")->setText("1");
    f.control<QLineEdit>("Text5")->setText("6");
    f.control<QLineEdit>("Text6")->setText("30");
    f.click(QStringLiteral("Command9"));
    QCOMPARE(memoBox()->toPlainText(), QString());
    QCOMPARE(f.state->dayMemos[6][15], std::string("今日"));
}

void TestMemo::doubleQuote_data() {
    QTest::addColumn<QString>("how");  // typed, committed (input method) or pasted
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("warnings");

    const QString right = QStringLiteral("”");
    QTest::newRow("typed \"") << "typed"
                              << "a\"b"
                              << "ab" << 1;
    QTest::newRow("typed ”") << "typed" << right << right << 1;
    QTest::newRow("committed \"") << "committed"
                                  << "「\"」"
                                  << "「」" << 1;
    QTest::newRow("committed ”") << "committed" << right << right << 1;
    QTest::newRow("pasted \"") << "pasted"
                               << "say \"hi\""
                               << "say ”hi”" << 0;
    QTest::newRow("pasted ”") << "pasted" << right << right << 0;
    QTest::newRow("typed other") << "typed"
                                 << "'a'"
                                 << "'a'" << 0;
}

// A double quote would end the memo's quoted field in the data file: typed or committed it
// is refused after the warning, pasted it becomes ”. A typed ” is warned about and kept.
void TestMemo::doubleQuote() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, warnings);

    MainWindowFixture f;
    f.start();
    f.click(QStringLiteral("Command4"));
    memoBox()->setFocus();
    if (how == QStringLiteral("typed")) {
        typeMemo(text);
    } else if (how == QStringLiteral("committed")) {
        commitFromInputMethod(text);
    } else {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(MainWindowFixture::focused(memoBox()), Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(memoBox()->toPlainText(), shown);

    const QList<platform::ShownMessage> boxes = takeShown();
    QCOMPARE(boxes.size(), warnings);
    for (const platform::ShownMessage& box : boxes) {
        QCOMPARE(box.text, kWarning);
        QCOMPARE(box.title, QStringLiteral("注意"));
        QCOMPARE(box.icon, Icon::Exclamation);
        QCOMPARE(box.buttons, Buttons::OK);
    }
}

void TestMemo::unchangedMemoKeepsItsBytes_data() {
    QTest::addColumn<QString>("memo");
    QTest::newRow("CR LF, commas, CP932 extensions")
        << "一行目\r\n1,000円, ①②Ⅲ㈱髙﨑～∥－\r\n\r\n最後";
    QTest::newRow("LF and CR alone") << "a\nb\rc";
}

// A memo read from the file, shown and stored again without an edit, is saved byte for byte.
void TestMemo::unchangedMemoKeepsItsBytes() {
    QFETCH(QString, memo);
    MainWindowFixture f;
    ledger::LedgerState written;
    written.dayMemos[6][15] = memo.toStdString();
    writeHousehold(written);
    const QByteArray before = fileBytes(QStringLiteral("household.kzd"));
    MainWindow& w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));

    f.click(QStringLiteral("Command4"));
    f.click(QStringLiteral("Command(4)"));
    f.click(QStringLiteral("Command(3)"));
    f.click(QStringLiteral("Command4"));
    w.saveLedger();
    takeShown();
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), before);
    QCOMPARE(f.state->dayMemos[6][15], memo.toStdString());
}

void TestMemo::typedMemoThroughSaveAndLoad() {
    MainWindowFixture f;
    ledger::LedgerState written;
    writeHousehold(written);
    MainWindow& w = f.start();
    f.click(QStringLiteral("Command4"));
    commitFromInputMethod(QStringLiteral("①　髙島屋、"));
    typeMemo(QStringLiteral("1,500\n\n”完”"));
    f.click(QStringLiteral("Command4"));
    w.saveLedger();
    takeShown();

    ledger::LedgerReadResult saved = ledger::readLedgerFiles("household");
    QVERIFY(saved.contents != nullptr);
    QCOMPARE(saved.contents->dayMemos[6][15], std::string("①　髙島屋、1,500\r\n\r\n”完”"));
}

void TestMemo::fileCommandsStoreTheOpenMemo_data() {
    QTest::addColumn<QString>("command");
    QTest::newRow("保存") << "save";
    QTest::newRow("終了, はい") << "quit";
    QTest::newRow("ファイルから読み出し, はい") << "open";
}

// What is typed in the open memo window is saved with the amounts: a save never leaves it
// out while saying that it saved.
void TestMemo::fileCommandsStoreTheOpenMemo() {
    QFETCH(QString, command);
    MainWindowFixture f;
    ledger::LedgerState written;
    writeHousehold(written);
    MainWindow& w = f.start();
    f.click(QStringLiteral("Command4"));
    typeMemo(QStringLiteral("開いたまま"));
    f.type(1, QStringLiteral("300"));

    if (command == QStringLiteral("save")) {
        f.click(QStringLiteral("Command5"));
    } else if (command == QStringLiteral("quit")) {
        platform::testing::queueAnswer(platform::Answer::Yes);
        choose(f, QStringLiteral("menu00"), QStringLiteral("end"));
        QVERIFY(!w.isVisible());
    } else {
        platform::testing::queueAnswer(platform::Answer::Yes);
        choose(f, QStringLiteral("menu00"), QStringLiteral("menu4"));
    }
    takeShown();
    ledger::LedgerReadResult saved = ledger::readLedgerFiles("household");
    QVERIFY(saved.contents != nullptr);
    QCOMPARE(saved.contents->dayMemos[6][15], std::string("開いたまま"));
    QCOMPARE(saved.contents->itemAmounts[6][15][1], 300.0f);
    QVERIFY(!f.state->dataDirty);
}

// Opening another ledger, or starting a new one, while the memo window is open: the window
// shows the memo of the ledger now in memory, so closing it keeps that ledger's memo.
void TestMemo::anotherLedgerShowsItsOwnMemo() {
    MainWindowFixture f;
    {
        ledger::LedgerState household;
        household.dayMemos[6][15] = "家のメモ";
        writeHousehold(household);
        ledger::LedgerState other;
        other.dayMemos[6][15] = "別のメモ";
        writeHousehold(other, "other");
    }
    MainWindow& w = f.start();
    f.click(QStringLiteral("Command4"));
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("家のメモ"));

    platform::testing::queueAnswer(platform::Answer::No);  // the memo shown counts as a change
    choose(f, QStringLiteral("menu00"), QStringLiteral("menu4"));
    auto* list = f.control<QListWidget>(QStringLiteral("File1"));
    QListWidgetItem* item = list->findItems(QStringLiteral("other.kzd"), Qt::MatchExactly).value(0);
    QVERIFY(item != nullptr);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
    f.click(QStringLiteral("Command3"));
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[other]"));
    QCOMPARE(memoBox()->toPlainText(), QStringLiteral("別のメモ"));
    f.click(QStringLiteral("Command4"));
    QCOMPARE(f.state->dayMemos[6][15], std::string("別のメモ"));

    f.click(QStringLiteral("Command4"));
    platform::testing::queueAnswer(platform::Answer::Yes);
    choose(f, QStringLiteral("menu00"), QStringLiteral("menu1"));
    QCOMPARE(memoBox()->toPlainText(), QString());
    takeShown();
}

QTEST_MAIN(TestMemo)
#include "test_memo.moc"
