// The entry rows: adding and removing rows 6 to 10, selecting a row, giving it a
// category from Combo1 and clearing it with a double-click.
#include "Form1Fixture.h"
#include "mainwindow/Colors.h"

using form1::BackColor;

namespace {
const QColor kWhite(255, 255, 255);
const QColor kSelected(155, 155, 255);
}  // namespace

class TestRows : public QObject {
    Q_OBJECT

  private slots:
    void addsRowsUpToTen();
    void removesLastRow();
    void removeAtFiveRowsChangesNothing();
    void clickSelectsRow();
    void comboGivesCategoryToSelectedRow();
    void comboMovesSelectionToRowAlreadyShowingIt();
    void comboWithTheSelectedRowsOwnCategoryHighlightsIt();
    void doubleClickClearsCategory();

  private:
    // A window with three categories, as after a ledger was loaded.
    static Form1& WithCategories(Form1Fixture& f) {
        Form1& w = f.Start();
        w.FillCategories({"食費", "光熱費", "交通費"});
        w.M.LastCategoryIndex = 2;
        w.EnableLedgerMenus();
        return w;
    }
    static void Pick(Form1Fixture& f, int position) {
        emit f.W<QComboBox>("Combo1")->activated(position);
    }
};

void TestRows::addsRowsUpToTen() {
    Form1Fixture f;
    Form1& w = f.Start();
    const int windowHeight = w.height();
    f.Type(1, "100");

    f.Click("Command1");
    QCOMPARE(int(f.state->RowCount), 6);
    QCOMPARE(TwipsTop(f.RowLabel(6)), 4800);
    QCOMPARE(TwipsTop(f.Money(6)), 4800);
    QCOMPARE(platform::Twips(f.RowLabel(6)->x()), 120);
    QCOMPARE(platform::Twips(f.Money(6)->x()), 2280);
    QCOMPARE(platform::Twips(f.Money(6)->width()), 1935);
    QCOMPARE(BackColor(f.RowLabel(6)), kWhite);
    QVERIFY(f.RowLabel(6)->isVisible() && f.Money(6)->isVisible());
    QCOMPARE(f.RowLabel(6)->font(), f.RowLabel(1)->font());
    QCOMPARE(f.Money(6)->alignment(), f.Money(1)->alignment());
    QCOMPARE(TwipsTop(f.W<QLabel>("Label3")), 5400);
    QCOMPARE(TwipsTop(f.W<QLabel>("Label4")), 5400);
    QCOMPARE(platform::Twips(w.height() - windowHeight), 480);
    QCOMPARE(f.Total(), QStringLiteral("100"));  // the total keeps its value

    // The new row works like the others: typing counts, Enter from row 5 reaches it.
    f.Type(6, "50");
    QCOMPARE(f.Total(), QStringLiteral("150"));

    for (int i = 0; i < 6; ++i) f.Click("Command1");
    QCOMPARE(int(f.state->RowCount), 10);
    QCOMPARE(TwipsTop(f.RowLabel(10)), 2400 + 9 * 480);
    QCOMPARE(TwipsTop(f.W<QLabel>("Label4")), 7320);
    QCOMPARE(platform::Twips(w.centralWidget()->height()), 5430 + 2400);
    QCOMPARE(platform::Twips(w.height() - windowHeight), 2400);
    QVERIFY(w.findChild<QLabel*>("Label(11)") == nullptr);
    QCOMPARE(w.minimumSize(), w.maximumSize());
}

void TestRows::removesLastRow() {
    Form1Fixture f;
    Form1& w = f.Start();
    const int windowHeight = w.height();
    f.Click("Command1");
    f.Type(1, "50");
    f.Type(6, "100");
    QTest::mouseClick(f.RowLabel(2), Qt::LeftButton);
    QCOMPARE(f.Total(), QStringLiteral("150"));

    f.Click("Command2");
    QVERIFY(w.findChild<QLabel*>("Label(6)") == nullptr);
    QVERIFY(w.findChild<QLineEdit*>("money(6)") == nullptr);
    QCOMPARE(int(f.state->RowCount), 5);
    QCOMPARE(int(f.state->SelectedRow), 5);
    QCOMPARE(BackColor(f.RowLabel(2)), kSelected);  // the highlight stays where it was
    QCOMPARE(BackColor(f.RowLabel(5)), kWhite);
    QCOMPARE(f.Total(), QStringLiteral("50"));
    QCOMPARE(TwipsTop(f.W<QLabel>("Label4")), 4920);
    QCOMPARE(w.height(), windowHeight);
    QCOMPARE(f.state->ItemAmounts[6][15][6], 0.0f);  // the removed row's amount is not stored
}

void TestRows::removeAtFiveRowsChangesNothing() {
    Form1Fixture f;
    Form1& w = f.Start();
    QTest::mouseClick(f.RowLabel(2), Qt::LeftButton);
    f.Type(2, "20");
    const int height = w.height();
    f.Click("Command2");
    QCOMPARE(int(f.state->RowCount), 5);
    QCOMPARE(int(f.state->SelectedRow), 2);
    QCOMPARE(f.Total(), QStringLiteral("20"));
    QCOMPARE(w.height(), height);
    QVERIFY(w.findChild<QLabel*>("Label(5)") != nullptr);
}

