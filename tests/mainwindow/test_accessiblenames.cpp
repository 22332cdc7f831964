// Screen readers hear every control of the main window by a Japanese name.
#include <QCheckBox>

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
