// The amount boxes: the keypad calculator, moving between rows with Enter and the
// arrows, which keys mark the ledger as changed, the typing limit, and the total.
#include <QClipboard>
#include <QInputMethodQueryEvent>
#include <QPainter>

#include "MainWindowFixture.h"
#include "mainwindow/MainWindowTexts.h"
#include "ui/Colors.h"

using ui::textColor;

namespace {

const QColor kBlack(0, 0, 0);
const QColor kRed(255, 0, 0);

// The first and last columns of the image that hold ink: pixels far from the background.
std::pair<int, int> inkColumns(const QImage& image, const QColor& background) {
    int left = image.width();
    int right = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int distance = std::abs(c.red() - background.red()) +
                                 std::abs(c.green() - background.green()) +
                                 std::abs(c.blue() - background.blue());
            if (distance < 192) continue;
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    return {left, right};
}

// Plays a little script into amount box 1: digits and signs are typed, "P" and "M" are
// the keypad's plus and minus keys, "E" is Enter.
void play(MainWindowFixture& f, int row, const QString& script) {
    for (QChar c : script) {
        if (c == 'P') {
            f.key(row, Qt::Key_Plus, Qt::KeypadModifier);
        } else if (c == 'M') {
            f.key(row, Qt::Key_Minus, Qt::KeypadModifier);
        } else if (c == 'E') {
            f.key(row, Qt::Key_Return);
        } else {
            f.type(row, QString(c));
        }
    }
}

}  // namespace

class TestAmounts : public QObject {
    Q_OBJECT

  private slots:
    void calculator_data();
    void calculator();
    void workedSubtraction();
    void pendingCalculationFollowsTheFocus();
    void arrowsAndEnterMove();
    void edgeArrowsKeepCalculationPending();
    void keysMarkLedgerChanged_data();
    void keysMarkLedgerChanged();
    void savedLedgerQuitsWithoutAQuestion();
    void typingLimitedToSevenCharacters();
    void middleButtonPasteLimited();
    void contextMenuEdits_data();
    void contextMenuEdits();
    void numberBoxesRefuseTheInputMethod();
    void total_data();
    void total();
    void numbersMeanWhatTheyShow_data();
    void numbersMeanWhatTheyShow();
    void pastedPrices_data();
    void pastedPrices();
    void dailyTargetColours();
    void totalDrawnWhole_data();
    void totalDrawnWhole();
};

void TestAmounts::calculator_data() {
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("total");  // row 2 holds 1000
    QTest::newRow("500 - 200") << "500M200E"
                               << "300"
                               << "1300";
    QTest::newRow("500 + 200") << "500P200E"
                               << "700"
                               << "1700";
    QTest::newRow("100 + 50 + 25") << "100P50P25E"
                                   << "175"
                                   << "1175";
    QTest::newRow("minus then plus") << "100M30P5E"
                                     << "75"
                                     << "1075";
    QTest::newRow("plus in an empty box holds 0") << "P"
                                                  << "+"
                                                  << "1000";
    QTest::newRow("lone sign completes as 0") << "40PE"
                                              << "40"
                                              << "1040";
    QTest::newRow("letters complete as 0") << "40PabE"
                                           << "40"
                                           << "1040";
    QTest::newRow("leading number of 12円") << "5P12円E"
                                            << "17"
                                            << "1017";
    // The held amount is single precision, the sum double: 0.1 is held as 0.100000001490116.
    QTest::newRow("held amount is single precision") << "0.1P0.2E"
                                                     << "0.300000001490116"
                                                     << "1000.30000000149";
    QTest::newRow("minus below zero") << "50M80E"
                                      << "-30"
                                      << "970";
}

void TestAmounts::calculator() {
    QFETCH(QString, script);
    QFETCH(QString, box);
    QFETCH(QString, total);
    MainWindowFixture f;
    f.start();
    f.type(2, "1000");
    play(f, 1, script);
    QCOMPARE(f.amountBox(1)->text(), box);
    QCOMPARE(f.total(), total);
    if (script.endsWith('E')) {
        QCOMPARE(f.window->calcPlusPending, false);
        QCOMPARE(f.window->calcMinusPending, false);
    }
}

