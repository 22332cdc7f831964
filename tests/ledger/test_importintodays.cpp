// Imported transactions added to the day rows: the sum into the category's row, a new row
// in the first free slot, a day whose ten slots are taken, a total passing what single
// precision holds exactly, days and categories outside the ledger; the plan tells the
// same before anything is added.
#include <QtTest>

#include "ledger/ImportIntoDays.h"
#include "ledger/Numbers.h"

using namespace ledger;

namespace {

// "3:2=1500" is row 3 of the day with category 2 and 1500 yen; rows separated by blanks.
void setDay(LedgerState& s, int month, int day, const QString& rows) {
    for (const QString& row : rows.split(' ', Qt::SkipEmptyParts)) {
        const int colon = row.indexOf(':'), equals = row.indexOf('=');
        const int r = row.left(colon).toInt();
        s.itemCodes[month][day][r] =
            static_cast<uint8_t>(row.mid(colon + 1, equals - colon - 1).toInt());
        s.itemAmounts[month][day][r] = row.mid(equals + 1).toFloat();
    }
}

QString dayRows(const LedgerState& s, int month, int day) {
    QStringList rows;
    for (int r = 1; r <= kMaxRows; ++r) {
        const int code = s.itemCodes[month][day][r];
        const float amount = s.itemAmounts[month][day][r];
        if (code != 0 || amount != 0)
            rows << QStringLiteral("%1:%2=%3")
                        .arg(r)
                        .arg(code)
                        .arg(QString::fromStdString(numberText15(amount)));
    }
    return rows.join(' ');
}

// "row 3 new", "row 1", or the miss by name.
QString placementText(const ImportPlacement& p) {
    switch (p.miss) {
        case ImportMiss::None:
            return QStringLiteral("row %1%2").arg(p.row).arg(p.newRow ? " new" : "");
        case ImportMiss::NoSuchDay:
            return "no such day";
        case ImportMiss::NoSuchCategory:
            return "no such category";
        case ImportMiss::DayFull:
            return "day full";
        case ImportMiss::NotExact:
            return "not exact";
        case ImportMiss::NotWhole:
            return "not whole";
    }
    return {};
}

LedgerState ledgerWithThreeCategories() {
    LedgerState s;
    s.categoryNames = {"食費", "日用品", "交通費"};
    s.lastCategoryIndex = 2;
    return s;
}

const QString kTenRowsTaken = "1:1=1 2:2=2 3:0=3 4:1=4 5:2=5 6:0=6 7:1=7 8:2=8 9:0=9 10:1=10";

}  // namespace

class ImportIntoDaysTest : public QObject {
    Q_OBJECT

  private slots:
    // Entries on 5 March: "category=amount", in order; the placements and the day after.
    void placesEachEntry_data() {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("entries");
        QTest::addColumn<QStringList>("placements");
        QTest::addColumn<QString>("after");
        QTest::newRow("sum into the category's row")
            << "1:1=1200 2:2=300"
            << "1=500" << QStringList{"row 1"} << "1:1=1700 2:2=300";
        QTest::newRow("a category without an amount is the category's row")
            << "1:2=0"
            << "2=500" << QStringList{"row 1"} << "1:2=500";
        QTest::newRow("a new category takes the first free slot, past an amount without one")
            << "1:1=1200 2:0=300 4:2=80"
            << "3=640" << QStringList{"row 3 new"} << "1:1=1200 2:0=300 3:3=640 4:2=80";
        QTest::newRow("slots past the shown rows are the day's too")
            << "1:1=1 2:1=2 3:1=3 4:1=4 5:1=5"
            << "2=99" << QStringList{"row 6 new"} << "1:1=1 2:1=2 3:1=3 4:1=4 5:1=5 6:2=99";
        QTest::newRow("two of a new category share the row the first takes")
            << ""
            << "2=300 2=200 1=50" << QStringList{"row 1 new", "row 1", "row 2 new"}
            << "1:2=500 2:1=50";
        QTest::newRow("a refund is subtracted from the category's row")
            << "1:1=1234"
            << "1=-234" << QStringList{"row 1"} << "1:1=1000";
        QTest::newRow("a refund alone is a negative new row")
            << ""
            << "1=-598" << QStringList{"row 1 new"} << "1:1=-598";
        QTest::newRow("ten rows taken by other entries: does not fit")
            << kTenRowsTaken << "3=500" << QStringList{"day full"} << kTenRowsTaken;
        QTest::newRow("ten rows taken, the category among them: summed")
            << kTenRowsTaken << "2=500" << QStringList{"row 2"}
            << "1:1=1 2:2=502 3:0=3 4:1=4 5:2=5 6:0=6 7:1=7 8:2=8 9:0=9 "
               "10:1=10";
        QTest::newRow("the last free slot goes to the first of two new categories")
            << "1:1=1 2:1=2 3:1=3 4:1=4 5:1=5 6:1=6 7:1=7 8:1=8 9:1=9"
            << "2=20 3=30 2=5" << QStringList{"row 10 new", "day full", "row 10"}
            << "1:1=1 2:1=2 3:1=3 4:1=4 5:1=5 6:1=6 7:1=7 8:1=8 9:1=9 10:2=25";
        QTest::newRow("a total of exactly 16,777,216 fits")
            << "1:1=16777000"
            << "1=216" << QStringList{"row 1"} << "1:1=16777216";
        QTest::newRow("a total passing 16,777,216 is refused, the day unchanged")
            << "1:1=16777000"
            << "1=217 1=-1000" << QStringList{"not exact", "row 1"} << "1:1=16776000";
        QTest::newRow("the category's total over two rows counts")
            << "1:1=16000000 2:1=777000"
            << "1=300" << QStringList{"not exact"} << "1:1=16000000 2:1=777000";
        QTest::newRow("a new row beyond 16,777,216 is refused")
            << ""
            << "2=16777217" << QStringList{"not exact"} << "";
        QTest::newRow("an amount with a fraction of a yen on the day")
            << "1:1=250.5"
            << "1=100 2=100" << QStringList{"not whole", "row 2 new"} << "1:1=250.5 2:2=100";
        QTest::newRow("a category not among the ledger's")
            << ""
            << "4=100 0=100" << QStringList{"no such category", "no such category"} << "";
    }
    void placesEachEntry() {
        QFETCH(QString, before);
        QFETCH(QString, entries);
        QFETCH(QStringList, placements);
        QFETCH(QString, after);
        LedgerState s = ledgerWithThreeCategories();
        setDay(s, 3, 5, before);
        std::vector<ImportEntry> list;
        for (const QString& e : entries.split(' ', Qt::SkipEmptyParts))
            list.push_back({3, 5, e.section('=', 0, 0).toInt(), e.section('=', 1).toLongLong()});

        const LedgerState untouched = s;
        const std::vector<ImportPlacement> plan = planImport(s, list);
        QCOMPARE(dayRows(s, 3, 5), dayRows(untouched, 3, 5));
        QVERIFY(!s.dataDirty);

        const std::vector<ImportPlacement> done = importIntoDays(s, list);
        QVERIFY(done == plan);
        QStringList texts;
        for (const ImportPlacement& p : done) texts << placementText(p);
        QCOMPARE(texts, placements);
        QCOMPARE(dayRows(s, 3, 5), after);
        QCOMPARE(s.dataDirty, dayRows(s, 3, 5) != dayRows(untouched, 3, 5));
    }

