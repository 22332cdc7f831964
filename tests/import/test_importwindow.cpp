// The import window driven as a person does: a card statement shown as understood, the
// categories chosen by keyboard and mouse on the table, the rule offered and the rules
// edited, 取り込む waiting for every included row's category, what it emits, rows that do
// not fit on their day, and the columns chosen for a file of no known layout.
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>
#include <memory>
#include <optional>

#include "import/ImportTexts.h"
#include "import/ImportWindow.h"
#include "statements/Fingerprints.h"
#include "statements/StatementTesting.h"
#include "statements/Words.h"

using namespace statements;
using imports::Column;

namespace {

// A card's statement: information lines above the header, a store written twice with
// different branches, a refund, a line of last year and one that does not read.
const std::string kCard = shiftJis(
    "カード名称,ミルテカード\r\n"
    "ご利用期間,2026/03/01～2026/03/31\r\n"
    "\r\n"
    "利用日,利用店名・商品名,利用者,支払方法,利用金額,手数料,支払総額\r\n"
    "2026/03/05,セブンイレブン 駅前店,本人,1回払い,598,0,598\r\n"
    "2026/03/06,ＡＢＣストア,本人,1回払い,\"1,234\",0,\"1,234\"\r\n"
    "2026/03/07,電車 定期券,家族,1回払い,\"12,000\",0,\"12,000\"\r\n"
    "2026/03/08,セブンイレブン 東口店,本人,1回払い,300,0,300\r\n"
    "2026/03/10,返品　ＡＢＣストア,本人,1回払い,\"-1,234\",0,\"-1,234\"\r\n"
    "2025/12/31,年末セール,本人,1回払い,500,0,500\r\n"
    "2026/03/32,日付の誤り,本人,1回払い,500,0,500\r\n");

// Rows of kCard in the table.
enum CardRow { Seven = 0, Abc, Train, SevenEast, Refund, LastYear, BadDate, CardRows };

const std::vector<std::string>& categories() { return kLedgerCategories; }

struct Opened {
    ImportWindow* window = nullptr;
    std::optional<imports::ImportChoice> chosen;
};

// The window as the program would open it for the 2026 ledger.
std::unique_ptr<Opened> open(const std::string& bytes, const CategoryRules& rules = {},
                             const MappingMemory& mappings = {}, imports::ImportPlan plan = {},
                             const FingerprintSet& imported = {}) {
    imports::ImportInput input;
    input.bytes = bytes;
    ReadOptions options;
    options.ledgerYear = 2026;
    options.categories = &categories();
    options.rules = &rules;
    options.mappings = &mappings;
    options.imported = &imported;
    input.statement = readStatement(bytes, options);
    input.categories = categories();
    input.ledgerYear = 2026;
    input.rules = rules;
    input.mappings = mappings;
    input.imported = imported;
    input.plan = std::move(plan);
    auto opened = std::make_unique<Opened>();
    opened->window = new ImportWindow(std::move(input));
    QObject::connect(opened->window, &ImportWindow::importChosen,
                     [o = opened.get()](const imports::ImportChoice& c) { o->chosen = c; });
    opened->window->show();
    opened->window->activateWindow();
    if (!QTest::qWaitForWindowActive(opened->window)) return nullptr;
    return opened;
}

QString cellText(ImportWindow* w, int row, int column) {
    return w->model->index(row, column).data().toString();
}

QStringList column(ImportWindow* w, int c) {
    QStringList out;
    for (int r = 0; r < w->model->rowCount(); ++r) out << cellText(w, r, c);
    return out;
}

// Moves the table's current cell with the arrow keys, as the person does.
void goTo(ImportWindow* w, int row, int col) {
    w->table->setFocus();
    QCOMPARE(QApplication::focusWidget(), w->table);
    while (w->table->currentIndex().row() < row)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    while (w->table->currentIndex().row() > row)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    while (w->table->currentIndex().column() < col)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    while (w->table->currentIndex().column() > col)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    QCOMPARE(w->table->currentIndex(), w->model->index(row, col));
}

// F2 on the row's category, Down `steps` times in the closed box, Enter.
void chooseByKeys(ImportWindow* w, int row, int steps) {
    goTo(w, row, imports::Category);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(box);
    for (int i = 0; i < steps; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(QApplication::focusWidget(), w->table);  // the delegate takes it queued
}

// A double-click on the row's category, then a click on the name in the open list.
void chooseByMouse(ImportWindow* w, int row, const QString& name) {
    const QRect cell = w->table->visualRect(w->model->index(row, imports::Category));
    QTest::mouseClick(w->table->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(w->table->viewport(), Qt::LeftButton, {}, cell.center());
    auto* box = qobject_cast<QComboBox*>(QApplication::focusWidget());
    QVERIFY(box);
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* list = box->view();
    QTRY_VERIFY(list->isVisible());
    const QModelIndex item = list->model()->index(box->findText(name), 0);
    list->scrollTo(item);
    // The list takes no click within a double-click's time of opening, as a person's is.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
    QTRY_VERIFY(!list->isVisible());
}

}  // namespace

class ImportWindowTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { QApplication::setActiveWindow(nullptr); }

    // The layout, encoding, counts and span, and every line with its state and category.
    void showsTheCardStatementAsUnderstood() {
        CategoryRules rules;
        rules.descriptions.push_back({TextMatch::Contains, "電車", "交通費"});
        auto o = open(kCard, rules);
        QVERIFY(o);
        ImportWindow* w = o->window;
        QCOMPARE(w->objectName(), QStringLiteral("importWindow"));
        QCOMPARE(w->windowTitle(), QStringLiteral("明細の取り込み"));
        QCOMPARE(w->layoutLabel->text(), QStringLiteral("クレジットカードの明細"));
        QCOMPARE(w->encodingLabel->text(), QStringLiteral("Shift-JIS"));
        QCOMPARE(w->countsLabel->text(), QStringLiteral("6件（取り込む 4件、読めない行 1件）"));
        QCOMPARE(w->spanLabel->text(), QStringLiteral("2025/12/31～2026/03/10"));
        QVERIFY(w->columnBox->isHidden());
        QCOMPARE(w->table, w->findChild<QTableView*>("importTable"));

        QCOMPARE(column(w, imports::Date),
                 (QStringList{"2026/03/05", "2026/03/06", "2026/03/07", "2026/03/08", "2026/03/10",
                              "2025/12/31", ""}));
        QCOMPARE(column(w, imports::Amount),
                 (QStringList{"598", "1,234", "12,000", "300", "-1,234", "500", ""}));
        QCOMPARE(column(w, imports::Category),
                 (QStringList{"（未定）", "（未定）", "交通費", "（未定）", "（未定）", "", ""}));
        QCOMPARE(column(w, imports::State),
                 (QStringList{"取り込む", "取り込む", "取り込む", "取り込む",
                              "収入・振替のため除外（返金・入金のため除外）",
                              "今年の家計簿の外（2025年の家計簿の分です）",
                              "読めない行（11行目: 日付として読めません（2026/03/05、2026年3月5日、"
                              "R8.3.5 などを想定）: 2026/03/32）"}));
        QStringList checks;
        for (int r = 0; r < CardRows; ++r) {
            const QVariant check = w->model->index(r, imports::Include).data(Qt::CheckStateRole);
            checks << (check.isValid() ? QString::number(check.toInt()) : "-");
        }
        QCOMPARE(checks, (QStringList{"2", "2", "2", "2", "0", "-", "-"}));
        QCOMPARE(w->ruleList->item(0)->text(), QStringLiteral("『電車』を含む → 交通費"));
        QCOMPARE(w->hintLabel->text(), QStringLiteral("項目が決まっていない行が3行あります"));
        QVERIFY(!w->importButton->isEnabled());
        delete w;
    }

    // Categories chosen by keys and by the mouse; the offer of a rule and what taking it
    // does to the rows the person did not choose; 取り込む waits for every included row.
    void categoriesChosenOnTheTable() {
        auto o = open(kCard);
        QVERIFY(o);
        ImportWindow* w = o->window;
        QVERIFY(!w->importButton->isEnabled());
        QVERIFY(w->ruleOffer->isHidden());

        chooseByKeys(w, Seven, 1);  // （未定） → 食費
        QCOMPARE(cellText(w, Seven, imports::Category), QStringLiteral("食費"));
        QVERIFY(w->ruleOffer->isVisible());
        QCOMPARE(w->ruleOffer->text(),
                 QStringLiteral("今後『セブンイレブン』を含むものは食費にする"));
        QCOMPARE(cellText(w, SevenEast, imports::Category), QStringLiteral("（未定）"));
        QTest::mouseClick(w->ruleOffer, Qt::LeftButton);
        QVERIFY(w->ruleOffer->isHidden());
        QCOMPARE(cellText(w, SevenEast, imports::Category), QStringLiteral("食費"));
        QCOMPARE(w->ruleList->item(0)->text(), QStringLiteral("『セブンイレブン』を含む → 食費"));
        QCOMPARE(w->rules().descriptions,
                 (std::vector<DescriptionRule>{{TextMatch::Contains, "セブンイレブン", "食費"}}));
        QCOMPARE(w->hintLabel->text(), QStringLiteral("項目が決まっていない行が2行あります"));
        QVERIFY(!w->importButton->isEnabled());

        chooseByMouse(w, Abc, QStringLiteral("日用品"));
        QCOMPARE(cellText(w, Abc, imports::Category), QStringLiteral("日用品"));
        QCOMPARE(w->ruleOffer->text(),
                 QStringLiteral("今後『ＡＢＣストア』を含むものは日用品にする"));
        chooseByKeys(w, Train, 3);
        QCOMPARE(cellText(w, Train, imports::Category), QStringLiteral("交通費"));
        QCOMPARE(w->ruleOffer->text(), QStringLiteral("今後『電車』を含むものは交通費にする"));
        QVERIFY(w->importButton->isEnabled());
        QCOMPARE(w->hintLabel->text(), QStringLiteral("4件を取り込みます"));

        // A row chosen by the person keeps its category when a rule would give another.
        chooseByKeys(w, SevenEast, 1);  // 食費 → 日用品
        QCOMPARE(cellText(w, SevenEast, imports::Category), QStringLiteral("日用品"));
        QCOMPARE(cellText(w, Seven, imports::Category), QStringLiteral("食費"));

        // Leaving a row out by Space on its box; including the refund makes it wait.
        goTo(w, Refund, imports::Include);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(w->model->isIncluded(Refund));
        QCOMPARE(cellText(w, Refund, imports::State),
                 QStringLiteral("取り込む（収入・振替のため除外）"));
        QVERIFY(!w->importButton->isEnabled());
        chooseByKeys(w, Refund, 2);
        QVERIFY(w->importButton->isEnabled());
        goTo(w, Train, imports::Include);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!w->model->isIncluded(Train));
        // The unreadable line and last year's have no box to tick.
        goTo(w, LastYear, imports::Include);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QVERIFY(!w->model->isIncluded(LastYear));

        QSignalSpy closed(w, &QObject::destroyed);
        QTest::mouseClick(w->importButton, Qt::LeftButton);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(o->chosen);
        QStringList chosen;
        for (const imports::ChosenTransaction& t : o->chosen->transactions)
            chosen << QStringLiteral("%1 %2 %3")
                          .arg(imports::dateText(t.date))
                          .arg(q(categories()[static_cast<std::size_t>(t.category - 1)]))
                          .arg(t.amount);
        QCOMPARE(chosen, (QStringList{"2026/03/05 食費 598", "2026/03/06 日用品 1234",
                                      "2026/03/08 日用品 300", "2026/03/10 日用品 -1234"}));
        QCOMPARE(q(o->chosen->transactions[0].fingerprint),
                 "credit-card\t2026-03-05\t598\tセブンイレブン 駅前店\t1");
        QCOMPARE(o->chosen->transactions[3].entry().amount, -1234);
        QCOMPARE(o->chosen->rules.descriptions.size(), std::size_t{1});
        QCOMPARE(q(o->chosen->layoutId), "credit-card");
    }