void TestAmounts::workedSubtraction() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    f.type(1, "500");
    QCOMPARE(f.total(), QStringLiteral("500"));
    f.key(1, Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(w.calcOperand, 500.0f);
    QCOMPARE(w.calcMinusPending, true);
    QCOMPARE(w.calcPlusPending, false);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("-"));
    QCOMPARE(f.total(), QStringLiteral("0"));  // the held amount is in no box
    f.type(1, "200");
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("-200"));
    QCOMPARE(f.total(), QStringLiteral("-200"));
    f.key(1, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("300"));
    QCOMPARE(f.total(), QStringLiteral("300"));
}

void TestAmounts::pendingCalculationFollowsTheFocus() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    f.type(2, "120");
    f.key(2, Qt::Key_Plus, Qt::KeypadModifier);
    QTest::mouseClick(f.rowCaption(4), Qt::LeftButton);
    f.type(4, "50");
    f.key(4, Qt::Key_Return);
    QCOMPARE(f.amountBox(4)->text(), QStringLiteral("170"));
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("+"));
    QCOMPARE(f.total(), QStringLiteral("170"));
    QCOMPARE(QApplication::focusWidget(), f.amountBox(4));  // completing does not move on

    // A result longer than seven characters is shown whole.
    f.amountBox(3)->setText("9999999");
    f.key(3, Qt::Key_Plus, Qt::KeypadModifier);
    f.type(3, "1");
    f.key(3, Qt::Key_Return);
    QCOMPARE(f.amountBox(3)->text(), QStringLiteral("10000000"));
    Q_UNUSED(w);
}

void TestAmounts::arrowsAndEnterMove() {
    MainWindowFixture f;
    f.start();
    f.type(4, "42");
    f.type(3, "7");
    f.key(3, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(4));
    QCOMPARE(f.amountBox(4)->selectedText(), QStringLiteral("42"));
    QCOMPARE(f.amountBox(3)->text(), QStringLiteral("7"));  // Enter types nothing

    f.key(4, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));
    QCOMPARE(f.amountBox(3)->selectedText(), QStringLiteral("7"));
    f.key(3, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(4));
    f.key(4, Qt::Key_Down);  // down to the last row, and up to the first
    QCOMPARE(QApplication::focusWidget(), f.amountBox(5));
    f.key(2, Qt::Key_Up);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));

    f.amountBox(5)->setFocus();
    f.key(5, Qt::Key_Return);  // last row: nothing happens
    QCOMPARE(QApplication::focusWidget(), f.amountBox(5));
    QCOMPARE(f.amountBox(5)->text(), QString());

    // An arrow that moves completes a pending calculation first.
    f.type(2, "10");
    f.key(2, Qt::Key_Plus, Qt::KeypadModifier);
    f.type(2, "5");
    f.key(2, Qt::Key_Down);
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("15"));
    QCOMPARE(QApplication::focusWidget(), f.amountBox(3));
    QCOMPARE(f.window->calcPlusPending, false);
}

void TestAmounts::edgeArrowsKeepCalculationPending() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    f.type(1, "10");
    f.key(1, Qt::Key_Plus, Qt::KeypadModifier);
    f.type(1, "5");
    f.key(1, Qt::Key_Up);
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("+5"));
    QCOMPARE(w.calcPlusPending, true);

    f.amountBox(5)->setFocus();
    f.type(5, "1");
    f.key(5, Qt::Key_Down);
    QCOMPARE(f.amountBox(5)->text(), QStringLiteral("1"));
    QCOMPARE(w.calcPlusPending, true);
    QCOMPARE(QApplication::focusWidget(), f.amountBox(5));
    f.key(5, Qt::Key_Return);
    QCOMPARE(f.amountBox(5)->text(), QStringLiteral("11"));
}

