// The favourite rows panel: its ticks and captions, its height, OK and Cancel.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>

#include "mainwindow/MainWindowFixture.h"

using platform::testing::takeShown;

namespace {

// A ledger with these categories and favourite codes, loaded at start on June 15.
MainWindow& startWith(MainWindowFixture& f, const std::vector<std::string>& categories,
                      std::array<uint8_t, ledger::kRows> favorites, uint8_t startRows = 5,
                      const std::string& name = "household") {
    ledger::LedgerState m = samples::ledger(name, startRows);
    m.currencyUnit = "円";
    m.favoriteCodes = favorites;
    MainWindowFixture::writeLedger(m, categories);
    MainWindow& w = f.start();
    takeShown();
    return w;
}

QCheckBox* favoriteBox(const MainWindowFixture& f, int i) {
    return f.control<QCheckBox>(QStringLiteral("Check(%1)").arg(i));
}

void tick(const MainWindowFixture& f, int i) {
    QCheckBox* box = favoriteBox(f, i);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QGroupBox* panel(const MainWindowFixture& f) {
    return f.control<QGroupBox>(QStringLiteral("Frame2"));
}

// Enabled, caption, ticked of the ten boxes, as "e食費+" / "d-" strings.
QStringList boxStates(const MainWindowFixture& f) {
    QStringList out;
    for (int i = 0; i < 10; ++i) {
        QCheckBox* box = favoriteBox(f, i);
        out << QString(box->isEnabled() ? "e" : "d") + box->text() + (box->isChecked() ? "+" : "-");
    }
    return out;
}

}  // namespace

class TestFavoriteRows : public QObject {
    Q_OBJECT

  private slots:
    void okStoresTicksByPosition();
    void clickAnywhereOnTheBoxTicks_data();
    void clickAnywhereOnTheBoxTicks();
    void cancelStoresNothing();
    void heightFollowsTheRows();
    void ticksAfterTheListShrank();
    void tenCategoriesUseEveryBox();
};

void TestFavoriteRows::okStoresTicksByPosition() {
    MainWindowFixture f;
    MainWindow& w = startWith(f, {"食費", "光熱費", "交通費"}, {0, 0, 2, 0, 0, 0, 0, 7, 0, 0, 10});
    w.favoriteRowsAction->trigger();
    QCOMPARE(boxStates(f), (QStringList{"e食費-", "e光熱費+", "e交通費-", "d-", "d-", "d-", "d-",
                                        "d-", "d-", "d-"}));
    tick(f, 0);
    tick(f, 1);
    tick(f, 2);
    f.click(QStringLiteral("Command7"));

    const std::array<uint8_t, ledger::kRows> expected{0, 1, 0, 3, 0, 0, 0, 7, 0, 0, 10};
    QVERIFY(f.state->favoriteCodes == expected);
    QCOMPARE(f.state->settingsDirty, true);
    QCOMPARE(f.state->dataDirty, false);
    QVERIFY(!panel(f)->isVisible());
    for (int i = 0; i < 10; ++i) {
        QVERIFY(!favoriteBox(f, i)->isEnabled());
        QVERIFY(favoriteBox(f, i)->text().isEmpty());
    }
    // The rows on screen stay until a day is shown again.
    QVERIFY(f.rowCaption(1)->text().isEmpty());
    f.click(QStringLiteral("Command(4)"));
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));
    QCOMPARE(f.rowCaption(2)->text(), QString());
    QCOMPARE(f.rowCaption(3)->text(), QStringLiteral("交通費"));
    QCOMPARE(f.state->itemCodes[6][16][1], 1);
    QCOMPARE(f.state->itemCodes[6][16][3], 3);

    // Saved with the settings.
    f.click(QStringLiteral("Command5"));
    QFile file(QStringLiteral("household_L"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().split('\n').value(1), QByteArray("1,0,3,0,0,0,7,0,0,10\r"));
}

void TestFavoriteRows::clickAnywhereOnTheBoxTicks_data() {
    QTest::addColumn<QString>("where");
    QTest::newRow("right end") << "right";
    QTest::newRow("below the caption") << "bottom";
}

void TestFavoriteRows::clickAnywhereOnTheBoxTicks() {
    QFETCH(QString, where);
    MainWindowFixture f;
    startWith(f, {"食費", "光熱費"}, {});
    f.action(QStringLiteral("menu7"))->trigger();
    QCheckBox* box = favoriteBox(f, 0);
    const QPoint at = where == "right" ? QPoint(box->width() - 2, box->height() / 2)
                                       : QPoint(box->width() / 2, box->height() - 1);
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    QVERIFY(box->isChecked());
    QTest::mouseClick(box, Qt::LeftButton, {}, at);
    QVERIFY(!box->isChecked());
}

