// The whole life of a ledger: a first start without a startup file, a new ledger set up
// in the settings dialog, amounts on several days, a save, the three files byte for byte,
// and a fresh start in the same folder that opens the ledger again.
#include <QCheckBox>
#include <QFile>
#include <QListWidget>
#include <QMap>

#include "SampleLedgers.h"
#include "ledger/Cp932.h"
#include "mainwindow/MainWindowFixture.h"
#include "settings/SettingsDialog.h"

using platform::testing::takeShown;

using samples::fileBytes;

namespace {

template <typename T = QWidget>
T* dialogControl(SettingsDialog* dialog, const char* name) {
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) qFatal("no dialog control %s", name);
    return w;
}

// Gives w the focus and answers where the keyboard then sends keys: the focus widget (for an
// editable combo box the box itself, which hands them on to its edit field).
QWidget* focused(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget())) w = combo;
    }
    if (!w->isActiveWindow()) QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::OtherFocusReason);
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) qFatal("nothing has the focus");
    return target;
}

// Types text key by key into the focus widget once w has the focus; characters beyond ASCII
// arrive as key events carrying the text.
void type(QWidget* box, const QString& text) {
    QWidget* w = focused(box);
    for (QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
            QTest::keyClick(w, c.toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
        }
    }
}

void retype(QLineEdit* box, const QString& text) {
    box->selectAll();
    type(box, text);
}

// Picks an entry of a combo box's list with the arrow keys, as from its drop-down list.
void pick(QComboBox* combo, int index) {
    if (combo->currentIndex() == index) QTest::keyClick(focused(combo), Qt::Key_Down);
    while (combo->currentIndex() < index) QTest::keyClick(focused(combo), Qt::Key_Down);
    while (combo->currentIndex() > index) QTest::keyClick(focused(combo), Qt::Key_Up);
}

QByteArray cp932(const QString& text) {
    return QByteArray::fromStdString(ledger::utf8ToCp932(text.toStdString()));
}

// The data file of a year with entries on June 15 and 16 only, written out by hand.
QByteArray expectedData() {
    const int days[13] = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    QByteArray out;
    for (int m = 1; m <= 12; ++m) {
        for (int d = 1; d <= days[m]; ++d) {
            if (m == 6 && d == 15) {
                out += "1,1200,2,350,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
            } else if (m == 6 && d == 16) {
                out += "3,800,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
            } else {
                out += "0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r\n";
            }
        }
    }
    return out;
}

}  // namespace

class TestLedgerLife : public QObject {
    Q_OBJECT

  private slots:
    void newLedgerToReopenedLedger();
    void newLedgerEnablesWhatALoadedLedgerEnables();
    void commandsFollowWhatIsShown_data();
    void commandsFollowWhatIsShown();
};

