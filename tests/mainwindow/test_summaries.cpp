// The summaries through the window, as a person drives them from the menu 集計: opening the
// menu, the monthly summary with its memo digest, the yearly and closing-day summaries,
// the date-range panel with its keys and its check, and the target colours after each.
#include <QAccessible>
#include <QClipboard>
#include <QGroupBox>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include "MainWindowFixture.h"
#include "ui/Colors.h"

using ui::textColor;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);
const std::vector<std::string> kCategories = {"食費", "光熱費", "交通費", "日用品",
                                              "外食", "医療費", "趣味"};

void put(ledger::LedgerState& m, int month, int day, int row, int code, float amount) {
    m.itemCodes[month][day][row] = static_cast<uint8_t>(code);
    m.itemAmounts[month][day][row] = amount;
}

// A saved ledger with the seven categories, loaded at start on 15 June.
MainWindow& startWith(MainWindowFixture& f, const std::function<void(ledger::LedgerState&)>& fill) {
    ledger::LedgerState m = samples::ledger("kakeibo");
    m.closingDay = 20;
    m.targetItem = 7;  // all spending
    m.targetAmount = 1e9F;
    fill(m);
    MainWindowFixture::writeLedger(m, kCategories);
    MainWindow& w = f.start();
    if (!f.state->ledgerLoaded) qFatal("ledger not loaded");
    return w;
}

void openMenu(const MainWindowFixture& f) { emit f.control<QMenu>("menu02")->aboutToShow(); }

// Opens the menu 集計 and picks one of its entries, which must be enabled.
bool choose(const MainWindowFixture& f, const QString& entry) {
    openMenu(f);
    QAction* action = f.action(entry);
    if (!action->isEnabled()) return false;
    action->trigger();
    return true;
}

// Each shown row as "caption=amount", empty rows as "-".
QString rows(const MainWindowFixture& f) {
    QStringList out;
    for (int i = 1; i <= f.state->rowCount; ++i) {
        const QString caption = f.rowCaption(i)->text();
        const QString amount = f.amountBox(i)->text();
        out << (caption.isEmpty() && amount.isEmpty() ? QStringLiteral("-")
                                                      : caption + "=" + amount);
    }
    return out.join(' ');
}

QString monthBoxText(const MainWindowFixture& f) { return f.control<QLineEdit>("Text1")->text(); }
QString dayBoxText(const MainWindowFixture& f) { return f.control<QLineEdit>("Text2")->text(); }

// "total", "row N" or "none": what is red after a summary; everything else must be black.
QString redParts(const MainWindowFixture& f) {
    QStringList red;
    if (textColor(f.control<QLabel>("Label4")) == kRed) red << "total";
    for (int i = 1; i <= f.state->rowCount; ++i) {
        const QColor c = textColor(f.rowCaption(i));
        if (c == kRed) red << QStringLiteral("row %1").arg(i);
        if (c != kRed && c != kBlack) red << QStringLiteral("row %1 neither").arg(i);
    }
    return red.isEmpty() ? QStringLiteral("none") : red.join(' ');
}

}  // namespace

class TestSummaries : public QObject {
    Q_OBJECT

  private slots:
    void openingTheMenuStoresTheShownAmounts();
    void monthlySummary();
    void newLedgerFromTheMonthViewLightsNoMarker();
    void yearlySummary();
    void closingDaySummary();
    void dateRangePanelKeys();
    void dateRangeCheckFails();
    void dateRangeCloseReturnsToTheDay();
    void dateRangeSummaryStoresWhatWasTyped();
    void targetColours_data();
    void targetColours();
    void dateRangeHeldAgainstNoTarget_data();
    void dateRangeHeldAgainstNoTarget();
    void summaryTakesNoTyping_data();
    void summaryTakesNoTyping();
};

