// Merging two versions of a ledger year: the three-way merge by day and by settings field,
// the two-way merge of a sync tool's conflict copy, and the choices that settle conflicts.
// Each case edits one small year three ways (base, mine, theirs) and names the merged year
// when every conflict keeps mine and when every conflict takes theirs.
#include <QtTest>
#include <cmath>
#include <functional>
#include <limits>

#include "ledger/LedgerFiles.h"
#include "ledger/Merge.h"

using namespace ledger;

namespace {

using Edit = std::function<void(LedgerFileContents&)>;

// The year every case starts from: two entries, a memo, a monthly target, two categories.
LedgerFileContents baseYear() {
    LedgerFileContents y;
    y.itemCodes[3][3][1] = 1;
    y.itemAmounts[3][3][1] = 1200;
    y.itemCodes[3][3][2] = 2;
    y.itemAmounts[3][3][2] = 3000;
    y.dayMemos[3][5] = "映画";
    y.startRowCount = 5;
    y.targetPeriod = TargetPeriod::Month;
    y.targetItem = 0;
    y.targetAmount = 30000;
    y.leapYear = 1;
    y.autoLoad = 1;
    y.ledgerName = "家計簿";
    y.closingDay = 20;
    y.currencyUnit = "円";
    y.favoriteCodes[1] = 1;
    y.categories = {"食費", "光熱費"};
    return y;
}

Edit none() {
    return [](LedgerFileContents&) {};
}

Edit entry(int month, int day, int row, int code, float amount) {
    return [=](LedgerFileContents& y) {
        y.itemCodes[month][day][row] = static_cast<uint8_t>(code);
        y.itemAmounts[month][day][row] = amount;
    };
}

Edit memo(int month, int day, const char* text) {
    return [=](LedgerFileContents& y) { y.dayMemos[month][day] = text; };
}

Edit clearDay(int month, int day) {
    return [=](LedgerFileContents& y) {
        y.itemCodes[month][day] = {};
        y.itemAmounts[month][day] = {};
        y.dayMemos[month][day].clear();
    };
}

Edit set(std::function<void(LedgerFileContents&)> change) { return change; }

Edit all(const std::vector<Edit>& edits) {
    return [=](LedgerFileContents& y) {
        for (const Edit& e : edits) e(y);
    };
}

LedgerFileContents edited(const Edit& edit, LedgerFileContents year = baseYear()) {
    edit(year);
    return year;
}

// An empty year with the settings of the base year.
LedgerFileContents emptyYear() {
    LedgerFileContents y = baseYear();
    y.itemCodes = {};
    y.itemAmounts = {};
    y.dayMemos = {};
    return y;
}

QString dayName(int month, int day) { return QStringLiteral("%1/%2").arg(month).arg(day); }

const char* fieldName(SettingsField field) {
    switch (field) {
        case SettingsField::StartRows:
            return "start rows";
        case SettingsField::Target:
            return "target";
        case SettingsField::LeapYear:
            return "leap year";
        case SettingsField::AutoLoad:
            return "auto-load";
        case SettingsField::LedgerName:
            return "name";
        case SettingsField::ClosingDay:
            return "closing day";
        case SettingsField::CurrencyUnit:
            return "currency";
        case SettingsField::FavoriteRows:
            return "favourite rows";
        case SettingsField::Categories:
            return "categories";
    }
    return "?";
}

QStringList conflictNames(const MergeResult& result) {
    QStringList names;
    for (const MergeConflict& c : result.conflicts)
        names << (c.isDay() ? dayName(c.month, c.day) : QString::fromLatin1(fieldName(c.field)));
    return names;
}

// Where two years differ, exactly (every row's code and amount, every field), by name.
QStringList differences(const LedgerFileContents& a, const LedgerFileContents& b) {
    QStringList out;
    for (int month = 0; month < kMonths; ++month) {
        for (int day = 0; day < kDays; ++day) {
            bool same = a.dayMemos[month][day] == b.dayMemos[month][day];
            for (int row = 0; row < kRows; ++row) {
                same = same && a.itemCodes[month][day][row] == b.itemCodes[month][day][row] &&
                       a.itemAmounts[month][day][row] == b.itemAmounts[month][day][row];
            }
            if (!same) out << dayName(month, day);
        }
    }
    if (a.startRowCount != b.startRowCount) out << "start rows";
    if (a.targetPeriod != b.targetPeriod || a.targetItem != b.targetItem ||
        a.targetAmount != b.targetAmount)
        out << QStringLiteral("target %1/%2/%3 against %4/%5/%6")
                   .arg(int(a.targetPeriod))
                   .arg(a.targetItem)
                   .arg(a.targetAmount)
                   .arg(int(b.targetPeriod))
                   .arg(b.targetItem)
                   .arg(b.targetAmount);
    if (a.leapYear != b.leapYear) out << "leap year";
    if (a.autoLoad != b.autoLoad) out << "auto-load";
    if (a.ledgerName != b.ledgerName) out << "name";
    if (a.closingDay != b.closingDay) out << "closing day";
    if (a.currencyUnit != b.currencyUnit) out << "currency";
    if (a.favoriteCodes != b.favoriteCodes) out << "favourite rows";
    if (a.categories != b.categories) out << "categories";
    return out;
}

LedgerFileContents resolvedAll(const MergeResult& result, const LedgerFileContents& theirs,
                               Choice choice) {
    const std::vector<Choice> choices(result.conflicts.size(), choice);
    return resolveConflicts(result, theirs, choices);
}

// The category list grown by names, with a target for all spending moved along as the
// settings dialog does it.
Edit categoriesForAll(const std::vector<std::string>& names) {
    return [=](LedgerFileContents& y) {
        y.categories = names;
        y.targetItem = static_cast<uint8_t>(names.size());
    };
}

}  // namespace

