// Nothing counted twice: fingerprints and re-import, the stored lists as text, the
// category rules in their order, and the generic column mapping remembered by file shape.
#include <QtTest>

#include "StatementTesting.h"
#include "statements/Fingerprints.h"
#include "statements/Mapping.h"
#include "statements/Words.h"

using namespace statements;

namespace {

std::string cardStatement(const std::vector<std::string>& lines) {
    std::string text = "利用日,利用店名・商品名,利用者,支払方法,利用金額\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return shiftJis(text);
}

QStringList states(const Statement& s) {
    QStringList out;
    for (const Transaction& t : s.transactions) out << q(stateName(t.state));
    return out;
}

const std::string kImport(words::kToImport);
const std::string kDone(words::kAlreadyImported);

}  // namespace

class TestReimport : public QObject {
    Q_OBJECT

  private slots:
    // The same statement twice: the second time everything is 取り込み済み; income stays
    // out either way, and a refund the person included is remembered too.
    void sameFileTwice() {
        const std::string file = cardStatement(
            {"2026/03/05,カフェ,本人,1回払い,450", "2026/03/05,カフェ,本人,1回払い,450",
             "2026/03/06,書店,本人,1回払い,\"1,980\"", "2026/03/07,書店,本人,1回払い,-1980"});
        FingerprintSet imported;
        Statement first = read2026(file, {}, &imported);
        QCOMPARE(states(first),
                 QStringList({"取り込む", "取り込む", "取り込む", "収入・振替のため除外"}));
        first.transactions[3].state = RowState::Import;  // the person includes the refund
        rememberImported(imported, first);
        QCOMPARE(imported.items.size(), std::size_t{4});
        const Statement second = read2026(file, {}, &imported);
        QCOMPARE(states(second),
                 QStringList({"取り込み済み", "取り込み済み", "取り込み済み", "取り込み済み"}));
        QCOMPARE(summarize(second).toImport, std::size_t{0});
    }

    // Next month's statement overlaps this one by a few days: only what is new is imported,
    // the two identical coffees of one day included (their occurrence numbers match).
    void overlappingMonths() {
        const std::string march = cardStatement({"2026/03/28,カフェ,本人,1回払い,450",
                                                 "2026/03/30,カフェ,本人,1回払い,450",
                                                 "2026/03/30,カフェ,本人,1回払い,450"});
        const std::string april = cardStatement(
            {"2026/03/30,カフェ,本人,1回払い,450", "2026/03/30,カフェ,本人,1回払い,450",
             "2026/03/30,カフェ,本人,1回払い,450", "2026/04/01,カフェ,本人,1回払い,450"});
        FingerprintSet imported;
        rememberImported(imported, read2026(march));
        QCOMPARE(states(read2026(april, {}, &imported)),
                 QStringList({"取り込み済み", "取り込み済み", "取り込む", "取り込む"}));
    }

    // An imported amount removed from the ledger by hand does not come back unasked: the
    // fingerprints kept beside the ledger (stored as text and read back) still hold it.
    void removedByHandStaysImported() {
        const std::string file = cardStatement(
            {"2026/03/05,カフェ,本人,1回払い,450", "2026/03/06,書店,本人,1回払い,980"});
        FingerprintSet imported;
        rememberImported(imported, read2026(file));
        FingerprintSet stored;
        int bad = 0;
        QVERIFY(parseFingerprints(formatFingerprints(imported), stored, bad));
        QCOMPARE(stored, imported);
        QCOMPARE(states(read2026(file, {}, &stored)),
                 QStringList({"取り込み済み", "取り込み済み"}));
    }

    // Two computers imported different statements: the union, stored sorted, either way
    // round the same bytes.
    void mergeOfTwoComputers() {
        FingerprintSet here, there;
        rememberImported(here, read2026(cardStatement({"2026/03/05,カフェ,本人,1回払い,450",
                                                       "2026/03/06,書店,本人,1回払い,980"})));
        rememberImported(there, read2026(cardStatement({"2026/03/06,書店,本人,1回払い,980",
                                                        "2026/04/01,薬局,本人,1回払い,600"})));
        const FingerprintSet merged = mergeFingerprints(here, there);
        QCOMPARE(merged.items.size(), std::size_t{3});
        QCOMPARE(formatFingerprints(merged), formatFingerprints(mergeFingerprints(there, here)));
        QCOMPARE(q(formatFingerprints(merged)),
                 "mirutecho statement fingerprints 1\n"
                 "credit-card\t2026-03-05\t450\tカフェ\t1\n"
                 "credit-card\t2026-03-06\t980\t書店\t1\n"
                 "credit-card\t2026-04-01\t600\t薬局\t1\n");
    }