    // Rules viewed, changed and removed in the window; the rows follow.
    void rulesEditedAndRemoved() {
        CategoryRules rules;
        rules.descriptions.push_back({TextMatch::Contains, "セブン", "外食"});
        rules.descriptions.push_back({TextMatch::StartsWith, "ＡＢＣ", "日用品"});
        auto o = open(kCard, rules);
        QVERIFY(o);
        ImportWindow* w = o->window;
        QCOMPARE(w->ruleList->count(), 2);
        QCOMPARE(w->ruleList->item(1)->text(), QStringLiteral("『ＡＢＣ』で始まる → 日用品"));
        QCOMPARE(cellText(w, Seven, imports::Category), QStringLiteral("外食"));
        QCOMPARE(cellText(w, Abc, imports::Category), QStringLiteral("日用品"));

        w->ruleList->setCurrentRow(0);
        QCOMPARE(w->ruleText->text(), QStringLiteral("セブン"));
        QCOMPARE(w->ruleCategory->currentText(), QStringLiteral("外食"));
        w->ruleCategory->setCurrentIndex(w->ruleCategory->findText("食費"));
        QTest::mouseClick(w->changeRuleButton, Qt::LeftButton);
        QCOMPARE(w->ruleList->item(0)->text(), QStringLiteral("『セブン』を含む → 食費"));
        QCOMPARE(cellText(w, Seven, imports::Category), QStringLiteral("食費"));
        QCOMPARE(cellText(w, SevenEast, imports::Category), QStringLiteral("食費"));

        w->ruleList->setCurrentRow(1);
        QTest::mouseClick(w->removeRuleButton, Qt::LeftButton);
        QCOMPARE(w->ruleList->count(), 1);
        QCOMPARE(cellText(w, Abc, imports::Category), QStringLiteral("（未定）"));
        QCOMPARE(w->rules().descriptions,
                 (std::vector<DescriptionRule>{{TextMatch::Contains, "セブン", "食費"}}));
        // キャンセル: nothing emitted.
        QSignalSpy closed(w, &QObject::destroyed);
        QTest::mouseClick(w->cancelButton, Qt::LeftButton);
        QTRY_COMPARE(closed.count(), 1);
        QVERIFY(!o->chosen);
    }