Q_DECLARE_METATYPE(Edit)

class TestMerge : public QObject {
    Q_OBJECT

  private slots:
    void threeWay_data();
    void threeWay();
    void twoWay_data();
    void twoWay();
    void choicesPerConflict();
    void allSpendingWithMixedChoices();
    void conflictShowsBothDays();
    void contentsOfTheState();
};

void TestMerge::threeWay_data() {
    QTest::addColumn<Edit>("base");  // applied to the base year before mine and theirs
    QTest::addColumn<Edit>("mine");
    QTest::addColumn<Edit>("theirs");
    QTest::addColumn<Edit>("merged");  // applied to base: the result, conflicts kept mine
    QTest::addColumn<QStringList>("conflicts");
    QTest::addColumn<Edit>("theirsChosen");  // the result with every conflict theirs

    const Edit mine33 = entry(3, 3, 1, 1, 1300);
    const Edit theirs33 = entry(3, 3, 1, 1, 1250);

    QTest::newRow("nothing changed")
        << none() << none() << none() << none() << QStringList{} << none();
    QTest::newRow("a day added on theirs")
        << none() << none() << entry(3, 4, 1, 1, 800) << entry(3, 4, 1, 1, 800) << QStringList{}
        << entry(3, 4, 1, 1, 800);
    QTest::newRow("a day added on mine")
        << none() << entry(3, 5, 1, 2, 4500) << none() << entry(3, 5, 1, 2, 4500) << QStringList{}
        << entry(3, 5, 1, 2, 4500);
    QTest::newRow("different days on the two sides")
        << none() << entry(3, 5, 1, 2, 4500) << entry(3, 3, 3, 1, 640)
        << all({entry(3, 5, 1, 2, 4500), entry(3, 3, 3, 1, 640)}) << QStringList{}
        << all({entry(3, 5, 1, 2, 4500), entry(3, 3, 3, 1, 640)});
    QTest::newRow("the same change on both sides")
        << none() << entry(3, 4, 1, 1, 800) << entry(3, 4, 1, 1, 800) << entry(3, 4, 1, 1, 800)
        << QStringList{} << entry(3, 4, 1, 1, 800);
    QTest::newRow("one day changed differently")
        << none() << mine33 << theirs33 << mine33 << QStringList{"3/3"} << theirs33;
    QTest::newRow("different rows of one day are one change")
        << none() << entry(3, 3, 2, 2, 3100) << entry(3, 3, 3, 1, 640) << entry(3, 3, 2, 2, 3100)
        << QStringList{"3/3"} << entry(3, 3, 3, 1, 640);
    QTest::newRow("a category changed, the amount kept")
        << none() << entry(3, 3, 1, 2, 1200) << entry(3, 3, 1, 1, 1250) << entry(3, 3, 1, 2, 1200)
        << QStringList{"3/3"} << entry(3, 3, 1, 1, 1250);
    QTest::newRow("a memo-only change on theirs")
        << none() << none() << memo(3, 5, "映画と夕食") << memo(3, 5, "映画と夕食") << QStringList{}
        << memo(3, 5, "映画と夕食");
    QTest::newRow("a memo-only change on mine, entries on another day on theirs")
        << none() << memo(3, 5, "映画") << entry(3, 6, 1, 1, 90) << entry(3, 6, 1, 1, 90)
        << QStringList{} << entry(3, 6, 1, 1, 90);
    QTest::newRow("the memo on one side, the rows of that day on the other")
        << none() << memo(3, 3, "スーパー") << entry(3, 3, 3, 1, 640) << memo(3, 3, "スーパー")
        << QStringList{"3/3"} << entry(3, 3, 3, 1, 640);
    QTest::newRow("a day cleared on theirs")
        << none() << entry(4, 1, 1, 1, 10) << clearDay(3, 3)
        << all({entry(4, 1, 1, 1, 10), clearDay(3, 3)}) << QStringList{}
        << all({entry(4, 1, 1, 1, 10), clearDay(3, 3)});
    QTest::newRow("a day cleared on theirs and changed on mine")
        << none() << mine33 << clearDay(3, 3) << mine33 << QStringList{"3/3"} << clearDay(3, 3);
    QTest::newRow("rows beyond the shown ones, as a summary's rows take entries")
        << none() << entry(7, 7, 8, 1, 380) << all({entry(3, 3, 9, 1, 450), entry(3, 3, 10, 2, 75)})
        << all({entry(7, 7, 8, 1, 380), entry(3, 3, 9, 1, 450), entry(3, 3, 10, 2, 75)})
        << QStringList{}
        << all({entry(7, 7, 8, 1, 380), entry(3, 3, 9, 1, 450), entry(3, 3, 10, 2, 75)});
    QTest::newRow("a row beyond the shown ones on each side of a day")
        << none() << entry(3, 3, 6, 1, 10) << entry(3, 3, 10, 1, 20) << entry(3, 3, 6, 1, 10)
        << QStringList{"3/3"} << entry(3, 3, 10, 1, 20);
    QTest::newRow("a favourite category pre-filled without an amount is no change")
        << none() << entry(3, 10, 1, 1, 0) << entry(3, 10, 1, 1, 980) << entry(3, 10, 1, 1, 980)
        << QStringList{} << entry(3, 10, 1, 1, 980);
    QTest::newRow("an amount that is no number counts as 0, as the file writes it")
        << none() << entry(3, 3, 5, 1, std::numeric_limits<float>::quiet_NaN()) << theirs33
        << theirs33 << QStringList{} << theirs33;
    QTest::newRow("February 29 on one side, February 28 on the other")
        << none() << entry(2, 28, 1, 1, 500) << entry(2, 29, 1, 2, 700)
        << all({entry(2, 28, 1, 1, 500), entry(2, 29, 1, 2, 700)}) << QStringList{}
        << all({entry(2, 28, 1, 1, 500), entry(2, 29, 1, 2, 700)});
    QTest::newRow("February 29 changed differently")
        << entry(2, 29, 1, 1, 100) << entry(2, 29, 1, 1, 110) << memo(2, 29, "閏日")
        << entry(2, 29, 1, 1, 110) << QStringList{"2/29"}
        << all({entry(2, 29, 1, 1, 100), memo(2, 29, "閏日")});
    QTest::newRow("the first and the last day of the year")
        << none() << entry(1, 1, 1, 1, 1) << entry(12, 31, 10, 2, 31)
        << all({entry(1, 1, 1, 1, 1), entry(12, 31, 10, 2, 31)}) << QStringList{}
        << all({entry(1, 1, 1, 1, 1), entry(12, 31, 10, 2, 31)});
    QTest::newRow("conflicting days in date order")
        << none() << all({entry(12, 1, 1, 1, 1), entry(1, 20, 1, 1, 1), mine33})
        << all({entry(12, 1, 1, 1, 2), entry(1, 20, 1, 1, 2), theirs33})
        << all({entry(12, 1, 1, 1, 1), entry(1, 20, 1, 1, 1), mine33})
        << QStringList{"1/20", "3/3", "12/1"}
        << all({entry(12, 1, 1, 1, 2), entry(1, 20, 1, 1, 2), theirs33});

    // Settings.
    const Edit startRows7 = set([](auto& y) { y.startRowCount = 7; });
    const Edit closing25 = set([](auto& y) { y.closingDay = 25; });
    const Edit closing15 = set([](auto& y) { y.closingDay = 15; });
    const Edit dollars = set([](auto& y) { y.currencyUnit = "ドル"; });
    QTest::newRow("start rows changed on theirs")
        << none() << none() << startRows7 << startRows7 << QStringList{} << startRows7;
    QTest::newRow("closing day on mine, currency on theirs")
        << none() << closing25 << dollars << all({closing25, dollars}) << QStringList{}
        << all({closing25, dollars});
    QTest::newRow("the closing day changed differently")
        << none() << closing25 << closing15 << closing25 << QStringList{"closing day"} << closing15;
    QTest::newRow("leap year and auto-load on theirs, the same currency on both")
        << none() << dollars
        << all({dollars, set([](auto& y) { y.leapYear = 0; }),
                set([](auto& y) { y.autoLoad = 0; })})
        << all({dollars, set([](auto& y) { y.leapYear = 0; }),
                set([](auto& y) { y.autoLoad = 0; })})
        << QStringList{}
        << all({dollars, set([](auto& y) { y.leapYear = 0; }),
                set([](auto& y) { y.autoLoad = 0; })});
    const Edit targetAmount = set([](auto& y) { y.targetAmount = 25000; });
    const Edit targetYear = set([](auto& y) { y.targetPeriod = TargetPeriod::Year; });
    QTest::newRow("the target is one field: amount on mine, period on theirs")
        << none() << targetAmount << targetYear << targetAmount << QStringList{"target"}
        << targetYear;
    const Edit favorite2 = set([](auto& y) { y.favoriteCodes[2] = 2; });
    const Edit favorite3 = set([](auto& y) { y.favoriteCodes[3] = 3; });
    QTest::newRow("the favourite rows are one field")
        << none() << favorite2 << favorite3 << favorite2 << QStringList{"favourite rows"}
        << favorite3;
    const Edit addTransport = set([](auto& y) { y.categories.push_back("交通費"); });
    const Edit addDaily = set([](auto& y) { y.categories.push_back("日用品"); });
    QTest::newRow("the category list changed on theirs")
        << none() << entry(3, 4, 1, 1, 800) << addTransport
        << all({entry(3, 4, 1, 1, 800), addTransport}) << QStringList{}
        << all({entry(3, 4, 1, 1, 800), addTransport});
    QTest::newRow("the same category list on both sides")
        << none() << addTransport << addTransport << addTransport << QStringList{} << addTransport;
    QTest::newRow("the category list changed on both sides")
        << none() << addTransport << addDaily << addTransport << QStringList{"categories"}
        << addDaily;
    QTest::newRow("the category list and a day in conflict: days first")
        << none() << all({addTransport, mine33}) << all({addDaily, theirs33})
        << all({addTransport, mine33}) << QStringList{"3/3", "categories"}
        << all({addDaily, theirs33});

    // A target for all spending is the entry after the last category.
    const Edit forAll = set([](auto& y) { y.targetItem = 2; });
    QTest::newRow("all spending stays all spending when theirs adds a category")
        << forAll << targetAmount << categoriesForAll({"食費", "光熱費", "交通費"})
        << all({targetAmount, categoriesForAll({"食費", "光熱費", "交通費"})}) << QStringList{}
        << all({targetAmount, categoriesForAll({"食費", "光熱費", "交通費"})});
    QTest::newRow("all spending follows the category list chosen")
        << forAll << categoriesForAll({"食費", "光熱費", "交通費"})
        << categoriesForAll({"食費", "光熱費", "交通費", "日用品"})
        << categoriesForAll({"食費", "光熱費", "交通費"}) << QStringList{"categories"}
        << categoriesForAll({"食費", "光熱費", "交通費", "日用品"});
    QTest::newRow("a target for all spending against one on a category")
        << none() << all({addTransport, set([](auto& y) { y.targetItem = 1; })})
        << categoriesForAll({"食費", "光熱費", "日用品"})
        << all({addTransport, set([](auto& y) { y.targetItem = 1; })})
        << QStringList{"target", "categories"} << categoriesForAll({"食費", "光熱費", "日用品"});
    QTest::newRow("a target on one category stays on it")
        << set([](auto& y) { y.targetItem = 1; }) << none() << addTransport << addTransport
        << QStringList{} << addTransport;
}