    void storedTextThatDoesNotRead() {
        FingerprintSet set;
        int bad = 0;
        QVERIFY(parseFingerprints("", set, bad));
        QVERIFY(!parseFingerprints("something else\n", set, bad));
        QCOMPARE(bad, 1);
        QVERIFY(!parseFingerprints("mirutecho statement fingerprints 1\nno tab here\n", set, bad));
        QCOMPARE(bad, 2);
        CategoryRules rules;
        QVERIFY(!parseRules("mirutecho statement rules 1\nmap\tonly two\n", rules, bad));
        QCOMPARE(bad, 2);
        MappingMemory memory;
        QVERIFY(!parseMappings(
            "mirutecho statement mappings 1\nk\t1\t0\t1\t2\t-1\t-1\t-1\t-1\tzyx\tpositive\n",
            memory, bad));
        QCOMPARE(bad, 2);
    }

    // The rules in their order: the file's category (either level, the second first), the
    // remembered table, the description rules (the first that matches), then none.
    void rulesInOrder_data() {
        QTest::addColumn<QString>("level1");
        QTest::addColumn<QString>("level2");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("category");
        QTest::addColumn<int>("source");
        const int file = int(CategorySource::FileCategory),
                  table = int(CategorySource::RememberedTable),
                  rule = int(CategorySource::DescriptionRule), none = int(CategorySource::None);
        QTest::newRow("file's category before every rule") << "日用品"
                                                           << ""
                                                           << "セブン"
                                                           << "日用品" << file;
        QTest::newRow("second level first") << "食費"
                                            << "外食"
                                            << ""
                                            << "外食" << file;
        QTest::newRow("first level when the second is unknown") << "食費"
                                                                << "食料品"
                                                                << ""
                                                                << "食費" << file;
        QTest::newRow("remembered table") << "食べ物"
                                          << "食料品"
                                          << "セブン"
                                          << "食費" << table;
        QTest::newRow("table's category gone: the descriptions") << "趣味"
                                                                 << ""
                                                                 << "セブンイレブン"
                                                                 << "食費" << rule;
        QTest::newRow("contains, full-width and case folded") << ""
                                                              << ""
                                                              << "ＳＥＶＥＮ－ＥＬＥＶＥＮ"
                                                              << "食費" << rule;
        QTest::newRow("starts with") << ""
                                     << ""
                                     << "Amazon.co.jp"
                                     << "日用品" << rule;
        QTest::newRow("starts with: not in the middle") << ""
                                                        << ""
                                                        << "Pay Amazon"
                                                        << "-" << none;
        QTest::newRow("the first matching rule wins") << ""
                                                      << ""
                                                      << "セブン薬局"
                                                      << "食費" << rule;
        QTest::newRow("nothing") << "未分類"
                                 << ""
                                 << "知らない店"
                                 << "-" << none;
    }
    void rulesInOrder() {
        QFETCH(QString, level1);
        QFETCH(QString, level2);
        QFETCH(QString, description);
        QFETCH(QString, category);
        QFETCH(int, source);
        CategoryRules rules;
        rules.fileCategories = {{"食料品", "食費"}, {"趣味", "なくなった項目"}};
        rules.descriptions = {{TextMatch::Contains, "セブン", "食費"},
                              {TextMatch::Contains, "seven", "食費"},
                              {TextMatch::StartsWith, "amazon", "日用品"},
                              {TextMatch::Contains, "薬局", "医療"}};
        Transaction t;
        t.fileCategory = level1.toStdString();
        t.fileSubcategory = level2.toStdString();
        t.description = description.toStdString();
        const CategoryChoice choice = chooseCategory(t, kLedgerCategories, rules);
        QCOMPARE(choice.category > 0 ? q(kLedgerCategories[std::size_t(choice.category - 1)]) : "-",
                 category);
        QCOMPARE(int(choice.source), source);
    }