void TestRows::clickSelectsRow() {
    Form1Fixture f;
    f.Start();
    f.Type(3, "1234");
    QTest::mouseClick(f.RowLabel(1), Qt::LeftButton);
    QTest::mouseClick(f.RowLabel(3), Qt::LeftButton);
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(BackColor(f.RowLabel(i)), i == 3 ? kSelected : kWhite);
    }
    QCOMPARE(int(f.state->SelectedRow), 3);
    QCOMPARE(QApplication::focusWidget(), f.Money(3));
    QCOMPARE(f.Money(3)->selectedText(), QStringLiteral("1234"));
    QCOMPARE(int(f.state->DataDirty), -1);  // from the typing only
}

void TestRows::comboGivesCategoryToSelectedRow() {
    Form1Fixture f;
    Form1& w = WithCategories(f);
    f.Type(2, "300");
    QTest::mouseClick(f.RowLabel(2), Qt::LeftButton);
    f.state->DataDirty = 0;

    Pick(f, 1);
    QCOMPARE(f.RowLabel(2)->text(), QStringLiteral("光熱費"));
    QCOMPARE(int(f.state->ItemCodes[6][15][2]), 2);
    Pick(f, 2);  // replaces the row's category; the amount stays
    QCOMPARE(f.RowLabel(2)->text(), QStringLiteral("交通費"));
    QCOMPARE(int(f.state->ItemCodes[6][15][2]), 3);
    QCOMPARE(f.Money(2)->text(), QStringLiteral("300"));
    QCOMPARE(int(f.state->SelectedRow), 2);
    QCOMPARE(QApplication::focusWidget(), f.Money(2));
    QCOMPARE(f.Money(2)->selectedText(), QStringLiteral("300"));
    QCOMPARE(int(f.state->DataDirty), 0);
    QCOMPARE(w.Categories().size(), 3);  // picking adds nothing to the list

    // While a month summary is shown the category lands on day 0.
    f.W<QLineEdit>("Text2")->clear();
    QTest::mouseClick(f.RowLabel(4), Qt::LeftButton);
    Pick(f, 0);
    QCOMPARE(int(f.state->ItemCodes[6][0][4]), 1);
}

void TestRows::comboMovesSelectionToRowAlreadyShowingIt() {
    Form1Fixture f;
    WithCategories(f);
    QTest::mouseClick(f.RowLabel(3), Qt::LeftButton);
    Pick(f, 0);
    f.Type(3, "80");
    QTest::mouseClick(f.RowLabel(1), Qt::LeftButton);
    QTest::mouseClick(f.Money(5), Qt::LeftButton);

    Pick(f, 0);  // 食費 is already in row 3
    QCOMPARE(f.RowLabel(1)->text(), QString());
    QCOMPARE(int(f.state->ItemCodes[6][15][1]), 0);
    QCOMPARE(int(f.state->SelectedRow), 3);
    QCOMPARE(BackColor(f.RowLabel(3)), kSelected);
    QCOMPARE(BackColor(f.RowLabel(1)), kWhite);
    QCOMPARE(QApplication::focusWidget(), f.Money(3));
    QCOMPARE(f.Money(3)->selectedText(), QStringLiteral("80"));
}

// At start row 1 is selected but not highlighted; choosing the category it already shows
// assigns nothing and paints the highlight.
void TestRows::comboWithTheSelectedRowsOwnCategoryHighlightsIt() {
    Form1Fixture f;
    WithCategories(f);
    Pick(f, 1);
    QCOMPARE(f.RowLabel(1)->text(), QStringLiteral("光熱費"));
    QCOMPARE(BackColor(f.RowLabel(1)), kWhite);
    f.state->ItemCodes[6][15][1] = 0;  // an assignment would write 2 again

    Pick(f, 1);
    QCOMPARE(int(f.state->ItemCodes[6][15][1]), 0);
    QCOMPARE(int(f.state->SelectedRow), 1);
    QCOMPARE(BackColor(f.RowLabel(1)), kSelected);
    for (int i = 2; i <= 5; ++i) QCOMPARE(f.RowLabel(i)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f.Money(1));
}

void TestRows::doubleClickClearsCategory() {
    Form1Fixture f;
    WithCategories(f);
    QTest::mouseClick(f.RowLabel(2), Qt::LeftButton);
    Pick(f, 0);
    f.Type(2, "450");
    QTest::mouseClick(f.RowLabel(4), Qt::LeftButton);
    f.state->DataDirty = 0;

    QTest::mouseDClick(f.RowLabel(2), Qt::LeftButton);
    QCOMPARE(f.RowLabel(2)->text(), QString());
    QCOMPARE(int(f.state->ItemCodes[6][15][2]), 0);
    QCOMPARE(int(f.state->SelectedRow), 2);  // the press selected it first
    QCOMPARE(BackColor(f.RowLabel(2)), kSelected);
    QCOMPARE(f.Money(2)->text(), QStringLiteral("450"));
    QCOMPARE(f.Total(), QStringLiteral("450"));
    QCOMPARE(int(f.state->DataDirty), 0);
}

QTEST_MAIN(TestRows)
#include "test_rows.moc"