void TestMerge::threeWay() {
    QFETCH(Edit, base);
    QFETCH(Edit, mine);
    QFETCH(Edit, theirs);
    QFETCH(Edit, merged);
    QFETCH(QStringList, conflicts);
    QFETCH(Edit, theirsChosen);

    const LedgerFileContents b = edited(base);
    const LedgerFileContents m = edited(mine, b);
    const LedgerFileContents t = edited(theirs, b);
    const MergeResult result = mergeLedgers(b, m, t);
    QCOMPARE(conflictNames(result), conflicts);
    QCOMPARE(differences(result.merged, edited(merged, b)), QStringList{});
    QCOMPARE(differences(resolvedAll(result, t, Choice::Mine), edited(merged, b)), QStringList{});
    QCOMPARE(differences(resolvedAll(result, t, Choice::Theirs), edited(theirsChosen, b)),
             QStringList{});

    // The merge is the same seen from the other side, mine and theirs swapped.
    const MergeResult swapped = mergeLedgers(b, t, m);
    QCOMPARE(conflictNames(swapped), conflicts);
    QCOMPARE(differences(resolvedAll(swapped, m, Choice::Theirs), edited(merged, b)),
             QStringList{});
}

void TestMerge::twoWay_data() {
    QTest::addColumn<Edit>("mine");  // applied to the base year
    QTest::addColumn<Edit>("copy");
    QTest::addColumn<Edit>("merged");  // applied to the base year: conflicts kept mine
    QTest::addColumn<QStringList>("conflicts");
    QTest::addColumn<Edit>("copyChosen");  // every conflict taken from the copy

    QTest::newRow("the same year") << none() << none() << none() << QStringList{} << none();
    QTest::newRow("a day empty in the ledger takes the copy's")
        << none() << entry(3, 4, 1, 1, 800) << entry(3, 4, 1, 1, 800) << QStringList{}
        << entry(3, 4, 1, 1, 800);
    QTest::newRow("a day empty in the copy keeps the ledger's")
        << entry(3, 4, 1, 1, 800) << none() << entry(3, 4, 1, 1, 800) << QStringList{}
        << entry(3, 4, 1, 1, 800);
    QTest::newRow("a day cleared in the copy is only empty there")
        << none() << clearDay(3, 3) << none() << QStringList{} << none();
    QTest::newRow("the same day on both")
        << entry(3, 4, 1, 1, 800) << entry(3, 4, 1, 1, 800) << entry(3, 4, 1, 1, 800)
        << QStringList{} << entry(3, 4, 1, 1, 800);
    QTest::newRow("a day that differs")
        << entry(3, 3, 1, 1, 1300) << entry(3, 3, 1, 1, 1250) << entry(3, 3, 1, 1, 1300)
        << QStringList{"3/3"} << entry(3, 3, 1, 1, 1250);
    QTest::newRow("a day with a memo only is not empty")
        << memo(3, 4, "雨") << entry(3, 4, 1, 1, 800) << memo(3, 4, "雨") << QStringList{"3/4"}
        << entry(3, 4, 1, 1, 800);
    QTest::newRow("a day with categories and no amounts is empty")
        << all({entry(3, 4, 1, 1, 0), entry(3, 4, 2, 2, 0)}) << entry(3, 4, 1, 2, 800)
        << entry(3, 4, 1, 2, 800) << QStringList{} << entry(3, 4, 1, 2, 800);
    QTest::newRow("February 29 from the copy")
        << entry(2, 28, 1, 1, 500) << entry(2, 29, 1, 1, 600)
        << all({entry(2, 28, 1, 1, 500), entry(2, 29, 1, 1, 600)}) << QStringList{}
        << all({entry(2, 28, 1, 1, 500), entry(2, 29, 1, 1, 600)});
    const Edit closing25 = set([](auto& y) { y.closingDay = 25; });
    const Edit addTransport = set([](auto& y) { y.categories.push_back("交通費"); });
    QTest::newRow("settings that differ are conflicts")
        << none() << all({closing25, addTransport}) << none()
        << QStringList{"closing day", "categories"} << all({closing25, addTransport});
}