    // A household book's own category offers to be remembered as one of the ledger's.
    void fileCategoryOffered() {
        const std::string exported = shiftJis(
            "計算対象,日付,内容,金額（円）,保有金融機関,大項目,中項目,メモ,振替,ID\r\n"
            "1,2026/03/05,スーパー,-598,財布,食費（外）,食料品,,0,id001\r\n"
            "1,2026/03/06,八百屋,-300,財布,食費（外）,食料品,,0,id002\r\n");
        auto o = open(exported);
        QVERIFY(o);
        ImportWindow* w = o->window;
        chooseByKeys(w, 0, 1);
        QCOMPARE(w->ruleOffer->text(), QStringLiteral("今後ファイルの項目『食料品』は食費にする"));
        QTest::mouseClick(w->ruleOffer, Qt::LeftButton);
        QCOMPARE(cellText(w, 1, imports::Category), QStringLiteral("食費"));
        QCOMPARE(w->ruleList->item(0)->text(), QStringLiteral("ファイルの項目『食料品』 → 食費"));
        QVERIFY(w->importButton->isEnabled());
        delete w;
    }

    // The ledger's plan: a row whose day cannot take it shows why and is not emitted.
    void rowsThatDoNotFitTheirDay() {
        ledger::LedgerState ledgerState;
        ledgerState.categoryNames = categories();
        for (int r = 1; r <= 10; ++r) {  // 6 March: ten rows of other categories
            ledgerState.itemCodes[3][6][r] = 2;
            ledgerState.itemAmounts[3][6][r] = 1;
        }
        ledgerState.itemCodes[3][6][10] = 0;
        ledgerState.itemCodes[3][5][1] = 1;
        ledgerState.itemAmounts[3][5][1] = 16'776'900;
        CategoryRules rules;
        rules.descriptions.push_back({TextMatch::Contains, "ストア", "食費"});
        rules.descriptions.push_back({TextMatch::Contains, "イレブン", "食費"});
        rules.descriptions.push_back({TextMatch::Contains, "電車", "交通費"});
        int plans = 0;
        auto o = open(kCard, rules, {}, [&](const std::vector<ledger::ImportEntry>& entries) {
            ++plans;
            return ledger::planImport(ledgerState, entries);
        });
        QVERIFY(o);
        ImportWindow* w = o->window;
        QVERIFY(plans > 0);
        QCOMPARE(cellText(w, Seven, imports::State),
                 QStringLiteral("入りません（その日のこの項目の合計が16,777,216を超え、正確に記録"
                                "できません）"));
        QCOMPARE(cellText(w, Abc, imports::State),
                 QStringLiteral("入りません（その日の10行がほかの記入でうまっています）"));
        QCOMPARE(cellText(w, Train, imports::State), QStringLiteral("取り込む"));
        QCOMPARE(w->hintLabel->text(),
                 QStringLiteral("2件を取り込みます（2件はその日に入りません）"));
        QVERIFY(w->importButton->isEnabled());
        // Taken by the day's own 日用品 row, the ABC store fits.
        chooseByKeys(w, Abc, 1);
        QCOMPARE(cellText(w, Abc, imports::State), QStringLiteral("取り込む"));
        // Left out, a row that does not fit says only its state.
        goTo(w, Seven, imports::Include);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(cellText(w, Seven, imports::State), QStringLiteral("取り込む"));
        QTest::mouseClick(w->importButton, Qt::LeftButton);
        QVERIFY(o->chosen);
        QStringList days;
        for (const imports::ChosenTransaction& t : o->chosen->transactions)
            days << imports::dateText(t.date);
        QCOMPARE(days, (QStringList{"2026/03/06", "2026/03/07", "2026/03/08"}));
        // What the ledger then adds is what the window showed.
        const auto placed =
            ledger::importIntoDays(ledgerState, imports::entriesOf(o->chosen->transactions));
        for (const ledger::ImportPlacement& p : placed) QVERIFY(p.fits());
        QCOMPARE(ledgerState.itemAmounts[3][6][1], 1235.0f);
    }