    // Dates the ledger's year has not: the month-length rule with the ledger's leap year.
    void refusesDaysOutsideTheYear_data() {
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("leapYear");
        QTest::addColumn<bool>("fits");
        QTest::newRow("29 February of a common year") << 2 << 29 << false << false;
        QTest::newRow("29 February of a leap year") << 2 << 29 << true << true;
        QTest::newRow("31 April") << 4 << 31 << false << false;
        QTest::newRow("31 December") << 12 << 31 << false << true;
        QTest::newRow("month 0") << 0 << 1 << false << false;
        QTest::newRow("month 13") << 13 << 1 << false << false;
        QTest::newRow("day 0") << 1 << 0 << false << false;
    }
    void refusesDaysOutsideTheYear() {
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(bool, leapYear);
        QFETCH(bool, fits);
        LedgerState s = ledgerWithThreeCategories();
        s.leapYear = leapYear ? 1 : 0;
        const std::vector<ImportPlacement> done = importIntoDays(s, {{month, day, 1, 100}});
        QCOMPARE(done.at(0).fits(), fits);
        if (!fits) QCOMPARE(done.at(0).miss, ImportMiss::NoSuchDay);
        QCOMPARE(s.dataDirty, fits);
        if (fits) QCOMPARE(s.itemAmounts[month][day][1], 100.0f);
    }

    // The read files of a ledger take an import the same way, by their own categories.
    void importsIntoReadFiles() {
        LedgerFileContents files;
        files.categories = {"食費", "日用品"};
        files.itemCodes[6][1][1] = 2;
        files.itemAmounts[6][1][1] = 400;
        const std::vector<ImportEntry> entries = {{6, 1, 2, 100}, {6, 1, 1, 50}, {6, 1, 3, 9}};
        const std::vector<ImportPlacement> plan = planImport(files, entries);
        QCOMPARE(files.itemAmounts[6][1][1], 400.0f);
        QVERIFY(importIntoDays(files, entries) == plan);
        QCOMPARE(files.itemAmounts[6][1][1], 500.0f);
        QCOMPARE(files.itemCodes[6][1][2], uint8_t{1});
        QCOMPARE(files.itemAmounts[6][1][2], 50.0f);
        QCOMPARE(plan.at(2).miss, ImportMiss::NoSuchCategory);
    }

    // The shown day's rows: the slot of an imported row past the rows shown is what the
    // window has to show for the day's entries to show.
    void lastUsedRowOfTheDay() {
        LedgerState s = ledgerWithThreeCategories();
        s.rowCount = 5;
        QCOMPARE(lastUsedRow(s, 3, 5), 0);
        setDay(s, 3, 5, "1:1=1 2:1=2 3:1=3 4:1=4 5:1=5");
        importIntoDays(s, {{3, 5, 2, 100}, {3, 5, 3, 200}, {3, 6, 1, 1}});
        QCOMPARE(dayRows(s, 3, 5), "1:1=1 2:1=2 3:1=3 4:1=4 5:1=5 6:2=100 7:3=200");
        QCOMPARE(lastUsedRow(s, 3, 5), 7);
        QCOMPARE(lastUsedRow(s, 3, 6), 1);
        QCOMPARE(s.rowCount, uint8_t{5});
        s.itemAmounts[3][5][9] = 1;  // an amount without a category is an entry too
        QCOMPARE(lastUsedRow(s, 3, 5), 9);
    }

    void everyMissHasAReason() {
        for (ImportMiss miss : {ImportMiss::NoSuchDay, ImportMiss::NoSuchCategory,
                                ImportMiss::DayFull, ImportMiss::NotExact, ImportMiss::NotWhole})
            QVERIFY(!importMissReason(miss).empty());
        QVERIFY(importMissReason(ImportMiss::None).empty());
    }
};

QTEST_APPLESS_MAIN(ImportIntoDaysTest)
#include "test_importintodays.moc"
