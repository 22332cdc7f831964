// Screen readers hear every box of the settings dialog by a Japanese name.
#include "SpokenNames.h"
#include "mainwindow/MainWindowFixture.h"
#include "settings/SettingsDialog.h"

class TestAccessibleNames : public QObject {
    Q_OBJECT

    static SettingsDialog* open(MainWindowFixture& f) {
        f.start().openSettings();
        SettingsDialog* dialog = f.window->settingsDialog;
        if (dialog == nullptr) qFatal("no dialog");
        return dialog;
    }

  private slots:
    void namedBoxes_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("ledger name") << "Text3"
                                     << "ファイル名";
        QTest::newRow("category name") << "Text4"
                                       << "書き込む支出項目の名前";
        QTest::newRow("category list") << "List1"
                                       << "支出項目の一覧";
        QTest::newRow("start rows") << "Text1"
                                    << "スタート時の項目ボックスの数";
        QTest::newRow("target period") << "Combo1"
                                       << "目標の期間";
        QTest::newRow("target item") << "Combo2"
                                     << "目標の項目";
        QTest::newRow("target amount") << "Text2"
                                       << "目標の金額";
        QTest::newRow("closing day") << "Text5"
                                     << "〆日";
        QTest::newRow("currency") << "Combo3"
                                  << "通貨";
        QTest::newRow("auto-load") << "Check2"
                                   << "起動時にこのファイルを読み込む";
    }
    void namedBoxes() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        MainWindowFixture f;
        SettingsDialog* dialog = open(f);
        QWidget* w = dialog->findChild<QWidget*>(control);
        QVERIFY(w != nullptr);
        // On Linux a combo box itself is heard by its text; the name goes with its edit
        // field, which has the focus.
        if (auto* combo = qobject_cast<QComboBox*>(w)) w = combo->lineEdit();
        QCOMPARE(spokenName(w), name);
    }

    void everyControlIsNamed() {
        MainWindowFixture f;
        const QStringList unnamed = unnamedControls(open(f));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "test_accessiblenames.moc"