void TestSummaries::openingTheMenuStoresTheShownAmounts() {
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) {
        put(m, 6, 15, 1, 1, 0);  // 食費 with no amount yet
        put(m, 6, 2, 1, 1, 200);
    });
    ledger::LedgerState& m = *f.state;
    f.type(1, "1500");
    m.dataDirty = false;

    openMenu(f);
    QCOMPARE(f.action("menu2")->text(), QStringLiteral("6月の集計"));
    QCOMPARE(m.itemAmounts[6][15][1], 1500.0f);
    QVERIFY(!m.dataDirty);

    QVERIFY(choose(f, "menu2"));
    QCOMPARE(rows(f), QStringLiteral("食費=1700 - - - -"));
    QCOMPARE(f.total(), QStringLiteral("1700"));

    // In the month view the shown totals go to day 0, and the next summary does not count
    // them.
    f.amountBox(2)->setText("99");
    QVERIFY(choose(f, "menu2"));
    QCOMPARE(m.itemAmounts[6][0][1], 1700.0f);
    QCOMPARE(m.itemAmounts[6][0][2], 99.0f);
    QCOMPARE(rows(f), QStringLiteral("食費=1700 - - - -"));
    QVERIFY(!m.dataDirty);
}

void TestSummaries::monthlySummary() {
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) {
        put(m, 6, 1, 1, 1, 1000);
        put(m, 6, 30, 1, 1, 250.5F);
        put(m, 6, 3, 2, 4, 300);
        put(m, 6, 4, 3, 4, -300);  // 日用品 adds up to 0: an empty row
        put(m, 6, 5, 3, 2, 80);
        put(m, 6, 10, 2, 7, 700);   // adds rows 6 and 7
        put(m, 6, 20, 6, 1, 5);     // slot 6: scanned only once row 6 exists
        put(m, 6, 12, 8, 1, 9);     // slot 8: never scanned with fewer rows
        put(m, 6, 8, 4, 12, 5000);  // a category number beyond 10 from a damaged file
        put(m, 7, 1, 1, 3, 40);
        m.dayMemos[6][3] = "病院";
        m.dayMemos[6][15] = "給料日";
        m.dayMemos[7][4] = "花火";
    });
    ledger::LedgerState& m = *f.state;

    QVERIFY(choose(f, "menu2"));
    QCOMPARE(monthBoxText(f), QStringLiteral("6"));
    QCOMPARE(dayBoxText(f), QString());
    QCOMPARE(m.viewMode, ledger::ViewMode::Month);
    QCOMPARE(rows(f), QStringLiteral("食費=1250.5 光熱費=80 - - - - 趣味=700"));
    QCOMPARE(f.total(), QStringLiteral("2030.5"));
    QCOMPARE(QString::fromStdString(m.dayMemos[6][0]),
             QStringLiteral("3日\r\n病院\r\n15日\r\n給料日\r\n"));
    QCOMPARE(platform::twips(f.window->centralWidget()->height()), 5430 + 2 * 480);

    // Run again at once: the added rows' slots are scanned now.
    QVERIFY(choose(f, "menu2"));
    QCOMPARE(rows(f), QStringLiteral("食費=1255.5 光熱費=80 - - - - 趣味=700"));

    // The month arrow shows the next month's summary and digest.
    f.click("Command(2)");
    QCOMPARE(monthBoxText(f), QStringLiteral("7"));
    QCOMPARE(dayBoxText(f), QString());
    QCOMPARE(rows(f), QStringLiteral("- - 交通費=40 - - - -"));
    QCOMPARE(QString::fromStdString(m.dayMemos[7][0]), QStringLiteral("4日\r\n花火\r\n"));

    // A month without entries: every row empty, the total 0.
    f.click("Command(2)");
    QCOMPARE(rows(f), QStringLiteral("- - - - - - -"));
    QCOMPARE(f.total(), QStringLiteral("0"));
}

// The month's digest on day 0 is no memo of a day: the memo marker stays off for it.
void TestSummaries::newLedgerFromTheMonthViewLightsNoMarker() {
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) { m.dayMemos[6][15] = "給料日"; });
    auto* marker = f.control<QLabel>("Label8");
    QVERIFY(marker->isVisible());
    QVERIFY(choose(f, "menu2"));
    QVERIFY(!f.state->dayMemos[6][0].empty());
    platform::testing::queueAnswer(platform::Answer::Yes);
    f.action("menu1")->trigger();  // 新規
    QVERIFY(!marker->isVisible());
}

