// What a stored target position stands for in a category list: a category, all spending or
// nothing, and the item word of the target line; the same for a ledger and for a list.
#include <QtTest>

#include "ledger/LedgerState.h"
#include "ledger/TargetRule.h"

using namespace ledger;

Q_DECLARE_METATYPE(ledger::TargetKind)

class TestTargetRule : public QObject {
    Q_OBJECT

  private slots:
    void positionInList_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<QStringList>("categories");
        QTest::addColumn<TargetKind>("kind");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("word");
        const QStringList abcd{"a", "b", "c", "d"};
        QTest::newRow("first") << 0 << abcd << TargetKind::Category << 1 << "a";
        QTest::newRow("last") << 3 << abcd << TargetKind::Category << 4 << "d";
        QTest::newRow("one past the last: all spending")
            << 4 << abcd << TargetKind::AllSpending << 0 << "使ったお金";
        // d's position once names before it were removed: nothing is renumbered.
        QTest::newRow("a removed: all spending")
            << 3 << QStringList{"b", "c", "d"} << TargetKind::AllSpending << 0 << "使ったお金";
        QTest::newRow("a and b removed: nothing")
            << 3 << QStringList{"c", "d"} << TargetKind::None << 0 << "";
        QTest::newRow("e added before d: e")
            << 3 << QStringList{"a", "b", "c", "e", "d"} << TargetKind::Category << 4 << "e";
        QTest::newRow("far past the list") << 255 << abcd << TargetKind::None << 0 << "";
        QTest::newRow("a repeated name is its position's")
            << 1 << QStringList{"a", "a"} << TargetKind::Category << 2 << "a";
    }

    void positionInList() {
        QFETCH(int, item);
        QFETCH(QStringList, categories);
        QFETCH(TargetKind, kind);
        QFETCH(int, category);
        QFETCH(QString, word);
        std::vector<std::string> names;
        for (const QString& name : categories) names.push_back(name.toStdString());
        const std::string allSpending = "使ったお金";

        const TargetApplies expected{kind, category};
        QCOMPARE(targetApplies(item, static_cast<int>(names.size())), expected);
        QCOMPARE(QString::fromStdString(targetItemWord(item, names, allSpending)), word);

        // A ledger reads it alike from its lastCategoryIndex and its names.
        LedgerState m;
        m.categoryNames = names;
        m.lastCategoryIndex = static_cast<uint8_t>(names.size() - 1);
        m.targetItem = static_cast<uint8_t>(item);
        QCOMPARE(targetApplies(m), expected);
        QCOMPARE(QString::fromStdString(targetItemWord(m, allSpending)), word);
    }

    // All spending is moved to one past the last category of the changed list, so that it
    // reads as all spending there.
    void allSpendingAfterListChange() {
        for (int count = 1; count <= kMaxCategories; ++count) {
            QCOMPARE(targetApplies(allSpendingItem(count), count).kind, TargetKind::AllSpending);
        }
    }
};

QTEST_APPLESS_MAIN(TestTargetRule)
#include "test_targetrule.moc"