void TestMerge::twoWay() {
    QFETCH(Edit, mine);
    QFETCH(Edit, copy);
    QFETCH(Edit, merged);
    QFETCH(QStringList, conflicts);
    QFETCH(Edit, copyChosen);

    const LedgerFileContents m = edited(mine);
    const LedgerFileContents c = edited(copy);
    const MergeResult result = mergeLedgerCopies(m, c);
    QCOMPARE(conflictNames(result), conflicts);
    QCOMPARE(differences(result.merged, edited(merged)), QStringList{});
    QCOMPARE(differences(resolvedAll(result, c, Choice::Theirs), edited(copyChosen)),
             QStringList{});
}

void TestMerge::choicesPerConflict() {
    // A new year in memory against a full copy: every day of the copy comes over.
    const LedgerFileContents copy = baseYear();
    MergeResult fresh = mergeLedgerCopies(emptyYear(), copy);
    QCOMPARE(fresh.conflicts.size(), std::size_t{0});
    QCOMPARE(fresh.daysFromTheirs, 2);
    QCOMPARE(differences(fresh.merged, copy), QStringList{});

    // Three conflicts, chosen mine, theirs and (no choice given) mine.
    const LedgerFileContents base = baseYear();
    const LedgerFileContents mine =
        edited(all({entry(1, 1, 1, 1, 1), entry(6, 1, 1, 1, 1), memo(9, 9, "mine"),
                    set([](auto& y) { y.closingDay = 25; })}));
    const LedgerFileContents theirs =
        edited(all({entry(1, 1, 1, 1, 2), entry(6, 1, 1, 1, 2), memo(9, 9, "theirs"),
                    entry(10, 10, 1, 2, 99), set([](auto& y) { y.closingDay = 15; })}));
    MergeResult result = mergeLedgers(base, mine, theirs);
    QCOMPARE(conflictNames(result), (QStringList{"1/1", "6/1", "9/9", "closing day"}));
    QCOMPARE(result.daysFromTheirs, 1);  // 10/10
    QVERIFY(!result.settingsFromTheirs);
    const std::vector<Choice> choices = {Choice::Mine, Choice::Theirs, Choice::Mine};
    const LedgerFileContents year = resolveConflicts(std::move(result), theirs, choices);
    QCOMPARE(differences(year, edited(all({entry(1, 1, 1, 1, 1), entry(6, 1, 1, 1, 2),
                                           memo(9, 9, "mine"), entry(10, 10, 1, 2, 99),
                                           set([](auto& y) { y.closingDay = 25; })}))),
             QStringList{});
}

