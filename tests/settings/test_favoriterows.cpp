// The favourite rows panel: its ticks and captions, its height, OK and Cancel.
#include <QCheckBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>

#include "mainwindow/Form1Fixture.h"

using platform::testing::TakeShown;

namespace {

// A ledger with these categories and favourite codes, loaded at start on June 15.
Form1& StartWith(Form1Fixture& f, const std::vector<std::string>& categories,
                 std::array<uint8_t, ledger::kRows> favorites, uint8_t startRows = 5,
                 const std::string& name = "household") {
    ledger::Module1 m;
    ledger::FillDaysInMonth(m);
    m.LedgerName = name;
    m.StartRowCount = startRows;
    m.CurrencyUnit = "円";
    m.FavoriteCodes = favorites;
    Form1Fixture::WriteLedger(m, categories);
    Form1& w = f.Start();
    TakeShown();
    return w;
}

QCheckBox* Box(const Form1Fixture& f, int i) {
    return f.W<QCheckBox>(QStringLiteral("Check(%1)").arg(i));
}

void Tick(const Form1Fixture& f, int i) {
    QCheckBox* box = Box(f, i);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
}

QGroupBox* Panel(const Form1Fixture& f) { return f.W<QGroupBox>(QStringLiteral("Frame2")); }

// Enabled, caption, ticked of the ten boxes, as "e食費+" / "d-" strings.
QStringList Boxes(const Form1Fixture& f) {
    QStringList out;
    for (int i = 0; i < 10; ++i) {
        QCheckBox* box = Box(f, i);
        out << QString(box->isEnabled() ? "e" : "d") + box->text() + (box->isChecked() ? "+" : "-");
    }
    return out;
}

}  // namespace

class TestFavoriteRows : public QObject {
    Q_OBJECT

  private slots:
    void okStoresTicksByPosition();
    void cancelStoresNothing();
    void heightFollowsTheRows();
    void ticksAfterTheListShrank();
    void tenCategoriesUseEveryBox();
};