// What a person changes of an amount marks the ledger as changed, and Enter, the deleting
// keys, paste and cut always do; a key that types nothing does not: a modifier pressed
// alone (as before every shortcut), a shortcut, a key that moves the cursor or the focus,
// the arrows and the keypad's calculator keys.
void TestAmounts::keysMarkLedgerChanged_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("dirty");
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    const int ctrl = Qt::ControlModifier;
    const int alt = Qt::AltModifier;
    const int shift = Qt::ShiftModifier;
    QTest::newRow("digit") << int(Qt::Key_5) << none << -1;
    QTest::newRow("letter") << int(Qt::Key_A) << none << -1;
    QTest::newRow("keypad digit") << int(Qt::Key_7) << keypad << -1;
    QTest::newRow("Backspace") << int(Qt::Key_Backspace) << none << -1;
    QTest::newRow("Delete at the end") << int(Qt::Key_Delete) << none << -1;
    QTest::newRow("Ctrl+Backspace") << int(Qt::Key_Backspace) << ctrl << -1;
    QTest::newRow("Enter") << int(Qt::Key_Return) << none << -1;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << keypad << -1;
    QTest::newRow("main keyboard plus") << int(Qt::Key_Plus) << none << -1;
    QTest::newRow("main keyboard minus") << int(Qt::Key_Minus) << none << -1;
    QTest::newRow("paste") << int(Qt::Key_V) << ctrl << -1;
    QTest::newRow("cut") << int(Qt::Key_X) << ctrl << -1;
    QTest::newRow("Shift+Delete cuts") << int(Qt::Key_Delete) << shift << -1;
    QTest::newRow("up arrow") << int(Qt::Key_Up) << none << 0;
    QTest::newRow("down arrow") << int(Qt::Key_Down) << none << 0;
    QTest::newRow("keypad plus") << int(Qt::Key_Plus) << keypad << 0;
    QTest::newRow("keypad minus") << int(Qt::Key_Minus) << keypad << 0;
    QTest::newRow("Tab") << int(Qt::Key_Tab) << none << 0;
    QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << shift << 0;
    QTest::newRow("Shift alone") << int(Qt::Key_Shift) << none << 0;
    QTest::newRow("Ctrl alone") << int(Qt::Key_Control) << none << 0;
    QTest::newRow("Alt alone") << int(Qt::Key_Alt) << none << 0;
    QTest::newRow("Meta alone") << int(Qt::Key_Meta) << none << 0;
    QTest::newRow("Super alone") << int(Qt::Key_Super_L) << none << 0;
    QTest::newRow("AltGr alone") << int(Qt::Key_AltGr) << none << 0;
    QTest::newRow("Caps Lock") << int(Qt::Key_CapsLock) << none << 0;
    QTest::newRow("left arrow") << int(Qt::Key_Left) << none << 0;
    QTest::newRow("Shift+Home selects") << int(Qt::Key_Home) << shift << 0;
    QTest::newRow("End") << int(Qt::Key_End) << none << 0;
    QTest::newRow("Esc") << int(Qt::Key_Escape) << none << 0;
    QTest::newRow("copy") << int(Qt::Key_C) << ctrl << 0;
    QTest::newRow("select all") << int(Qt::Key_A) << ctrl << 0;
    QTest::newRow("undo with nothing to undo") << int(Qt::Key_Z) << ctrl << 0;
    // Without a ledger the file entries are disabled, so their keys reach the box.
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << 0;
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << 0;
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl << 0;
    QTest::newRow("Ctrl+Q") << int(Qt::Key_Q) << ctrl << 0;
    QTest::newRow("F1") << int(Qt::Key_F1) << none << 0;
    QTest::newRow("F10") << int(Qt::Key_F10) << none << 0;
    QTest::newRow("Alt+letter") << int(Qt::Key_F) << alt << 0;
    QTest::newRow("Alt+down opens the categories") << int(Qt::Key_Down) << alt << 0;
    QTest::newRow("F4 opens the categories") << int(Qt::Key_F4) << none << 0;
    QTest::newRow("Ctrl+Delete clears the category") << int(Qt::Key_Delete) << ctrl << 0;
    QTest::newRow("Alt+left, the day before") << int(Qt::Key_Left) << alt << 0;
    QTest::newRow("Alt+right, the day after") << int(Qt::Key_Right) << alt << 0;
    QTest::newRow("Ctrl+Page Up, the month before") << int(Qt::Key_PageUp) << ctrl << 0;
    QTest::newRow("Ctrl+Page Down, the month after") << int(Qt::Key_PageDown) << ctrl << 0;
    QTest::newRow("Ctrl+Home, today") << int(Qt::Key_Home) << ctrl << 0;
    QTest::newRow("Ctrl+M, the memo") << int(Qt::Key_M) << ctrl << 0;
}