void TestLedgerLife::newLedgerToReopenedLedger() {
    MainWindowFixture f;
    MainWindow* w = &f.start();
    QVERIFY(takeShown().isEmpty());  // no startup file: a quiet start without a ledger
    QCOMPARE(w->windowTitle(), QStringLiteral("ミルテ帳"));
    for (const char* name : {"menu2", "menu3", "menu5", "menu6", "menu7", "menu8", "menu9"}) {
        QVERIFY2(!f.action(QString::fromLatin1(name))->isEnabled(), name);
    }

    // 新規: the question, then the dialog for a new ledger.
    f.action(QStringLiteral("menu1"))->trigger();
    QCOMPARE(takeShown().value(0).text, QStringLiteral("現在の状態を初期化します"));
    SettingsDialog* d = w->findChild<SettingsDialog*>(QStringLiteral("Form2"));
    QVERIFY(d != nullptr);
    QVERIFY(d->isVisible());
    auto* list = dialogControl<QListWidget>(d, "List1");
    QCOMPARE(list->count(), 2);
    QCOMPARE(list->item(0)->text(), QStringLiteral("食費"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("光熱費"));

    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    QTest::mouseClick(dialogControl<QCheckBox>(d, "Check2"), Qt::LeftButton, {}, QPoint(6, 10));
    // 交通費 goes in ahead of the selected 光熱費.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(1)).center());
    retype(dialogControl<QLineEdit>(d, "Text4"), QStringLiteral("交通費"));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command3"), Qt::LeftButton);
    QCOMPARE(list->item(1)->text(), QStringLiteral("交通費"));
    QCOMPARE(list->item(2)->text(), QStringLiteral("光熱費"));
    retype(dialogControl<QLineEdit>(d, "Text1"), QStringLiteral("6"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 1);  // 月
    pick(dialogControl<QComboBox>(d, "Combo2"), 1);  // 交通費
    retype(dialogControl<QLineEdit>(d, "Text2"), QStringLiteral("30000"));
    retype(dialogControl<QLineEdit>(d, "Text5"), QStringLiteral("25"));
    retype(dialogControl<QComboBox>(d, "Combo3")->lineEdit(), QStringLiteral("えん"));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(takeShown().isEmpty());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(w->findChild<SettingsDialog*>() == nullptr);

    for (const char* name : {"menu2", "menu3", "menu5", "menu6", "menu7", "menu9"}) {
        QVERIFY2(f.action(QString::fromLatin1(name))->isEnabled(), name);
    }
    QVERIFY(!f.action(QStringLiteral("menu8"))->isEnabled());
    QVERIFY(f.control<QPushButton>(QStringLiteral("Command5"))->isEnabled());
    auto* combo = f.control<QComboBox>(QStringLiteral("Combo1"));
    QVERIFY(combo->isEnabled());
    QCOMPARE(combo->count(), 3);
    QCOMPARE(fileBytes(QStringLiteral("M_sys")), QByteArray("1,\"household\"\r\n"));
    const QString targetLine = QStringLiteral("目標：月の交通費は30000円以内におさえるぞ！");
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(), targetLine);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 ￥"));

    // June 15: 食費 1200 and 交通費 350; June 16: 光熱費 800.
    QTest::mouseClick(f.rowCaption(1), Qt::LeftButton);
    pick(combo, 0);
    f.type(1, QStringLiteral("1200"));
    QTest::mouseClick(f.rowCaption(2), Qt::LeftButton);
    pick(combo, 1);
    f.type(2, QStringLiteral("350"));
    QCOMPARE(f.total(), QStringLiteral("1550"));
    f.click(QStringLiteral("Command(4)"));
    QTest::mouseClick(f.rowCaption(1), Qt::LeftButton);
    pick(combo, 2);
    f.type(1, QStringLiteral("800"));
    f.click(QStringLiteral("Command(3)"));
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("350"));

    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
    QCOMPARE(shown[0].title, QStringLiteral("保存完了"));

    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), expectedData());
    QCOMPARE(fileBytes(QStringLiteral("household_L")),
             cp932(QStringLiteral("6,1,1,30000,0,1,\"household\",25,\"円\"\r\n"
                                  "0,0,0,0,0,0,0,0,0,0\r\n"
                                  "\"食費\"\r\n\"交通費\"\r\n\"光熱費\"\r\n")));
    QCOMPARE(fileBytes(QStringLiteral("M_sys")), QByteArray("1,\"household\"\r\n"));

    // Everything is saved, so closing asks nothing.
    QVERIFY(w->close());
    QVERIFY(takeShown().isEmpty());

    // A fresh start in the same folder opens the ledger on the same day.
    f.window.reset();
    f.state = std::make_unique<ledger::LedgerState>();
    w = &f.start();
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(w->windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Text1"))->text(), QStringLiteral("6"));
    QCOMPARE(f.control<QLineEdit>(QStringLiteral("Text2"))->text(), QStringLiteral("15"));
    QCOMPARE(f.state->rowCount, 6);
    const QStringList labels{"食費", "交通費", "", "", "", ""};
    const QStringList amounts{"1200", "350", "", "", "", ""};
    for (int i = 1; i <= 6; ++i) {
        QCOMPARE(f.rowCaption(i)->text(), labels[i - 1]);
        QCOMPARE(f.amountBox(i)->text(), amounts[i - 1]);
    }
    QCOMPARE(f.total(), QStringLiteral("1550"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(), targetLine);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 ￥"));
    f.click(QStringLiteral("Command(4)"));
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("光熱費"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("800"));
}

namespace {

// Every entry of every menu (the menus themselves and separators included) by objectName.
QMap<QString, bool> enabledEntries(const MainWindow& w) {
    QMap<QString, bool> enabled;
    for (const QAction* a : w.findChildren<QAction*>()) {
        if (!a->objectName().isEmpty()) enabled.insert(a->objectName(), a->isEnabled());
    }
    return enabled;
}

void writeOtherLedger() {
    ledger::LedgerState other = samples::ledger("other");
    other.closingDay = 20;
    other.currencyUnit = "円";
    MainWindowFixture::writeLedger(other, {"食費", "光熱費"});
}

}  // namespace

void TestLedgerLife::newLedgerEnablesWhatALoadedLedgerEnables() {
    QMap<QString, bool> loaded;
    {
        MainWindowFixture f;
        writeOtherLedger();
        loaded = enabledEntries(f.start());
        QCOMPARE(f.window->windowTitle(), QStringLiteral("ミルテ帳　[other]"));
    }
    // 〆日で集計 waits for the date arrows after a first new ledger.
    loaded.insert(QStringLiteral("menu8"), false);
    QVERIFY(loaded.value(QStringLiteral("exportCsv")));
    QVERIFY(loaded.value(QStringLiteral("nextYearLedger")));

    MainWindowFixture f;
    MainWindow& w = f.start();
    f.action(QStringLiteral("menu1"))->trigger();  // 新規, はい
    takeShown();
    auto* d = w.findChild<SettingsDialog*>(QStringLiteral("Form2"));
    QVERIFY(d != nullptr);
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);  // １日
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(enabledEntries(w), loaded);
    QCOMPARE(w.focusWidget(), f.amountBox(1));

    f.click(QStringLiteral("Command5"));  // 保存
    QCOMPARE(takeShown().size(), 1);
    QCOMPARE(enabledEntries(w), loaded);

    writeOtherLedger();
    f.action(QStringLiteral("menu4"))->trigger();
    auto* files = f.control<QListWidget>(QStringLiteral("File1"));
    const QList<QListWidgetItem*> found =
        files->findItems(QStringLiteral("other.kzd"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(found[0]).center());
    f.click(QStringLiteral("Command3"));  // 読み出す
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[other]"));
    QCOMPARE(enabledEntries(w), loaded);
}

void TestLedgerLife::commandsFollowWhatIsShown_data() {
    QTest::addColumn<bool>("ledger");
    QTest::addColumn<QStringList>("steps");    // entries chosen, or a button clicked
    QTest::addColumn<QStringList>("enabled");  // of the entries below, those enabled

    const QStringList none;
    const QStringList ledgerDay{"menu2",     "menu5",       "menu8",     "menu9",
                                "menu3",     "Command5",    "exportCsv", "previousDay",
                                "writeMemo", "showCalendar"};
    QTest::newRow("no ledger") << false << none << QStringList{"previousDay", "writeMemo"};
    QTest::newRow("a day") << true << none << ledgerDay;
    QStringList month = ledgerDay;
    month << "showChart";
    QTest::newRow("the month's summary") << true << QStringList{"menu2"} << month;
    QStringList year = month;
    year.removeAll("menu2");
    year.removeAll("menu8");
    QTest::newRow("the year's summary") << true << QStringList{"menu5"} << year;
    QTest::newRow("back from the year to a day")
        << true << QStringList{"menu5", "Command(4)"} << ledgerDay;
    const QStringList panel{"menu9", "menu3", "Command5", "exportCsv", "showCalendar"};
    QTest::newRow("the date-range panel") << true << QStringList{"menu9"} << panel;
    QTest::newRow("the date-range panel over the year's summary")
        << true << QStringList{"menu5", "menu9"} << (QStringList(panel) << "showChart");
    QTest::newRow("the date-range panel closed")
        << true << QStringList{"menu9", "Command10"} << ledgerDay;
    QStringList fileList = ledgerDay;
    fileList.removeAll("previousDay");
    fileList.removeAll("writeMemo");
    QTest::newRow("the file list") << true << QStringList{"menu4"} << fileList;
}

// Which commands can be chosen follows what the window shows, whichever way it came there.
void TestLedgerLife::commandsFollowWhatIsShown() {
    QFETCH(bool, ledger);
    QFETCH(QStringList, steps);
    QFETCH(QStringList, enabled);
    MainWindowFixture f;
    if (ledger) writeOtherLedger();
    MainWindow& w = f.start();
    QCOMPARE(f.state->ledgerLoaded, ledger);
    for (const QString& step : steps) {
        if (step.startsWith(QStringLiteral("Command"))) {
            f.click(step);
            continue;
        }
        QAction* entry = f.action(step);
        for (QMenu* menu : w.findChildren<QMenu*>()) {
            if (menu->actions().contains(entry)) emit menu->aboutToShow();
        }
        QVERIFY2(entry->isEnabled(), qPrintable(step));
        entry->trigger();
    }
    takeShown();
    for (QMenu* menu : w.findChildren<QMenu*>()) emit menu->aboutToShow();
    const QStringList entries{"menu2",     "menu5",       "menu8",     "menu9",     "menu3",
                              "exportCsv", "previousDay", "writeMemo", "showChart", "showCalendar"};
    for (const QString& name : entries)
        QVERIFY2(f.action(name)->isEnabled() == enabled.contains(name), qPrintable(name));
    QCOMPARE(f.control<QPushButton>(QStringLiteral("Command5"))->isEnabled(),
             enabled.contains(QStringLiteral("Command5")));
}

QTEST_MAIN(TestLedgerLife)
#include "test_ledgerlife.moc"