    // An already imported line is shown so and may be included again.
    void alreadyImportedMayBeIncluded() {
        FingerprintSet imported;
        imported.items.insert(read2026(kCard).transactions[Seven].fingerprint);
        CategoryRules rules;
        rules.descriptions.push_back({TextMatch::Contains, "イレブン", "食費"});
        auto o = open(kCard, rules, {}, {}, imported);
        QVERIFY(o);
        ImportWindow* w = o->window;
        QCOMPARE(cellText(w, Seven, imports::State), QStringLiteral("取り込み済み"));
        QVERIFY(!w->model->isIncluded(Seven));
        QCOMPARE(w->countsLabel->text(), QStringLiteral("6件（取り込む 3件、読めない行 1件）"));
        goTo(w, Seven, imports::Include);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QCOMPARE(cellText(w, Seven, imports::State), QStringLiteral("取り込む（取り込み済み）"));
        QVERIFY(w->currentChoice().transactions.size() >= 1);
        QCOMPARE(w->currentChoice().transactions[0].amount, 598);
        delete w;
    }

    // A file of no known layout: the columns shown raw, a first guess read at once, the
    // choice changed and read again, remembered, and the next such file read without
    // questions.
    void columnsChosenForAnUnknownLayout() {
        const std::string bytes =
            "Booked,Payee,Note,Amount\n"
            "05/03/2026,Coffee Bar,morning,450\n"
            "06/03/2026,Book Shop,gift,\"1,200\"\n";
        auto o = open(bytes);
        QVERIFY(o);
        ImportWindow* w = o->window;
        QVERIFY(w->columnBox->isVisible());
        QCOMPARE(w->layoutLabel->text(), QStringLiteral("列を指定"));
        QCOMPARE(w->rawRows->rowCount(), 3);
        QCOMPARE(w->rawRows->item(0, 1)->text(), QStringLiteral("Payee"));
        QCOMPARE(w->dateColumn->currentText(), QStringLiteral("1列目（Booked）"));
        QCOMPARE(w->descriptionColumn->currentText(), QStringLiteral("2列目（Payee）"));
        QCOMPARE(w->amountColumn->currentText(), QStringLiteral("4列目（Amount）"));
        QCOMPARE(w->headerRows->value(), 1);
        QCOMPARE(column(w, imports::Description), (QStringList{"Coffee Bar", "Book Shop"}));
        // Read as year-month-day by the guess? Day first is what the file means.
        w->dateOrder->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(w->dateOrder->currentText(), QStringLiteral("日・月・年"));
        w->descriptionColumn->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        QCOMPARE(w->descriptionColumn->currentText(), QStringLiteral("3列目（Note）"));
        QTest::mouseClick(w->rereadButton, Qt::LeftButton);
        QCOMPARE(w->columnProblem->text(), QString());
        QCOMPARE(column(w, imports::Description), (QStringList{"morning", "gift"}));
        QCOMPARE(column(w, imports::Date), (QStringList{"2026/03/05", "2026/03/06"}));
        QCOMPARE(column(w, imports::Amount), (QStringList{"450", "1,200"}));
        QCOMPARE(w->countsLabel->text(), QStringLiteral("2件（取り込む 2件）"));

        // A choice that does not read says why and keeps the table.
        w->dateColumn->setCurrentIndex(0);
        QTest::mouseClick(w->rereadButton, Qt::LeftButton);
        QCOMPARE(w->columnProblem->text(), q(words::kMappingIncomplete));
        QCOMPARE(column(w, imports::Description), (QStringList{"morning", "gift"}));

        const std::string key = w->statement().shapeKey;
        const ColumnMapping* remembered = w->mappings().find(key);
        QVERIFY(remembered);
        QCOMPARE(remembered->description, 2);
        QCOMPARE(remembered->dateOrder, DateOrder::DayMonthYear);
        chooseByKeys(w, 0, 4);
        chooseByKeys(w, 1, 4);
        QTest::mouseClick(w->importButton, Qt::LeftButton);
        QVERIFY(o->chosen);
        QVERIFY(o->chosen->mappings.find(key));
        QCOMPARE(*o->chosen->mappings.find(key), *remembered);

        // Next month's file of that card: read with the remembered columns at once.
        const std::string next =
            "Booked,Payee,Note,Amount\n"
            "02/04/2026,Tea House,lunch,800\n";
        auto again = open(next, {}, o->chosen->mappings);
        QVERIFY(again);
        QCOMPARE(column(again->window, imports::Description), (QStringList{"lunch"}));
        QCOMPARE(column(again->window, imports::Date), (QStringList{"2026/04/02"}));
        QCOMPARE(again->window->descriptionColumn->currentText(), QStringLiteral("3列目（Note）"));
        delete again->window;
    }
};

QTEST_MAIN(ImportWindowTest)
#include "test_importwindow.moc"
