// The entry rows: adding and removing rows 6 to 10, selecting a row, giving it a
// category from categoryBox and clearing it with a double-click.
#include <qpa/qwindowsysteminterface.h>

#include <QAbstractItemView>
#include <QWheelEvent>

#include "MainWindowFixture.h"
#include "ui/Colors.h"

using ui::backColor;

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
    void comboPicksOnlyFromItsList_data();
    void comboPicksOnlyFromItsList();
    void doubleClickClearsCategory();
    void keyboardGivesAndClearsARowsCategory_data();
    void keyboardGivesAndClearsARowsCategory();

  private:
    // A window with a ledger of three categories loaded at start.
    static MainWindow& withCategories(MainWindowFixture& f) {
        ledger::LedgerState m = samples::ledger("household");
        MainWindowFixture::writeLedger(m, {"食費", "光熱費", "交通費"});
        MainWindow& w = f.start();
        if (!f.state->ledgerLoaded) qFatal("ledger not loaded");
        return w;
    }
    static void pick(MainWindowFixture& f, int position) {
        emit f.control<QComboBox>("Combo1")->activated(position);
    }
};

void TestRows::addsRowsUpToTen() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    const int windowHeight = w.height();
    f.type(1, "100");

    f.click("Command1");
    QCOMPARE(int(f.state->rowCount), 6);
    QCOMPARE(twipsTop(f.rowCaption(6)), 4800);
    QCOMPARE(twipsTop(f.amountBox(6)), 4800);
    QCOMPARE(platform::twips(f.rowCaption(6)->x()), 120);
    QCOMPARE(platform::twips(f.amountBox(6)->x()), 2280);
    QCOMPARE(platform::twips(f.amountBox(6)->width()), 1935);
    QCOMPARE(backColor(f.rowCaption(6)), kWhite);
    QVERIFY(f.rowCaption(6)->isVisible() && f.amountBox(6)->isVisible());
    QCOMPARE(f.rowCaption(6)->font(), f.rowCaption(1)->font());
    QCOMPARE(f.amountBox(6)->alignment(), f.amountBox(1)->alignment());
    QCOMPARE(twipsTop(f.control<QLabel>("Label3")), 5400);
    QCOMPARE(twipsTop(f.control<QLabel>("Label4")), 5400);
    QCOMPARE(platform::twips(w.height() - windowHeight), 480);
    QCOMPARE(f.total(), QStringLiteral("100"));  // the total keeps its value

    // The new row works like the others: typing counts, Enter from row 5 reaches it.
    f.type(6, "50");
    QCOMPARE(f.total(), QStringLiteral("150"));

    for (int i = 0; i < 6; ++i) f.click("Command1");
    QCOMPARE(int(f.state->rowCount), 10);
    QCOMPARE(twipsTop(f.rowCaption(10)), 2400 + 9 * 480);
    QCOMPARE(twipsTop(f.control<QLabel>("Label4")), 7320);
    QCOMPARE(platform::twips(w.centralWidget()->height()), 5430 + 2400);
    QCOMPARE(platform::twips(w.height() - windowHeight), 2400);
    QVERIFY(w.findChild<QLabel*>("Label(11)") == nullptr);
    QCOMPARE(w.minimumSize(), w.maximumSize());
}

void TestRows::removesLastRow() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    const int windowHeight = w.height();
    f.click("Command1");
    f.type(1, "50");
    f.type(6, "100");
    QTest::mouseClick(f.rowCaption(2), Qt::LeftButton);
    QCOMPARE(f.total(), QStringLiteral("150"));

    f.click("Command2");
    QVERIFY(w.findChild<QLabel*>("Label(6)") == nullptr);
    QVERIFY(w.findChild<QLineEdit*>("money(6)") == nullptr);
    QCOMPARE(int(f.state->rowCount), 5);
    QCOMPARE(int(f.state->selectedRow), 5);
    QCOMPARE(backColor(f.rowCaption(2)), kSelected);  // the highlight stays where it was
    QCOMPARE(backColor(f.rowCaption(5)), kWhite);
    QCOMPARE(f.total(), QStringLiteral("50"));
    QCOMPARE(twipsTop(f.control<QLabel>("Label4")), 4920);
    QCOMPARE(w.height(), windowHeight);
    QCOMPARE(f.state->itemAmounts[6][15][6], 0.0f);  // the removed row's amount is not stored
}

