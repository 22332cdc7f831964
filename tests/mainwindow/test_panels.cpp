// The panels over other controls: while one is shown, typing and Tab never reach a control
// it covers, its first control has the focus, and closing it gives the covered controls
// their focus back.
#include <QGroupBox>
#include <QListWidget>

#include "mainwindow/MainWindowFixture.h"

using platform::testing::takeShown;

class TestPanels : public QObject {
    Q_OBJECT

  private slots:
    void coveredControlsTakeNoKeys_data();
    void coveredControlsTakeNoKeys();
    void panelsBuiltWhenFirstNeeded_data() { coveredControlsTakeNoKeys_data(); }
    void panelsBuiltWhenFirstNeeded();
    void panelsBuiltAfterTheFirstPaint();
};

namespace {
void writeHousehold() {
    ledger::LedgerState m = samples::ledger("household");
    m.currencyUnit = "円";
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
}
}  // namespace

void TestPanels::coveredControlsTakeNoKeys_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("close");
    QTest::addColumn<QStringList>("covered");
    QTest::newRow("file list") << "menu4"
                               << "Frame1"
                               << "File1"
                               << "Command6"
                               << QStringList{"money(1)", "money(5)", "Combo1", "Command5"};
    QTest::newRow("favourite rows") << "menu7"
                                    << "Frame2"
                                    << "Check(0)"
                                    << "Command8" << QStringList{"money(1)", "money(5)", "Combo1"};
    QTest::newRow("date range") << "menu9"
                                << "Frame3"
                                << "Text3"
                                << "Command10"
                                << QStringList{"Text1", "Text2", "Combo1", "Command5"};
}

void TestPanels::coveredControlsTakeNoKeys() {
    QFETCH(QString, action);
    QFETCH(QString, panel);
    QFETCH(QString, first);
    QFETCH(QString, close);
    QFETCH(QStringList, covered);
    MainWindowFixture f;
    ledger::LedgerState m = samples::ledger("household");
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.itemCodes[6][15][1] = 1;
    m.itemAmounts[6][15][1] = 1200;
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
    MainWindow& w = f.start();
    f.amountBox(1)->setFocus();

    f.action(action)->trigger();
    QVERIFY(f.control(panel)->isVisible());
    QCOMPARE(QApplication::focusWidget(), f.control(first));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("77"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1200"));
    QCOMPARE(f.total(), QStringLiteral("1200"));
    for (int i = 0; i < 30; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        for (const QString& name : covered)
            QVERIFY2(QApplication::focusWidget() != f.control(name), qPrintable(name));
    }
    QTest::mouseClick(f.control<QPushButton>(close), Qt::LeftButton);
    takeShown();
    QVERIFY(!f.control(panel)->isVisible());
    for (const QString& name : covered)
        QVERIFY2(f.control(name)->focusPolicy() != Qt::NoFocus, qPrintable(name));
    (void)w;
}

// A command that shows a panel before the window was ever painted builds the panels itself.
void TestPanels::panelsBuiltWhenFirstNeeded() {
    QFETCH(QString, action);
    QFETCH(QString, panel);
    QFETCH(QString, first);
    MainWindowFixture f;
    writeHousehold();
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->startUp();
    QVERIFY(f.window->findChild<QWidget*>(panel) == nullptr);
    f.action(action)->trigger();
    QVERIFY(f.control(panel)->isVisibleTo(f.window.get()));
    QVERIFY(f.control(first)->isVisibleTo(f.window.get()));
    QCOMPARE(f.window->findChildren<QGroupBox*>(panel).size(), 1);
}

// Shown, the window paints first and builds its three panels, hidden, right after.
void TestPanels::panelsBuiltAfterTheFirstPaint() {
    MainWindowFixture f;
    writeHousehold();
    f.window = std::make_unique<MainWindow>(*f.state);
    f.window->startUp();
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    QTRY_VERIFY(f.window->findChild<QWidget*>(QStringLiteral("Frame3")) != nullptr);
    for (const char* name : {"Frame1", "Frame2", "Frame3"}) {
        QCOMPARE(f.window->findChildren<QGroupBox*>(name).size(), 1);
        QVERIFY2(!f.control(name)->isVisible(), name);
    }
    for (const char* name : {"Frame1", "Frame2"})
        QCOMPARE(f.control(name)->pos(), QPoint(platform::px(120), platform::px(960)));
}

QTEST_MAIN(TestPanels)
#include "test_panels.moc"