void TestSummaries::yearlySummary() {
    MainWindowFixture f;
    MainWindow& w = startWith(f, [](ledger::LedgerState& m) {
        put(m, 6, 15, 1, 1, 10);  // today's row, shown at start
        put(m, 1, 1, 1, 1, 1000);
        put(m, 2, 29, 1, 1, 7);  // not counted without a leap year
        put(m, 12, 31, 2, 3, 3000);
    });
    ledger::LedgerState& m = *f.state;
    openMenu(f);  // menu2 reads 6月の集計 from here on
    f.amountBox(3)->setFocus();

    // Whenever a row changes during the summary, the window takes no input and waits.
    QList<bool> enabled;
    QList<int> cursors;
    QObject::connect(f.amountBox(1), &QLineEdit::textChanged, f.amountBox(1), [&] {
        enabled << w.isEnabled();
        const QCursor* c = QGuiApplication::overrideCursor();
        cursors << (c != nullptr ? int(c->shape()) : -1);
    });
    QVERIFY(choose(f, "menu5"));
    QCOMPARE(enabled, QList<bool>({false, false}));
    QCOMPARE(cursors, QList<int>({int(Qt::WaitCursor), int(Qt::WaitCursor)}));
    QVERIFY(w.isEnabled());
    QCOMPARE(QGuiApplication::overrideCursor(), nullptr);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));  // where it was

    QCOMPARE(monthBoxText(f), QString());
    QCOMPARE(dayBoxText(f), QString());
    QCOMPARE(m.viewMode, ledger::ViewMode::Year);
    QCOMPARE(rows(f), QStringLiteral("食費=1010 - 交通費=3000 - -"));
    QCOMPARE(f.total(), QStringLiteral("4010"));

    openMenu(f);
    QVERIFY(!f.action("menu2")->isEnabled());
    QVERIFY(!f.action("menu8")->isEnabled());
    QVERIFY(f.action("menu5")->isEnabled());
    QCOMPARE(f.action("menu2")->text(), QStringLiteral("6月の集計"));
    QCOMPARE(m.itemAmounts[0][0][3], 3000.0f);  // month 0, day 0: scratch

    // The arrows leave the year view: the current month and today's day.
    f.click("Command(4)");
    QCOMPARE(monthBoxText(f), QStringLiteral("6"));
    QCOMPARE(dayBoxText(f), QStringLiteral("15"));
    QCOMPARE(m.viewMode, ledger::ViewMode::Day);
    QVERIFY(f.action("menu2")->isEnabled());
    QVERIFY(f.action("menu8")->isEnabled());
    QCOMPARE(rows(f), QStringLiteral("食費=10 - - - -"));
}

void TestSummaries::closingDaySummary() {
    MainWindowFixture f(QDate(2023, 1, 15));
    startWith(f, [](ledger::LedgerState& m) {
        put(m, 12, 19, 1, 1, 1);
        put(m, 12, 20, 1, 1, 10);  // the closing day opens January's period
        put(m, 1, 20, 1, 1, 100);  // and closes it
        put(m, 1, 21, 1, 1, 1000);
        put(m, 2, 1, 1, 2, 5);
    });
    ledger::LedgerState& m = *f.state;

    QVERIFY(choose(f, "menu8"));
    QCOMPARE(monthBoxText(f), QStringLiteral("1"));
    QCOMPARE(dayBoxText(f), QString());
    QCOMPARE(m.viewMode, ledger::ViewMode::Month);
    QCOMPARE(rows(f), QStringLiteral("食費=110 - - - -"));
    QVERIFY(m.dayMemos[1][0].empty());

    // A month arrow from here runs the monthly summary, not the closing-day one.
    f.click("Command(2)");
    QCOMPARE(rows(f), QStringLiteral("- 光熱費=5 - - -"));

    // A closing day that only a damaged file can hold reads no day beyond the tables.
    m.closingDay = 200;
    QVERIFY(choose(f, "menu8"));
    QCOMPARE(rows(f), QStringLiteral("- 光熱費=5 - - -"));
}