void TestRows::removeAtFiveRowsChangesNothing() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    QTest::mouseClick(f.rowCaption(2), Qt::LeftButton);
    f.type(2, "20");
    const int height = w.height();
    f.click("Command2");
    QCOMPARE(int(f.state->rowCount), 5);
    QCOMPARE(int(f.state->selectedRow), 2);
    QCOMPARE(f.total(), QStringLiteral("20"));
    QCOMPARE(w.height(), height);
    QVERIFY(w.findChild<QLabel*>("Label(5)") != nullptr);
}

void TestRows::clickSelectsRow() {
    MainWindowFixture f;
    f.start();
    f.type(3, "1234");
    QTest::mouseClick(f.rowCaption(1), Qt::LeftButton);
    QTest::mouseClick(f.rowCaption(3), Qt::LeftButton);
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(backColor(f.rowCaption(i)), i == 3 ? kSelected : kWhite);
    }
    QCOMPARE(int(f.state->selectedRow), 3);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));
    QCOMPARE(f.amountBox(3)->selectedText(), QStringLiteral("1234"));
    QCOMPARE(f.state->dataDirty, true);  // from the typing only
}

void TestRows::comboGivesCategoryToSelectedRow() {
    MainWindowFixture f;
    MainWindow& w = withCategories(f);
    f.type(2, "300");
    QTest::mouseClick(f.rowCaption(2), Qt::LeftButton);
    f.state->dataDirty = false;

    pick(f, 1);
    QCOMPARE(f.rowCaption(2)->text(), QStringLiteral("光熱費"));
    QCOMPARE(int(f.state->itemCodes[6][15][2]), 2);
    pick(f, 2);  // replaces the row's category; the amount stays
    QCOMPARE(f.rowCaption(2)->text(), QStringLiteral("交通費"));
    QCOMPARE(int(f.state->itemCodes[6][15][2]), 3);
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("300"));
    QCOMPARE(int(f.state->selectedRow), 2);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(2));
    QCOMPARE(f.amountBox(2)->selectedText(), QStringLiteral("300"));
    QCOMPARE(f.state->dataDirty, false);
    QCOMPARE(w.categoryNames().size(), 3);  // picking adds nothing to the list

    // While a month summary is shown the category lands on day 0.
    f.control<QLineEdit>("Text2")->clear();
    QTest::mouseClick(f.rowCaption(4), Qt::LeftButton);
    pick(f, 0);
    QCOMPARE(int(f.state->itemCodes[6][0][4]), 1);
}

void TestRows::comboMovesSelectionToRowAlreadyShowingIt() {
    MainWindowFixture f;
    withCategories(f);
    QTest::mouseClick(f.rowCaption(3), Qt::LeftButton);
    pick(f, 0);
    f.type(3, "80");
    QTest::mouseClick(f.rowCaption(1), Qt::LeftButton);
    QTest::mouseClick(f.amountBox(5), Qt::LeftButton);

    pick(f, 0);  // 食費 is already in row 3
    QCOMPARE(f.rowCaption(1)->text(), QString());
    QCOMPARE(int(f.state->itemCodes[6][15][1]), 0);
    QCOMPARE(int(f.state->selectedRow), 3);
    QCOMPARE(backColor(f.rowCaption(3)), kSelected);
    QCOMPARE(backColor(f.rowCaption(1)), kWhite);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));
    QCOMPARE(f.amountBox(3)->selectedText(), QStringLiteral("80"));
}