    // A choice made in the preview stays when the rules are applied again; a rule
    // remembered from it goes first, and the rules survive their text form.
    void chosenCategoryAndRememberedRules() {
        Statement s = read2026(cardStatement({"2026/03/05,セブン駅前店,本人,1回払い,450",
                                              "2026/03/06,セブン本町店,本人,1回払い,300"}));
        s.transactions[0].category = 6;
        s.transactions[0].categorySource = CategorySource::Chosen;
        CategoryRules rules;
        rules.descriptions = {{TextMatch::Contains, "セブン", "日用品"}};
        rememberDescriptionRule(rules, {TextMatch::Contains, "セブン", "食費"});
        rememberDescriptionRule(rules, {TextMatch::StartsWith, "セブン\t駅\n前", "外食"});
        rememberFileCategory(rules, "食料品", "食費");
        rememberFileCategory(rules, "食料品", "外食");
        QCOMPARE(rules.descriptions.size(), std::size_t{2});
        QCOMPARE(q(rules.descriptions[1].ledgerCategory), "食費");
        QCOMPARE(rules.fileCategories.size(), std::size_t{1});
        applyRules(s, kLedgerCategories, rules);
        QCOMPARE(s.transactions[0].category, 6);
        QCOMPARE(s.transactions[1].category, 1);
        CategoryRules stored;
        int bad = 0;
        QVERIFY(parseRules(formatRules(rules), stored, bad));
        QCOMPARE(stored, rules);
    }

    // A file of no preset: the columns are chosen once, remembered by the file's key, and
    // the next statement of that shape reads without questions. Its negative amounts are
    // excluded; dates follow the chosen order.
    void genericMappingRemembered() {
        const std::string march =
            "Date,Payee,Amount\n03/05/2026,Coffee,450\n03/06/2026,Refund,-450\n";
        const std::string april = "Date,Payee,Amount\n04/01/2026,\"Tea, green\",\"1,200\"\n";
        const Statement unknown = read2026(march);
        QVERIFY(unknown.needsMapping);
        QCOMPARE(q(unknown.shapeKey), "header\tDate\tPayee\tAmount");
        ColumnMapping mapping = guessMapping(unknown.firstRecords);
        QCOMPARE(mapping.headerRows, 1);
        QCOMPARE(mapping.date, 0);
        QCOMPARE(mapping.description, 1);
        QCOMPARE(mapping.amount, 2);
        QCOMPARE(mapping.dateOrder, DateOrder::MonthDayYear);

        MappingMemory memory;
        memory.remember(unknown.shapeKey, mapping);
        MappingMemory stored;
        int bad = 0;
        QVERIFY(parseMappings(formatMappings(memory), stored, bad));
        QCOMPARE(stored, memory);
        ReadOptions options;
        options.ledgerYear = 2026;
        options.mappings = &stored;
        const Statement m = readStatement(march, options);
        QVERIFY(m.ok);
        QCOMPARE(q(m.layoutName), "列を指定");
        COMPARE_ROWS(rowsOf(m),
                     (QStringList{"2 | 2026-03-05 | Coffee | 450 | 取り込む | -",
                                  "3 | 2026-03-06 | Refund | -450 | 収入・振替のため除外 "
                                  "(返金・入金のため除外) | -"}));
        COMPARE_ROWS(rowsOf(readStatement(april, options)),
                     QStringList{"2 | 2026-04-01 | Tea, green | 1,200 | 取り込む | -"});
    }

    // Separate 支出 and 入金 columns, a category column, no header; the key of a file
    // without a header is its column count and its first line's shape.
    void genericSeparateColumns() {
        const std::string text =
            "2026/03/05,電気,8432,,食費\n2026/03/06,返金,,500,食費\n2026/03/07,不明,,,\n";
        std::vector<CsvRecord> records;
        int bad = 0;
        QVERIFY(splitCsv(text, ',', records, bad));
        QCOMPARE(q(shapeKey(records)), "shape\t5\tDTNET");
        ColumnMapping m;
        m.headerRows = 0;
        m.date = 0;
        m.description = 1;
        m.spending = 2;
        m.income = 3;
        m.category = 4;
        ReadOptions options;
        options.ledgerYear = 2026;
        options.categories = &kLedgerCategories;
        options.mapping = &m;
        COMPARE_ROWS(
            rowsOf(readStatement(text, options)),
            (QStringList{
                "1 | 2026-03-05 | 電気 | 8,432 | 取り込む | 食費",
                "2 | 2026-03-06 | 返金 | -500 | 収入・振替のため除外 (収入のため除外) | 食費",
                "3 | - | 不明 | 0 | 読めない行 (金額がありません) | -"}));
        m.spending = m.income = -1;
        const Statement incomplete = readStatement(text, options);
        QVERIFY(!incomplete.ok);
        QVERIFY(incomplete.needsMapping);
        QCOMPARE(q(incomplete.problem), q(words::kMappingIncomplete));
    }
};

QTEST_APPLESS_MAIN(TestReimport)
#include "test_reimport.moc"