void TestSummaries::dateRangePanelKeys() {
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) {
        put(m, 11, 19, 1, 1, 1);
        put(m, 11, 20, 1, 1, 10);
        put(m, 12, 5, 1, 2, 100);
        put(m, 1, 5, 1, 2, 1000);
        put(m, 2, 10, 1, 3, 10000);
        put(m, 2, 11, 1, 3, 100000);
        put(m, 6, 15, 1, 1, 42);
    });
    ledger::LedgerState& m = *f.state;
    auto* panel = f.control<QGroupBox>("Frame3");
    auto* startDay = f.control<QLineEdit>("Text4");
    startDay->setText("7");  // kept from an earlier use

    QVERIFY(choose(f, "menu9"));
    QVERIFY(panel->isVisible());
    QCOMPARE(platform::twips(panel->x()), 120);
    QCOMPARE(platform::twips(panel->y()), 120);
    for (const char* entry : {"menu2", "menu5", "menu8"}) QVERIFY(!f.action(entry)->isEnabled());
    QVERIFY(f.action("menu9")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("Text3"));
    QCOMPARE(rows(f), QStringLiteral("食費=42 - - - -"));  // nothing else changed

    auto typeThenEnter = [](QLineEdit* box, const QString& text) {
        QTest::keyClicks(MainWindowFixture::focused(box), text);
        QTest::keyClick(MainWindowFixture::focused(box), Qt::Key_Return);
    };
    typeThenEnter(f.control<QLineEdit>("Text3"), "11");
    QCOMPARE(QApplication::focusWidget(), startDay);
    QCOMPARE(startDay->selectedText(), QStringLiteral("7"));  // typing replaces it
    typeThenEnter(startDay, "20");
    QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("Text5"));
    typeThenEnter(f.control<QLineEdit>("Text5"), "2");
    QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("Text6"));
    typeThenEnter(f.control<QLineEdit>("Text6"), "10");

    // November 20 through February 10 of the same ledger year.
    QCOMPARE(rows(f), QStringLiteral("食費=10 光熱費=1100 交通費=10000 - -"));
    QCOMPARE(dayBoxText(f), QString());
    QCOMPARE(monthBoxText(f), QStringLiteral("6"));
    QCOMPARE(m.viewMode, ledger::ViewMode::Day);
    QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("Text3"));
    QCOMPARE(f.control<QLineEdit>("Text3")->selectedText(), QStringLiteral("11"));
    QVERIFY(platform::testing::takeShown().isEmpty());

    // The menu still opens while the panel is shown; the other summaries stay disabled.
    openMenu(f);
    QVERIFY(!f.action("menu2")->isEnabled());
    QCOMPARE(m.itemAmounts[6][0][2], 1100.0f);
}

void TestSummaries::dateRangeCheckFails() {
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) { put(m, 6, 15, 1, 1, 42); });
    QVERIFY(choose(f, "menu9"));
    f.control<QLineEdit>("Text3")->setText("4");
    f.control<QLineEdit>("Text4")->setText("31");  // April has 30 days
    f.control<QLineEdit>("Text5")->setText("5");
    f.control<QLineEdit>("Text6")->setText("1");

    f.click("Command9");
    QList<platform::ShownMessage> shown = platform::testing::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("指定の仕方が間違っています"));
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QCOMPARE(shown[0].icon, platform::Icon::Exclamation);
    QCOMPARE(shown[0].buttons, platform::Buttons::OK);
    QCOMPARE(rows(f), QStringLiteral("食費=42 - - - -"));
    QCOMPARE(dayBoxText(f), QStringLiteral("15"));
    QCOMPARE(f.control<QLineEdit>("Text4")->text(), QStringLiteral("31"));

    // Enter in the end-day box: the message, then the start-month box again.
    f.control<QLineEdit>("Text6")->setFocus();
    QTest::keyClick(MainWindowFixture::focused(f.control<QLineEdit>("Text6")), Qt::Key_Enter,
                    Qt::KeypadModifier);
    QCOMPARE(platform::testing::takeShown().size(), 1);
    QCOMPARE(QApplication::focusWidget(), f.control<QWidget>("Text3"));
    QCOMPARE(rows(f), QStringLiteral("食費=42 - - - -"));
}