// At start row 1 is selected but not highlighted; choosing the category it already shows
// assigns nothing and paints the highlight.
void TestRows::comboWithTheSelectedRowsOwnCategoryHighlightsIt() {
    MainWindowFixture f;
    withCategories(f);
    pick(f, 1);
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("光熱費"));
    QCOMPARE(backColor(f.rowCaption(1)), kWhite);
    f.state->itemCodes[6][15][1] = 0;  // an assignment would write 2 again

    pick(f, 1);
    QCOMPARE(int(f.state->itemCodes[6][15][1]), 0);
    QCOMPARE(int(f.state->selectedRow), 1);
    QCOMPARE(backColor(f.rowCaption(1)), kSelected);
    for (int i = 2; i <= 5; ++i) QCOMPARE(f.rowCaption(i)->text(), QString());
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
}

void TestRows::comboPicksOnlyFromItsList_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("assigned");
    QTest::newRow("typed name, then a row caption") << "caption" << false;
    QTest::newRow("typed name, then Enter") << "enter" << false;
    QTest::newRow("typed beginning, not completed, then Enter") << "beginning" << false;
    QTest::newRow("typed name, then a day arrow") << "arrow" << false;
    QTest::newRow("wheel over the box without the focus") << "wheel" << false;
    QTest::newRow("a mouse's wheel over the box") << "mouse wheel" << false;
    QTest::newRow("keys in the open list") << "list" << true;
}

// Qt takes a typed name that matches an entry, and the wheel over the box, for picks;
// only a pick from the list gives the selected row its category.
void TestRows::comboPicksOnlyFromItsList() {
    QFETCH(QString, how);
    QFETCH(bool, assigned);
    MainWindowFixture f;
    withCategories(f);
    auto* combo = f.control<QComboBox>("Combo1");
    QTest::mouseClick(f.rowCaption(3), Qt::LeftButton);
    auto typeName = [combo](const QString& text) {
        combo->setFocus(Qt::MouseFocusReason);
        combo->lineEdit()->selectAll();
        for (QChar c : text) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(MainWindowFixture::focused(combo), &press);
        }
        QCOMPARE(combo->currentText(), text);
    };

    int picked = -1;
    if (how == "caption") {
        typeName(QStringLiteral("光熱費"));
        QTest::mouseClick(f.rowCaption(3), Qt::LeftButton);
    } else if (how == "enter") {
        typeName(QStringLiteral("光熱費"));
        QTest::keyClick(MainWindowFixture::focused(combo), Qt::Key_Return);
    } else if (how == "beginning") {
        typeName(QStringLiteral("光熱"));
        QTest::keyClick(MainWindowFixture::focused(combo), Qt::Key_Return);
        QCOMPARE(combo->currentText(), QStringLiteral("光熱"));
    } else if (how == "arrow") {
        typeName(QStringLiteral("光熱費"));
        f.click(QStringLiteral("Command(4)"));
        f.click(QStringLiteral("Command(3)"));
    } else if (how == "wheel") {
        QVERIFY(!combo->hasFocus());
        const QPointF at(combo->width() / 2.0, combo->height() / 2.0);
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);  // where a wheel over its text field ends up
        QCOMPARE(combo->currentIndex(), -1);
    } else if (how == "mouse wheel") {
        // Through the window system, as a mouse sends it: Qt gives a box the focus on such
        // a wheel when its focus policy asks for it.
        QWidget* focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr && focus != combo);
        const QPoint at = combo->rect().center();
        QVERIFY(QWindowSystemInterface::handleWheelEvent(
            f.window->windowHandle(), QPointF(combo->mapTo(f.window.get(), at)),
            QPointF(combo->mapToGlobal(at)), QPoint(), QPoint(0, -120)));
        QWindowSystemInterface::flushWindowSystemEvents();
        QCoreApplication::processEvents();
        QVERIFY(!combo->hasFocus());
        QCOMPARE(QApplication::focusWidget(), focus);
        QCOMPARE(combo->currentIndex(), -1);
    } else {
        combo->setFocus(Qt::MouseFocusReason);
        combo->showPopup();
        QTest::keyClick(combo->view(), Qt::Key_Down);
        picked = combo->view()->currentIndex().row();
        QTest::keyClick(combo->view(), Qt::Key_Return);
        QVERIFY(picked >= 0);
    }
    QCOMPARE(f.rowCaption(3)->text(), assigned ? combo->itemText(picked) : QString());
    QCOMPARE(int(f.state->itemCodes[6][15][3]), assigned ? picked + 1 : 0);
    for (int row : {1, 2, 4, 5}) QCOMPARE(f.rowCaption(row)->text(), QString());
}