void TestAmounts::keysMarkLedgerChanged() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, dirty);
    MainWindowFixture f;
    f.start();
    QGuiApplication::clipboard()->setText(QStringLiteral("3"));
    f.amountBox(2)->setText("12");
    QCOMPARE(f.state->dataDirty, false);  // text set by code does not count
    if (key == Qt::Key_AltGr) {           // a key QTest has no character for
        QTest::sendKeyEvent(QTest::Click, MainWindowFixture::focused(f.amountBox(2)), Qt::Key_AltGr,
                            QString(), Qt::NoModifier);
    } else {
        f.key(2, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    }
    QCOMPARE(f.state->dataDirty, dirty != 0);

    // The main keyboard's signs are ordinary characters.
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        QCOMPARE(f.amountBox(2)->text().size(), 3);
        QCOMPARE(f.window->calcPlusPending, false);
        QCOMPARE(f.window->calcMinusPending, false);
    }
}

// Open a saved ledger, Tab into an amount box, save and quit: nothing is asked, since
// nothing was typed after the save.
void TestAmounts::savedLedgerQuitsWithoutAQuestion() {
    MainWindowFixture f;
    ledger::LedgerState m = samples::ledger("household");
    m.closingDay = 20;
    m.itemCodes[6][15][1] = 1;
    m.itemAmounts[6][15][1] = 800;
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
    MainWindow& w = f.start();
    QVERIFY(f.state->ledgerLoaded);
    for (int i = 0;
         i < 40 && qobject_cast<QLineEdit*>(QApplication::focusWidget()) != f.amountBox(1); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(QApplication::focusWidget(), f.amountBox(1));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    const QList<platform::ShownMessage> saved = platform::testing::takeShown();
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved[0].title, QStringLiteral("保存完了"));
    QCOMPARE(f.state->dataDirty, false);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
    QCOMPARE(platform::testing::takeShown().size(), 0);
    QVERIFY(!w.isVisible());
}

void TestAmounts::typingLimitedToSevenCharacters() {
    MainWindowFixture f;
    f.start();
    f.type(1, "123456789");
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1234567"));
    f.key(1, Qt::Key_Backspace);
    f.type(1, "89");
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1234568"));
    f.amountBox(1)->selectAll();
    f.type(1, "5");  // typing over a selection is no eighth character
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("5"));

    // Text set by the program is never cut, and counts whole in the total.
    f.amountBox(2)->setText("123456789012");
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("123456789012"));
    QCOMPARE(f.total(), QStringLiteral("123456789017"));
    f.key(2, Qt::Key_Backspace);
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("12345678901"));

    // A paste is cut to what could be typed.
    QGuiApplication::clipboard()->setText("98765432");
    f.amountBox(3)->setText("12");
    f.amountBox(3)->end(false);
    f.key(3, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.amountBox(3)->text(), QStringLiteral("1298765"));
    // The cut never splits a character made of two UTF-16 units.
    QGuiApplication::clipboard()->setText(QStringLiteral("5😀"));
    f.amountBox(3)->setText("12345");
    f.amountBox(3)->end(false);
    f.key(3, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(f.amountBox(3)->text(), QStringLiteral("123455"));
}