void TestSummaries::dateRangeCloseReturnsToTheDay() {
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) {
        put(m, 6, 15, 1, 1, 42);
        put(m, 6, 16, 1, 2, 7);
        put(m, 3, 10, 2, 6, 600);  // adds a row
    });
    ledger::LedgerState& m = *f.state;

    // Opened from the day view and closed without a summary: one day forward.
    QVERIFY(choose(f, "menu9"));
    f.click("Command10");
    QVERIFY(!f.control<QGroupBox>("Frame3")->isVisible());
    QCOMPARE(dayBoxText(f), QStringLiteral("16"));
    QCOMPARE(rows(f), QStringLiteral("光熱費=7 - - - -"));

    // After a summary: back to today's day of the shown month, with the start rows.
    QVERIFY(choose(f, "menu9"));
    f.control<QLineEdit>("Text3")->setText("3");
    f.control<QLineEdit>("Text4")->setText("1");
    f.control<QLineEdit>("Text5")->setText("3");
    f.control<QLineEdit>("Text6")->setText("31");
    f.click("Command9");
    QCOMPARE(rows(f), QStringLiteral("- - - - - 医療費=600"));
    f.click("Command10");
    for (const char* entry : {"menu2", "menu5", "menu8", "menu9"})
        QVERIFY(f.action(entry)->isEnabled());
    QCOMPARE(monthBoxText(f), QStringLiteral("6"));
    QCOMPARE(dayBoxText(f), QStringLiteral("15"));
    QCOMPARE(m.viewMode, ledger::ViewMode::Day);
    QCOMPARE(rows(f), QStringLiteral("食費=42 - - - -"));
}

// The panel lies over the date line only: the rows and the open memo window still take
// typing, and a date-range summary must not throw away what was typed there.
void TestSummaries::dateRangeSummaryStoresWhatWasTyped() {
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) { put(m, 6, 15, 1, 1, 42); });
    ledger::LedgerState& m = *f.state;
    f.click("Command4");
    QVERIFY(choose(f, "menu9"));

    f.amountBox(2)->setFocus();
    f.type(2, "300");
    auto* memo = f.window->findChild<QPlainTextEdit*>("Text1");
    QVERIFY(memo != nullptr);
    QTest::keyClicks(memo, "abc");
    for (const char* box : {"Text3", "Text4", "Text5", "Text6"})
        f.control<QLineEdit>(box)->setText("6");
    f.click("Command9");

    QCOMPARE(m.itemAmounts[6][15][2], 300.0f);
    QCOMPARE(m.dayMemos[6][15], std::string("abc"));
    f.click("Command10");
    QCOMPARE(rows(f), QStringLiteral("食費=42 =300 - - -"));
    QCOMPARE(memo->toPlainText(), QStringLiteral("abc"));
}