void TestMerge::allSpendingWithMixedChoices() {
    // Mine: four categories, the target on 光熱費; theirs: three, the target for all spending.
    const LedgerFileContents base = baseYear();
    const LedgerFileContents mine = edited(set([](auto& y) {
        y.categories = {"食費", "光熱費", "交通費", "日用品"};
        y.targetItem = 1;
    }));
    const LedgerFileContents theirs = edited(categoriesForAll({"食費", "光熱費", "医療"}));
    const MergeResult result = mergeLedgers(base, mine, theirs);
    QCOMPARE(conflictNames(result), (QStringList{"target", "categories"}));

    const std::vector<Choice> targetTheirs = {Choice::Theirs, Choice::Mine};
    LedgerFileContents year = resolveConflicts(result, theirs, targetTheirs);
    QCOMPARE(year.categories.size(), std::size_t{4});
    QCOMPARE(year.targetItem, uint8_t{4});  // all spending after mine's four categories

    const std::vector<Choice> categoriesTheirs = {Choice::Mine, Choice::Theirs};
    year = resolveConflicts(result, theirs, categoriesTheirs);
    QCOMPARE(year.categories, theirs.categories);
    QCOMPARE(year.targetItem, uint8_t{1});  // still 光熱費
}

void TestMerge::conflictShowsBothDays() {
    const LedgerFileContents base = baseYear();
    const LedgerFileContents mine = edited(all({entry(3, 3, 1, 1, 1300), memo(3, 3, "スーパー")}));
    const LedgerFileContents theirs = edited(entry(3, 3, 4, 2, 5400));
    const MergeResult result = mergeLedgers(base, mine, theirs);
    QCOMPARE(result.conflicts.size(), std::size_t{1});
    const MergeConflict& c = result.conflicts[0];
    QVERIFY(c.isDay());
    QCOMPARE(c.mine.amounts[1], 1300.0f);
    QCOMPARE(c.mine.amounts[2], 3000.0f);
    QCOMPARE(c.mine.memo, std::string("スーパー"));
    QCOMPARE(c.theirs.codes[4], uint8_t{2});
    QCOMPARE(c.theirs.amounts[4], 5400.0f);
    QCOMPARE(c.theirs.amounts[1], 1200.0f);
    QVERIFY(c.theirs.memo.empty());
    QVERIFY(sameDay(c.mine, dayEntries(mine, 3, 3)));
    QVERIFY(!sameDay(c.mine, c.theirs));
}