void TestFavoriteRows::okStoresTicksByPosition() {
    Form1Fixture f;
    Form1& w = StartWith(f, {"食費", "光熱費", "交通費"}, {0, 0, 2, 0, 0, 0, 0, 7, 0, 0, 10});
    w.menu7->trigger();
    QCOMPARE(Boxes(f), (QStringList{"e食費-", "e光熱費+", "e交通費-", "d-", "d-", "d-", "d-", "d-",
                                    "d-", "d-"}));
    Tick(f, 0);
    Tick(f, 1);
    Tick(f, 2);
    f.Click(QStringLiteral("Command7"));

    const std::array<uint8_t, ledger::kRows> expected{0, 1, 0, 3, 0, 0, 0, 7, 0, 0, 10};
    QVERIFY(f.state->FavoriteCodes == expected);
    QCOMPARE(f.state->SettingsDirty, ledger::kYes);
    QCOMPARE(f.state->DataDirty, ledger::kNo);
    QVERIFY(!Panel(f)->isVisible());
    for (int i = 0; i < 10; ++i) {
        QVERIFY(!Box(f, i)->isEnabled());
        QVERIFY(Box(f, i)->text().isEmpty());
    }
    // The rows on screen stay until a day is shown again.
    QVERIFY(f.RowLabel(1)->text().isEmpty());
    f.Click(QStringLiteral("Command(4)"));
    QCOMPARE(f.RowLabel(1)->text(), QStringLiteral("食費"));
    QCOMPARE(f.RowLabel(2)->text(), QString());
    QCOMPARE(f.RowLabel(3)->text(), QStringLiteral("交通費"));
    QCOMPARE(f.state->ItemCodes[6][16][1], 1);
    QCOMPARE(f.state->ItemCodes[6][16][3], 3);

    // Saved with the settings.
    f.Click(QStringLiteral("Command5"));
    QFile file(QStringLiteral("household_L"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll().split('\n').value(1), QByteArray("1,0,3,0,0,0,7,0,0,10\r"));
}

void TestFavoriteRows::cancelStoresNothing() {
    Form1Fixture f;
    Form1& w = StartWith(f, {"食費", "光熱費"}, {0, 1, 0});
    w.menu7->trigger();
    Tick(f, 1);
    Tick(f, 0);
    f.Click(QStringLiteral("Command8"));
    QVERIFY(!Panel(f)->isVisible());
    const std::array<uint8_t, ledger::kRows> unchanged{0, 1, 0};
    QVERIFY(f.state->FavoriteCodes == unchanged);
    QCOMPARE(f.state->SettingsDirty, ledger::kNo);
    QVERIFY(!Box(f, 0)->isEnabled());
    QVERIFY(Box(f, 1)->text().isEmpty());

    w.menu7->trigger();
    QCOMPARE(Boxes(f).mid(0, 3), (QStringList{"e食費+", "e光熱費-", "d-"}));
}

void TestFavoriteRows::heightFollowsTheRows() {
    Form1Fixture f;
    Form1& w = StartWith(f, {"食費", "光熱費"}, {}, 8);
    QCOMPARE(f.state->RowCount, 8);
    for (int i = 0; i < 2; ++i) {  // however often it is opened
        w.menu7->trigger();
        QCOMPARE(TwipsHeight(Panel(f)), 4335 + 3 * 480);
    }
    QCOMPARE(TwipsTop(Panel(f)), 960);
    QCOMPARE(TwipsTop(Panel(f)) + TwipsHeight(Panel(f)),
             TwipsTop(f.W<QLabel>(QStringLiteral("Label4"))) + 375);
    // It lies in front of the rows it covers.
    const QPoint overRow = f.Money(8)->geometry().center();
    QWidget* hit = w.centralWidget()->childAt(overRow);
    QVERIFY(hit == Panel(f) || Panel(f)->isAncestorOf(hit));
    f.Click(QStringLiteral("Command8"));

    for (int i = 0; i < 3; ++i) f.Click(QStringLiteral("Command2"));
    w.menu7->trigger();
    QCOMPARE(TwipsHeight(Panel(f)), 4335);
}

void TestFavoriteRows::ticksAfterTheListShrank() {
    Form1Fixture f;
    Form1& w = StartWith(f, {"食費", "光熱費", "交通費"}, {0, 1, 0, 3});
    w.menu7->trigger();
    QCOMPARE(Boxes(f).mid(0, 4), (QStringList{"e食費+", "e光熱費-", "e交通費+", "d-"}));
    f.Click(QStringLiteral("Command8"));

    // Another ledger with two categories, whose file still holds code 3 for row 3.
    ledger::Module1 two;
    ledger::FillDaysInMonth(two);
    two.LedgerName = "two";
    two.StartRowCount = 5;
    two.FavoriteCodes = {0, 0, 2, 3};
    Form1Fixture::WriteLedger(two, {"住居", "日用品"}, false);
    w.menu4->trigger();
    auto* list = f.W<QListWidget>(QStringLiteral("File1"));
    list->setCurrentItem(list->findItems(QStringLiteral("two.kzd"), Qt::MatchExactly).value(0));
    f.Click(QStringLiteral("Command3"));
    QCOMPARE(f.state->LastCategoryIndex, 1);

    w.menu7->trigger();
    QCOMPARE(Boxes(f),
             (QStringList{"e住居-", "e日用品+", "d-", "d-", "d-", "d-", "d-", "d-", "d-", "d-"}));
    f.Click(QStringLiteral("Command7"));
    const std::array<uint8_t, ledger::kRows> kept{0, 0, 2, 3};
    QVERIFY(f.state->FavoriteCodes == kept);
    // Row 3 of an empty day gets number 3, which names no category now.
    f.Click(QStringLiteral("Command(4)"));
    QCOMPARE(f.state->ItemCodes[6][16][3], 3);
    QCOMPARE(f.RowLabel(3)->text(), QString());
}

void TestFavoriteRows::tenCategoriesUseEveryBox() {
    Form1Fixture f;
    std::vector<std::string> names;
    for (int i = 1; i <= 10; ++i) names.push_back("項目" + std::to_string(i));
    Form1& w = StartWith(f, names, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10});
    w.menu7->trigger();
    QCOMPARE(Boxes(f).value(9), QStringLiteral("e項目10+"));
    Tick(f, 9);
    Tick(f, 0);
    f.Click(QStringLiteral("Command7"));
    const std::array<uint8_t, ledger::kRows> expected{0, 1};
    QVERIFY(f.state->FavoriteCodes == expected);

    // A category count beyond the ten boxes never reaches past them.
    f.state->LastCategoryIndex = 12;
    w.menu7->trigger();
    QCOMPARE(Boxes(f).value(9), QStringLiteral("e項目10-"));
    Tick(f, 9);
    f.Click(QStringLiteral("Command7"));
    QCOMPARE(f.state->FavoriteCodes[10], 10);
}

QTEST_MAIN(TestFavoriteRows)
#include "test_favoriterows.moc"