// X11's middle-button paste of the selection is cut like any other paste (skipped where
// the platform has no selection, as offscreen).
void TestAmounts::middleButtonPasteLimited() {
    if (!QGuiApplication::clipboard()->supportsSelection()) QSKIP("no selection clipboard");
    MainWindowFixture f;
    f.start();
    QGuiApplication::clipboard()->setText("98765432", QClipboard::Selection);
    f.amountBox(3)->setText("12");
    QTest::mouseClick(f.amountBox(3), Qt::MiddleButton, {}, f.amountBox(3)->rect().center());
    QCOMPARE(f.amountBox(3)->text().size(), 7);
    QCOMPARE(f.state->dataDirty, true);
}

// The box's own menu: its paste is cut to the typing limit like a typed paste, and every
// entry that changes the amount marks the ledger as changed, so that closing offers to
// save it. Qt's menu names its entries only by their texts, which end in their shortcuts.
void TestAmounts::contextMenuEdits_data() {
    QTest::addColumn<int>("shortcut");
    QTest::addColumn<QString>("text");
    QTest::newRow("paste") << int(QKeySequence::Paste) << "1245678";
    QTest::newRow("cut") << int(QKeySequence::Cut) << "";
    QTest::newRow("delete") << int(QKeySequence::UnknownKey) << "";
}

void TestAmounts::contextMenuEdits() {
    QFETCH(int, shortcut);
    QFETCH(QString, text);
    MainWindowFixture f;
    f.start();
    QGuiApplication::clipboard()->setText("456789");
    QLineEdit* box = f.amountBox(2);
    box->setText("12");
    if (shortcut == QKeySequence::Paste) {
        box->end(false);
    } else {
        box->selectAll();
    }
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, box->rect().center(),
                                box->mapToGlobal(box->rect().center()));
    QApplication::sendEvent(box, &menuEvent);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    QVERIFY(menu != nullptr);
    const QString keys =
        QKeySequence(QKeySequence::StandardKey(shortcut)).toString(QKeySequence::NativeText);
    QAction* entry = nullptr;
    for (QAction* a : menu->actions()) {
        const bool plain = shortcut == QKeySequence::UnknownKey && !a->isSeparator() &&
                           !a->text().contains('\t');  // Delete has no shortcut
        if (plain || (!keys.isEmpty() && a->text().endsWith('\t' + keys))) entry = a;
    }
    QVERIFY(entry != nullptr);
    QVERIFY(entry->isEnabled());
    QCOMPARE(f.state->dataDirty, false);
    entry->trigger();
    menu->close();
    QCOMPARE(box->text(), text);
    QCOMPARE(f.state->dataDirty, true);
}

// Input-method frontends ask the focused box whether it takes the input method. A box
// for numbers must answer no, or composed text bypasses its key rules and typing limit.
void TestAmounts::numberBoxesRefuseTheInputMethod() {
    MainWindowFixture f;
    f.start();
    f.click(QStringLiteral("Command1"));  // row 6 is made at run time
    QStringList names;
    for (int i = 1; i <= 6; ++i) names << QStringLiteral("money(%1)").arg(i);
    for (int i = 1; i <= 6; ++i) names << QStringLiteral("Text%1").arg(i);  // date and range
    for (const QString& name : names) {
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
        QApplication::sendEvent(f.control(name), &query);
        QVERIFY2(!query.value(Qt::ImEnabled).toBool(), qPrintable(name));
        const auto hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
        QVERIFY2(hints & Qt::ImhFormattedNumbersOnly, qPrintable(name));
    }
}