void TestSummaries::targetColours_data() {
    QTest::addColumn<int>("period");  // 0 day, 1 month, 2 year
    QTest::addColumn<int>("item");    // 0-based category position; 7 all spending
    QTest::addColumn<float>("amount");
    QTest::addColumn<QString>("summary");  // a menu entry
    QTest::addColumn<QString>("red");

    // June: 食費 3000, 交通費 5000 (8000 in all); January: 交通費 2000.
    QTest::newRow("monthly, all: month") << 1 << 7 << 7999.F << "menu2"
                                         << "total";
    QTest::newRow("monthly, all: equal stays black") << 1 << 7 << 8000.F << "menu2"
                                                     << "none";
    QTest::newRow("monthly, all: closing day") << 1 << 7 << 7999.F << "menu8"
                                               << "total";
    QTest::newRow("monthly, all: year") << 1 << 7 << 0.F << "menu5"
                                        << "none";
    QTest::newRow("monthly, 食費: month") << 1 << 0 << 2999.F << "menu2"
                                          << "row 1";
    QTest::newRow("yearly, position 2: year") << 2 << 2 << 6999.F << "menu5"
                                              << "row 3";
    QTest::newRow("yearly, position 2: month") << 2 << 2 << 0.F << "menu2"
                                               << "none";
    QTest::newRow("yearly, all: year") << 2 << 7 << 9999.F << "menu5"
                                       << "total";
    QTest::newRow("daily target: month") << 0 << 7 << 0.F << "menu2"
                                         << "none";
    // No row 7 is shown (no 趣味 entry); an empty row would count 0, above the target.
    QTest::newRow("monthly, 趣味 without a row") << 1 << 6 << -1.F << "menu2"
                                                 << "none";
    QTest::newRow("monthly, existing empty row") << 1 << 1 << -1.F << "menu2"
                                                 << "row 2";
    QTest::newRow("monthly, last shown row") << 1 << 4 << -1.F << "menu2"
                                             << "row 5";
    QTest::newRow("monthly, beyond all spending") << 1 << 8 << -1.F << "menu2"
                                                  << "none";
}

void TestSummaries::targetColours() {
    QFETCH(int, period);
    QFETCH(int, item);
    QFETCH(float, amount);
    QFETCH(QString, summary);
    QFETCH(QString, red);

    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) {
        put(m, 6, 10, 1, 1, 3000);
        put(m, 6, 10, 2, 3, 5000);
        put(m, 1, 10, 1, 3, 2000);
        m.closingDay = 25;  // 25 May .. 25 June
    });
    ledger::LedgerState& m = *f.state;
    m.targetPeriod = static_cast<ledger::TargetPeriod>(period);
    m.targetItem = static_cast<uint8_t>(item);
    m.targetAmount = amount;
    // Red left over from the day view is reset by the summary.
    ui::setTextColor(f.control<QLabel>("Label4"), kRed);
    ui::setTextColor(f.rowCaption(5), kRed);

    QVERIFY(choose(f, summary));
    QCOMPARE(redParts(f), red);
}

// A span of days is neither a day, a month nor a year: after a date-range summary nothing
// is red, whatever the summary or the day before it showed, and its rows take no typing.
void TestSummaries::dateRangeHeldAgainstNoTarget_data() {
    QTest::addColumn<int>("period");  // 0 day, 1 month, 2 year
    QTest::addColumn<int>("item");    // 0-based category position; 7 all spending
    QTest::addColumn<float>("amount");
    QTest::addColumn<QString>("before");  // a summary entry, or none from the day view
    QTest::addColumn<QString>("redBefore");

    // June: 食費 3000, 交通費 5000 on the 10th, 20 on the 15th; January: 交通費 2000.
    QTest::newRow("yearly 交通費 after the year") << 2 << 2 << 2000.F << "menu5"
                                                  << "row 3";
    QTest::newRow("monthly, all after the closing day") << 1 << 7 << 7999.F << "menu8"
                                                        << "total";
    QTest::newRow("daily, all from the day view") << 0 << 7 << 10.F << ""
                                                  << "total";
    QTest::newRow("daily, 交通費 from the day view") << 0 << 2 << 10.F << ""
                                                     << "row 1";
}