void TestRows::doubleClickClearsCategory() {
    MainWindowFixture f;
    withCategories(f);
    QTest::mouseClick(f.rowCaption(2), Qt::LeftButton);
    pick(f, 0);
    f.type(2, "450");
    QTest::mouseClick(f.rowCaption(4), Qt::LeftButton);
    f.state->dataDirty = false;

    QTest::mouseDClick(f.rowCaption(2), Qt::LeftButton);
    QCOMPARE(f.rowCaption(2)->text(), QString());
    QCOMPARE(int(f.state->itemCodes[6][15][2]), 0);
    QCOMPARE(int(f.state->selectedRow), 2);  // the press selected it first
    QCOMPARE(backColor(f.rowCaption(2)), kSelected);
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("450"));
    QCOMPARE(f.total(), QStringLiteral("450"));
    QCOMPARE(f.state->dataDirty, false);
}

namespace {

// Where a key goes: the open list of a combo box while it is shown, else the focus widget
// of the main window (which a window manager activates again when a list closes; the
// offscreen platform does not).
QWidget* keyTarget(MainWindow& w) {
    if (QWidget* popup = QApplication::activePopupWidget())
        return popup->focusWidget() != nullptr ? popup->focusWidget() : popup;
    if (QApplication::focusWidget() == nullptr) QApplication::setActiveWindow(&w);
    return QApplication::focusWidget();
}

void press(MainWindow& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWidget* target = keyTarget(w);
    QVERIFY(target != nullptr);
    QTest::keyClick(target, key, mods);
}

}  // namespace

void TestRows::keyboardGivesAndClearsARowsCategory_data() {
    QTest::addColumn<int>("openKey");
    QTest::addColumn<int>("openModifiers");
    QTest::newRow("Alt+Down") << int(Qt::Key_Down) << int(Qt::AltModifier);
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier);
}

// By keys alone: Enter twice to row 3, the list opened from its amount box, the second
// category picked with the arrow keys, then cleared with Ctrl+Delete; Esc changes nothing.
void TestRows::keyboardGivesAndClearsARowsCategory() {
    QFETCH(int, openKey);
    QFETCH(int, openModifiers);
    MainWindowFixture f;
    withCategories(f);
    f.amountBox(1)->setFocus();
    press(*f.window, Qt::Key_Return);
    press(*f.window, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));

    press(*f.window, Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
    QCOMPARE(int(f.state->selectedRow), 3);
    QCOMPARE(backColor(f.rowCaption(3)), kSelected);
    QVERIFY(QApplication::activePopupWidget() != nullptr);
    press(*f.window, Qt::Key_Down);  // from the first entry, highlighted as the list opens
    press(*f.window, Qt::Key_Return);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QCOMPARE(f.rowCaption(3)->text(), QStringLiteral("光熱費"));
    QCOMPARE(int(f.state->itemCodes[6][15][3]), 2);
    QCOMPARE(f.rowCaption(1)->text(), QString());
    QCOMPARE(f.window->focusWidget(), f.amountBox(3));

    // Esc closes the list with nothing changed, the focus back in the row.
    press(*f.window, Qt::Key(openKey), Qt::KeyboardModifiers(openModifiers));
    press(*f.window, Qt::Key_Down);
    press(*f.window, Qt::Key_Escape);
    QVERIFY(QApplication::activePopupWidget() == nullptr);
    QTRY_COMPARE(f.window->focusWidget(), f.amountBox(3));
    QCOMPARE(f.rowCaption(3)->text(), QStringLiteral("光熱費"));

    press(*f.window, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.rowCaption(3)->text(), QString());
    QCOMPARE(int(f.state->itemCodes[6][15][3]), 0);
    QCOMPARE(f.window->focusWidget(), f.amountBox(3));
}

QTEST_MAIN(TestRows)
#include "test_rows.moc"