void TestAmounts::total_data() {
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<QString>("total");
    QTest::newRow("five empty rows") << QStringList() << "0";
    // A comma is a thousands separator: "1,000" means what it shows.
    QTest::newRow("1,000 and 12円") << QStringList({"1,000", "12円"}) << "1012";
    QTest::newRow("1550.5") << QStringList({"1550", "0.5"}) << "1550.5";
    QTest::newRow("-300") << QStringList({"-500", "200"}) << "-300";
    QTest::newRow("0.3") << QStringList({"0.1", "0.2"}) << "0.3";
    // Each partial sum is rounded through its text: 0.1 + 0.2 becomes 0.3 before -0.3.
    QTest::newRow("partial sums rounded") << QStringList({"0.1", "0.2", "-0.3"}) << "0";
    QTest::newRow("signs and letters") << QStringList({"+50", "-", "abc", "1 000"}) << "1050";
    QTest::newRow("exponent") << QStringList({"1E3", "2.5e-1"}) << "1000.25";
    QTest::newRow("all five rows") << QStringList({"1", "2", "3", "4", "5"}) << "15";
    // What does not fit fifteen characters of plain digits is shown in exponent form and
    // passes through the partial sums unchanged.
    QTest::newRow("9E99") << QStringList({"9E99"}) << "9E+99";
    QTest::newRow("1e20 and 500") << QStringList({"1e20", "500"}) << "1E+20";
    QTest::newRow("9E99 taken away again") << QStringList({"9E99", "-9E99", "12"}) << "12";
    QTest::newRow("fifteen digits stay plain")
        << QStringList({"9999999", "9999999", "9999999E8"}) << "999999919999998";
}

void TestAmounts::numbersMeanWhatTheyShow_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("total");
    const struct {
        const char* text;
        const char* shown;
        const char* total;
    } numbers[] = {
        {"1,000", "1,000", "1000"},
        {"１０００", "1000", "1000"},
        {"－５", "-5", "-5"},
        {"1,2,3", "1,2,3", "123"},
        {"1,000.5", "1,000.5", "1000.5"},
        {"１，０００", "1,000", "1000"},
    };
    for (const char* how : {"typed", "pasted"}) {
        for (const auto& n : numbers) {
            QTest::newRow(qPrintable(
                QStringLiteral("%1 %2").arg(QLatin1String(how), QString::fromUtf8(n.text))))
                << how << QString::fromUtf8(n.text) << QString::fromUtf8(n.shown)
                << QString::fromUtf8(n.total);
        }
    }
}