void TestMerge::contentsOfTheState() {
    // What the files would hold, taken from the state, gives the same bytes back; every
    // setting differs from its default, the leap-year flag too.
    LedgerState m;
    fillDaysInMonth(m);
    m.ledgerName = "家計簿";
    m.leapYear = 1;
    m.itemCodes[2][29][10] = 3;
    m.itemAmounts[2][29][10] = 1550.5f;
    m.itemCodes[0][0][1] = 9;  // scratch of the summaries: in no file
    m.itemAmounts[0][0][1] = 99;
    m.dayMemos[12][31] = "大晦日";
    m.targetPeriod = TargetPeriod::Year;
    m.targetItem = 3;
    m.targetAmount = 400000;
    m.startRowCount = 6;
    m.closingDay = 25;
    m.currencyUnit = "円";
    m.favoriteCodes[2] = 2;
    const std::vector<std::string> categories = {"食費", "光熱費", "交通費"};

    const LedgerFileContents year = ledgerContents(m, categories);
    QCOMPARE(year.itemAmounts[0][0][1], 0.0f);
    QCOMPARE(year.categories, categories);
    LedgerState back;
    fillDaysInMonth(back);
    applyLedgerFiles(back, year);
    QCOMPARE(formatLedgerData(back), formatLedgerData(m));
    QCOMPARE(formatLedgerSettings(back, year.categories), formatLedgerSettings(m, categories));

    // Merged with a day saved elsewhere, the ledger stays a leap year.
    LedgerFileContents onDisk;
    FileError error;
    QVERIFY(parseLedgerData(formatLedgerData(m), onDisk, error));
    QVERIFY(parseLedgerSettings(formatLedgerSettings(m, categories), onDisk, error));
    LedgerFileContents theirs = onDisk;
    theirs.dayMemos[5][5] = "よそで";
    const MergeResult result = mergeLedgers(onDisk, year, theirs);
    QCOMPARE(conflictNames(result), QStringList{});
    QCOMPARE(differences(result.merged, theirs), QStringList{});
}

QTEST_APPLESS_MAIN(TestMerge)
#include "test_merge.moc"