void TestFavoriteRows::cancelStoresNothing() {
    MainWindowFixture f;
    MainWindow& w = startWith(f, {"食費", "光熱費"}, {0, 1, 0});
    w.favoriteRowsAction->trigger();
    tick(f, 1);
    tick(f, 0);
    f.click(QStringLiteral("Command8"));
    QVERIFY(!panel(f)->isVisible());
    const std::array<uint8_t, ledger::kRows> unchanged{0, 1, 0};
    QVERIFY(f.state->favoriteCodes == unchanged);
    QCOMPARE(f.state->settingsDirty, false);
    QVERIFY(!favoriteBox(f, 0)->isEnabled());
    QVERIFY(favoriteBox(f, 1)->text().isEmpty());

    w.favoriteRowsAction->trigger();
    QCOMPARE(boxStates(f).mid(0, 3), (QStringList{"e食費+", "e光熱費-", "d-"}));
}

void TestFavoriteRows::heightFollowsTheRows() {
    MainWindowFixture f;
    MainWindow& w = startWith(f, {"食費", "光熱費"}, {}, 8);
    QCOMPARE(f.state->rowCount, 8);
    for (int i = 0; i < 2; ++i) {  // however often it is opened
        w.favoriteRowsAction->trigger();
        QCOMPARE(twipsHeight(panel(f)), 4335 + 3 * 480);
    }
    QCOMPARE(twipsTop(panel(f)), 960);
    QCOMPARE(twipsTop(panel(f)) + twipsHeight(panel(f)),
             twipsTop(f.control<QLabel>(QStringLiteral("Label4"))) + 375);
    // It lies in front of the rows it covers.
    const QPoint overRow = f.amountBox(8)->geometry().center();
    QWidget* hit = w.centralWidget()->childAt(overRow);
    QVERIFY(hit == panel(f) || panel(f)->isAncestorOf(hit));
    f.click(QStringLiteral("Command8"));

    for (int i = 0; i < 3; ++i) f.click(QStringLiteral("Command2"));
    w.favoriteRowsAction->trigger();
    QCOMPARE(twipsHeight(panel(f)), 4335);
}

void TestFavoriteRows::ticksAfterTheListShrank() {
    MainWindowFixture f;
    MainWindow& w = startWith(f, {"食費", "光熱費", "交通費"}, {0, 1, 0, 3});
    w.favoriteRowsAction->trigger();
    QCOMPARE(boxStates(f).mid(0, 4), (QStringList{"e食費+", "e光熱費-", "e交通費+", "d-"}));
    f.click(QStringLiteral("Command8"));

    // Another ledger with two categories, whose file still holds code 3 for row 3.
    ledger::LedgerState two = samples::ledger("two");
    two.favoriteCodes = {0, 0, 2, 3};
    MainWindowFixture::writeLedger(two, {"住居", "日用品"}, false);
    w.openAction->trigger();
    auto* list = f.control<QListWidget>(QStringLiteral("File1"));
    list->setCurrentItem(list->findItems(QStringLiteral("two.kzd"), Qt::MatchExactly).value(0));
    f.click(QStringLiteral("Command3"));
    QCOMPARE(f.state->lastCategoryIndex, 1);

    w.favoriteRowsAction->trigger();
    QCOMPARE(boxStates(f),
             (QStringList{"e住居-", "e日用品+", "d-", "d-", "d-", "d-", "d-", "d-", "d-", "d-"}));
    f.click(QStringLiteral("Command7"));
    const std::array<uint8_t, ledger::kRows> kept{0, 0, 2, 3};
    QVERIFY(f.state->favoriteCodes == kept);
    // Row 3 of an empty day gets number 3, which names no category now.
    f.click(QStringLiteral("Command(4)"));
    QCOMPARE(f.state->itemCodes[6][16][3], 3);
    QCOMPARE(f.rowCaption(3)->text(), QString());
}

void TestFavoriteRows::tenCategoriesUseEveryBox() {
    MainWindowFixture f;
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) names.push_back("項目" + std::to_string(i));
    MainWindow& w = startWith(f, names, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    w.favoriteRowsAction->trigger();
    QCOMPARE(boxStates(f).value(9), QStringLiteral("e項目10+"));
    tick(f, 9);
    tick(f, 0);
    f.click(QStringLiteral("Command7"));
    const std::array<uint8_t, ledger::kRows> expected{0, 1};
    QVERIFY(f.state->favoriteCodes == expected);

    // A category count beyond the ten boxes never reaches past them.
    f.state->lastCategoryIndex = 12;
    w.favoriteRowsAction->trigger();
    QCOMPARE(boxStates(f).value(9), QStringLiteral("e項目10-"));
    tick(f, 9);
    f.click(QStringLiteral("Command7"));
    QCOMPARE(f.state->favoriteCodes[10], 10);
}

QTEST_MAIN(TestFavoriteRows)
#include "test_favoriterows.moc"
