// Screen readers hear every control of the main window by a Japanese name.
#include <QAccessible>
#include <QCheckBox>
#include <QListWidget>

#include "SpokenNames.h"
#include "mainwindow/MainWindowFixture.h"

class TestAccessibleNames : public QObject {
    Q_OBJECT

  private slots:
    void namedControls_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("month box") << "Text1"
                                   << "月";
        QTest::newRow("day box") << "Text2"
                                 << "日";
        QTest::newRow("month back") << "Command(1)"
                                    << "前の月";
        QTest::newRow("day forward") << "Command(4)"
                                     << "次の日";
        QTest::newRow("category box") << "Combo1"
                                      << "支出項目";
        QTest::newRow("first amount") << "money(1)"
                                      << "1行目の金額";
        QTest::newRow("added amount") << "money(7)"
                                      << "7行目の金額";
        QTest::newRow("add row") << "Command1"
                                 << "行を増やす";
        QTest::newRow("remove row") << "Command2"
                                    << "行を減らす";
        QTest::newRow("save") << "Command5"
                              << "保存";
        QTest::newRow("file list") << "File1"
                                   << "家計簿のファイル";
        QTest::newRow("range start day") << "Text4"
                                         << "集計の始めの日";
        QTest::newRow("range end month") << "Text5"
                                         << "集計の終わりの月";
    }
    void namedControls() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        MainWindowFixture f;
        f.start();
        f.click(QStringLiteral("Command1"));  // rows 6 and 7 are built later than the first five
        f.click(QStringLiteral("Command1"));
        QWidget* w = f.control(control);
        // On Linux a combo box itself is heard by its text; the name goes with its edit
        // field, which has the focus.
        if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
        QCOMPARE(spokenName(w), name);
    }

    // A caption that shows a category keeps it as its name and says its row beside it.
    void rowCaptionKeepsItsCategory() {
        MainWindowFixture f;
        f.start();
        f.rowCaption(3)->setText(QStringLiteral("食費"));
        QCOMPARE(spokenName(f.rowCaption(3)), QStringLiteral("食費"));
        QCOMPARE(spokenDescription(f.rowCaption(3)), QStringLiteral("3行目の項目"));
        QCOMPARE(spokenDescription(f.control(QStringLiteral("Check(1)"))),
                 QStringLiteral("2行目にいつも使う項目"));
    }

    // What a person sees is heard: the amount box names its row's category, the total says
    // what it is the total of, a red row or total says it is over the target, and the
    // favourite tick boxes name their categories.
    void heardAsSeen() {
        MainWindowFixture f;
        ledger::LedgerState m = samples::ledger("household");
        m.closingDay = 20;
        m.currencyUnit = "円";
        m.targetPeriod = ledger::TargetPeriod::Day;
        m.targetItem = 0;  // 食費
        m.targetAmount = 1000;
        m.itemCodes[6][15][3] = 1;
        m.itemAmounts[6][15][3] = 800;
        m.itemCodes[3][1][1] = 2;
        m.itemAmounts[3][1][1] = 300;
        MainWindowFixture::writeLedger(m, {"食費", "光熱費"});
        f.start();
        QCOMPARE(spokenName(f.amountBox(3)), QStringLiteral("3行目 食費の金額"));
        QCOMPARE(spokenName(f.amountBox(2)), QStringLiteral("2行目の金額"));
        QCOMPARE(spokenName(f.control(QStringLiteral("Label4"))),
                 QStringLiteral("その日の合計 800"));
        QCOMPARE(spokenDescription(f.amountBox(3)), QString());

        f.type(3, QStringLiteral("0"));  // 8000: over the daily 1000 for 食費
        QCOMPARE(spokenDescription(f.rowCaption(3)), QStringLiteral("目標を超えています"));
        QCOMPARE(spokenDescription(f.amountBox(3)), QStringLiteral("目標を超えています"));
        f.type(3, QStringLiteral("x"));  // still over it, and no number as shown
        QCOMPARE(spokenDescription(f.amountBox(3)),
                 QStringLiteral("目標を超えています、数字として読めません"));
        f.key(3, Qt::Key_Backspace);
        QCOMPARE(spokenDescription(f.amountBox(3)), QStringLiteral("目標を超えています"));
        f.key(3, Qt::Key_Backspace);
        QCOMPARE(spokenDescription(f.rowCaption(3)), QStringLiteral("3行目の項目"));

        QMenu* summaries = f.window->summaryMenu;
        emit summaries->aboutToShow();
        f.action(QStringLiteral("menu2"))->trigger();
        QCOMPARE(spokenName(f.control(QStringLiteral("Label4"))), QStringLiteral("6月の合計 800"));
        emit summaries->aboutToShow();
        f.action(QStringLiteral("menu5"))->trigger();
        QCOMPARE(spokenName(f.control(QStringLiteral("Label4"))),
                 QStringLiteral("一年の合計 1100"));
        f.click(QStringLiteral("Command(4)"));  // back to a day
        emit summaries->aboutToShow();
        f.action(QStringLiteral("menu8"))->trigger();
        QVERIFY(spokenName(f.control(QStringLiteral("Label4")))
                    .startsWith(QStringLiteral("6月の〆日集計の合計 ")));

        f.click(QStringLiteral("Command(4)"));
        emit f.window->settingsMenu->aboutToShow();
        f.action(QStringLiteral("menu7"))->trigger();
        QCOMPARE(spokenName(f.control(QStringLiteral("Check(1)"))), QStringLiteral("光熱費"));
        QCOMPARE(spokenDescription(f.control(QStringLiteral("Check(1)"))),
                 QStringLiteral("2行目にいつも使う項目"));
    }

    // The file list's entries are heard only while the list is shown: once the panel is
    // closed no entry says it is focused, selected or showing.
    void hiddenFileListSaysNothing() {
        MainWindowFixture f;
        ledger::LedgerState m;
        ledger::fillDaysInMonth(m);
        for (const char* name : {"household", "travel"}) {
            m.ledgerName = name;
            m.startRowCount = 5;
            MainWindowFixture::writeLedger(m, {"食費"}, false);
        }
        f.start();
        f.action(QStringLiteral("menu4"))->trigger();
        auto* list = f.control<QListWidget>(QStringLiteral("File1"));
        QCOMPARE(QApplication::focusWidget(), list);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);  // highlights an entry
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(list);
        auto heard = [&] {
            QStringList entries;
            for (int i = 0; i < face->childCount(); ++i) {
                const QAccessible::State state = face->child(i)->state();
                if (state.focused || state.selected || !state.invisible)
                    entries << face->child(i)->text(QAccessible::Name);
            }
            return entries;
        };
        QVERIFY(!heard().isEmpty());

        f.click(QStringLiteral("Command6"));  // キャンセル
        QVERIFY(!list->isVisible());
        QVERIFY(face->state().invisible);
        QCOMPARE(heard(), QStringList());

        // Shown again, the list is read afresh and heard.
        f.action(QStringLiteral("menu4"))->trigger();
        QCOMPARE(list->count(), 2);
        QVERIFY(!heard().isEmpty());
    }

    void everyControlIsNamed() {
        MainWindowFixture f;
        MainWindow& w = f.start();
        for (int i = 0; i < 5; ++i) f.click(QStringLiteral("Command1"));
        const QStringList unnamed = unnamedControls(&w);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "test_accessiblenames.moc"