void TestSummaries::dateRangeHeldAgainstNoTarget() {
    QFETCH(int, period);
    QFETCH(int, item);
    QFETCH(float, amount);
    QFETCH(QString, before);
    QFETCH(QString, redBefore);

    MainWindowFixture f;
    startWith(f, [&](ledger::LedgerState& m) {
        put(m, 6, 10, 1, 1, 3000);
        put(m, 6, 10, 2, 3, 5000);
        put(m, 6, 15, 1, 3, 20);
        put(m, 1, 10, 1, 3, 2000);
        m.closingDay = 25;
        m.targetPeriod = static_cast<ledger::TargetPeriod>(period);
        m.targetItem = static_cast<uint8_t>(item);
        m.targetAmount = amount;
    });
    if (!before.isEmpty()) QVERIFY(choose(f, before));
    QCOMPARE(redParts(f), redBefore);

    // 6/10 to 6/10, typed into the panel as a person does.
    QVERIFY(choose(f, "menu9"));
    for (const char* text : {"6", "10", "6", "10"}) {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    QCOMPARE(rows(f), QStringLiteral("食費=3000 - 交通費=5000 - -"));
    QCOMPARE(redParts(f), QStringLiteral("none"));

    QTest::mouseClick(f.amountBox(3), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "1");
    QCOMPARE(f.amountBox(3)->text(), QStringLiteral("5000"));
    QCOMPARE(redParts(f), QStringLiteral("none"));
}

// A summary's totals are kept nowhere: its amount boxes take no typing, paste, deleting or
// keypad calculation, mark nothing as changed, and can still be selected and read. Back on
// a day the boxes take typing again.
void TestSummaries::summaryTakesNoTyping_data() {
    QTest::addColumn<QString>("summary");
    QTest::addColumn<QString>("shown");
    QTest::newRow("month") << "menu2"
                           << "食費=1000 光熱費=116000 - - -";
    QTest::newRow("year") << "menu5"
                          << "食費=1500 光熱費=116000 - - -";
    QTest::newRow("closing day") << "menu8"
                                 << "食費=1000 光熱費=116000 - - -";
}

void TestSummaries::summaryTakesNoTyping() {
    QFETCH(QString, summary);
    QFETCH(QString, shown);
    MainWindowFixture f;
    startWith(f, [](ledger::LedgerState& m) {
        put(m, 6, 10, 1, 1, 1000);
        put(m, 6, 12, 1, 2, 116000);
        put(m, 1, 5, 1, 1, 500);
    });
    ledger::LedgerState& m = *f.state;
    // A calculation left pending in the day is not completed in a summary either.
    f.type(3, "100");
    f.key(3, Qt::Key_Plus, Qt::KeypadModifier);
    m.dataDirty = false;
    f.focused(f.amountBox(2));
    QVERIFY(choose(f, summary));
    QCOMPARE(rows(f), shown);
    const QString total = f.total();
    const int month = f.window->currentMonth();

    QGuiApplication::clipboard()->setText(QStringLiteral("5"));
    QLineEdit* box = f.amountBox(2);
    QCOMPARE(QApplication::focusWidget(), box);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
    QTest::keyClicks(QApplication::focusWidget(), "9");
    for (Qt::Key key : {Qt::Key_Backspace, Qt::Key_Delete})
        QTest::keyClick(QApplication::focusWidget(), key);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Minus, Qt::KeypadModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);  // no calculation completed
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(rows(f), shown);
    QCOMPARE(f.total(), total);
    QCOMPARE(m.dataDirty, false);
    QVERIFY(f.window->calcPlusPending);

    // Still a box a person selects, copies and hears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(box->selectedText(), QStringLiteral("116000"));
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(box);
    QVERIFY(face->state().readOnly);
    QVERIFY(face->state().focusable);
    QCOMPARE(face->text(QAccessible::Value), QStringLiteral("116000"));

    f.click("Command1");  // a row added to the summary takes no typing either
    QVERIFY(f.amountBox(6)->isReadOnly());

    // Nothing is kept of what was tried: the scratch day holds the summary's totals.
    openMenu(f);
    QCOMPARE(m.itemAmounts[month][0][2], 116000.0F);
    QCOMPARE(m.itemAmounts[month][0][3], 0.0F);

    // Back on a day the boxes take typing, and the pending calculation completes there.
    f.click("Command(4)");
    QVERIFY(!f.amountBox(2)->isReadOnly());
    f.type(2, "25");
    f.key(2, Qt::Key_Return);
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("125"));
    QCOMPARE(m.dataDirty, true);
}

QTEST_MAIN(TestSummaries)
#include "test_summaries.moc"