// Typed (as key events carrying the text) or pasted: full-width characters become ASCII in
// the box, and the total, the stored amount and the keypad calculation read commas as
// thousands separators.
void TestAmounts::numbersMeanWhatTheyShow() {
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(QString, total);
    MainWindowFixture f;
    f.start();
    if (how == "typed") {
        f.type(1, text);
    } else {
        QApplication::clipboard()->setText(text);
        f.key(1, Qt::Key_V, Qt::ControlModifier);
    }
    QCOMPARE(f.amountBox(1)->text(), shown);
    QCOMPARE(f.total(), total);
    f.window->storeAmounts();
    QCOMPARE(double(f.state->itemAmounts[6][15][1]), total.toDouble());

    // 100, keypad +, the number, Enter: the calculation reads it the same way (the sign
    // stays in the box before the number, within the typing limit).
    if (total.startsWith(QLatin1Char('-')) || text.size() > 6) return;
    f.amountBox(2)->clear();
    f.type(2, QStringLiteral("100"));
    f.key(2, Qt::Key_Plus, Qt::KeypadModifier);
    f.type(2, text);
    f.key(2, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(f.amountBox(2)->text(), QString::number(total.toDouble() + 100));
}

// A price pasted as people copy it, with a yen sign before it, counts as with 円 after it,
// in the total and in the saved file. A text that still shows no number (a letter typed by
// mistake) is taken as it is, counts its leading number, and is shown and said to be none.
void TestAmounts::pastedPrices_data() {
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<double>("total");
    QTest::addColumn<bool>("number");
    QTest::newRow("yen sign") << "¥1,200"
                              << "¥1,200" << 1200.0 << true;
    QTest::newRow("full-width") << "￥１，２００"
                                << "￥1,200" << 1200.0 << true;
    QTest::newRow("yen after") << "1,200円"
                               << "1,200円" << 1200.0 << true;
    QTest::newRow("minus before the yen sign") << "-¥500"
                                               << "-¥500" << -500.0 << true;
    QTest::newRow("letter after") << "12a"
                                  << "12a" << 12.0 << false;
    QTest::newRow("letter before") << "a12"
                                   << "a12" << 0.0 << false;
    QTest::newRow("yen sign after") << "500¥"
                                    << "500¥" << 500.0 << false;
}

void TestAmounts::pastedPrices() {
    QFETCH(QString, pasted);
    QFETCH(QString, shown);
    QFETCH(double, total);
    QFETCH(bool, number);
    MainWindowFixture f;
    ledger::LedgerState m = samples::ledger("household");
    m.closingDay = 20;
    MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
    f.start();
    QVERIFY(f.state->ledgerLoaded);
    QLineEdit* box = f.amountBox(2);
    const QPalette theme = f.amountBox(1)->palette();

    QGuiApplication::clipboard()->setText(pasted);
    QTest::keyClick(MainWindowFixture::focused(box), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(box->text(), shown);
    QCOMPARE(f.total(), QString::number(total));
    QCOMPARE(box->palette().color(QPalette::Text),
             number ? theme.color(QPalette::Text) : mainwindow::kUnreadableText);
    QCOMPARE(box->palette().color(QPalette::Base),
             number ? theme.color(QPalette::Base) : mainwindow::kUnreadableBack);
    QCOMPARE(box->accessibleDescription(),
             number ? QString() : QStringLiteral("数字として読めません"));

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
    ledger::LedgerReadResult read = ledger::readLedgerFiles("household");
    QVERIFY(read.contents != nullptr);
    ledger::LedgerState saved;
    ledger::applyLedgerFiles(saved, *read.contents);
    QCOMPARE(double(saved.itemAmounts[6][15][2]), total);

    // Mended, the box is like every other.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "500");
    QCOMPARE(f.total(), QStringLiteral("500"));
    QCOMPARE(box->palette().color(QPalette::Text), theme.color(QPalette::Text));
    QCOMPARE(box->palette().color(QPalette::Base), theme.color(QPalette::Base));
    QCOMPARE(box->accessibleDescription(), QString());
}

void TestAmounts::total() {
    QFETCH(QStringList, boxes);
    QFETCH(QString, total);
    MainWindowFixture f;
    f.start();
    for (int i = 0; i < boxes.size(); ++i) f.amountBox(i + 1)->setText(boxes[i]);
    QCOMPARE(f.total(), total);
}

void TestAmounts::dailyTargetColours() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    w.fillCategories({"食費", "光熱費"});
    ledger::LedgerState& m = *f.state;

    // All spending, 3000 a day: equal stays black, one more yen turns red.
    m.targetPeriod = ledger::TargetPeriod::Day;
    m.targetItem = 2;
    m.targetAmount = 3000;
    f.type(1, "1000");
    f.type(2, "2000");
    QCOMPARE(textColor(f.control<QLabel>("Label4")), kBlack);
    f.type(3, "1");
    QCOMPARE(textColor(f.control<QLabel>("Label4")), kRed);
    for (int i = 1; i <= 5; ++i) QCOMPARE(textColor(f.rowCaption(i)), kBlack);
    f.key(3, Qt::Key_Backspace);
    QCOMPARE(textColor(f.control<QLabel>("Label4")), kBlack);

    // One category, 1000 a day: only the row of that category turns red.
    m.targetItem = 0;
    m.targetAmount = 1000;
    f.rowCaption(4)->setText("食費");
    f.rowCaption(5)->setText("光熱費");
    f.amountBox(4)->setText("1000");  // equal stays black
    QCOMPARE(textColor(f.rowCaption(4)), kBlack);
    f.amountBox(4)->setText("1500");
    f.amountBox(5)->setText("1500");
    QCOMPARE(textColor(f.rowCaption(4)), kRed);
    QCOMPARE(textColor(f.rowCaption(5)), kBlack);
    QCOMPARE(textColor(f.rowCaption(1)), kBlack);  // 1000 without a category
    QCOMPARE(textColor(f.control<QLabel>("Label4")), kBlack);
    m.targetItem = 1;  // the last category
    f.amountBox(5)->setText("1600");
    QCOMPARE(textColor(f.rowCaption(5)), kRed);
    QCOMPARE(textColor(f.rowCaption(4)), kBlack);

    // The last partial sum decides: 5000 on the way, 1000 at the end.
    m.targetItem = 2;
    m.targetAmount = 3000;
    for (int i = 1; i <= 5; ++i) f.amountBox(i)->clear();
    f.amountBox(2)->setText("-4000");
    f.amountBox(1)->setText("5000");
    QCOMPARE(f.total(), QStringLiteral("1000"));
    QCOMPARE(textColor(f.control<QLabel>("Label4")), kBlack);
    m.targetItem = 0;
    m.targetAmount = 1000;
    f.amountBox(4)->setText("1500");

    // Outside the day view the check leaves the colours alone.
    m.viewMode = ledger::ViewMode::Month;
    f.amountBox(4)->setText("10");
    QCOMPARE(textColor(f.rowCaption(4)), kRed);

    // A monthly or yearly target is not held against the shown day.
    m.viewMode = ledger::ViewMode::Day;
    m.targetItem = 2;
    m.targetAmount = 100;
    for (ledger::TargetPeriod period : {ledger::TargetPeriod::Month, ledger::TargetPeriod::Year}) {
        m.targetPeriod = period;
        f.type(3, "500");
        QCOMPARE(textColor(f.control<QLabel>("Label4")), kBlack);
    }
}

// The italic total leans past the advance of its last digit: the line shows that digit
// whole, as wide as the same text drawn with room to spare, its ink inside both edges.
void TestAmounts::totalDrawnWhole_data() {
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("total");
    QTest::newRow("seven digits") << QStringList({"1234879"}) << "1234879";
    QTest::newRow("ends in 4") << QStringList({"4"}) << "4";
    QTest::newRow("eight digits") << QStringList({"9999999", "9999999", "9999999"}) << "29999997";
    // Longer than anything typed, as a summary's total can be: set by the program.
    QTest::newRow("fifteen digits")
        << QStringList({"9999999", "9999999", "=9999999E8"}) << "999999919999998";
}

void TestAmounts::totalDrawnWhole() {
    QFETCH(QStringList, typed);
    QFETCH(QString, total);
    MainWindowFixture f;
    f.start();
    for (int i = 0; i < typed.size(); ++i) {
        if (typed[i].startsWith('=')) {
            f.amountBox(i + 1)->setText(typed[i].mid(1));
            continue;
        }
        QTest::mouseClick(f.amountBox(i + 1), Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), f.amountBox(i + 1));
        QTest::keyClicks(QApplication::focusWidget(), typed[i]);
    }
    QCOMPARE(f.total(), total);

    auto* line = f.control<QLabel>("Label4");
    QCOMPARE(platform::twips(line->x()), 1440);
    QCOMPARE(platform::twips(line->width()), 2775);
    const QColor background = ui::backColor(line);
    const auto [left, right] = inkColumns(line->grab().toImage(), background);

    QImage free(line->width() * 2, line->height() * 2, QImage::Format_RGB32);
    free.fill(background);
    {
        QPainter painter(&free);
        painter.setFont(line->font());
        painter.setPen(kBlack);
        painter.drawText(free.rect(), Qt::AlignCenter, total);
    }
    const auto [freeLeft, freeRight] = inkColumns(free, background);

    QVERIFY2(left > 0, qPrintable(QString::number(left)));
    QVERIFY2(right < line->width() - 1,
             qPrintable(QStringLiteral("ink up to column %1 of %2").arg(right).arg(line->width())));
    QVERIFY2(right - left >= freeRight - freeLeft - 1,
             qPrintable(QStringLiteral("ink %1 wide, %2 drawn freely")
                            .arg(right - left + 1)
                            .arg(freeRight - freeLeft + 1)));
    // Still right-aligned: the last digit ends near the right edge.
    QVERIFY2(right > line->width() - line->fontMetrics().averageCharWidth(),
             qPrintable(QString::number(right)));
}

QTEST_MAIN(TestAmounts)
#include "test_amounts.moc"
