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
        QCOMPARE(spokenName(w), name);
        // A combo box's edit field, where typing goes, has the same name.
        if (auto* combo = qobject_cast<QComboBox*>(w))
            QCOMPARE(spokenName(combo->lineEdit()), name);
    }

    // A combo box is heard by what it chooses, with what it shows as its value, also as its
    // text changes: not as 月, 食費 or 円.
    void comboBoxesNamedByWhatTheyChoose() {
        MainWindowFixture f;
        SettingsDialog* dialog = open(f);
        dialog->targetPeriodBox->setCurrentIndex(1);
        dialog->targetItemBox->setCurrentIndex(0);
        dialog->currencyBox->setEditText(QStringLiteral("ドル"));
        const QList<QPair<QComboBox*, QStringList>> boxes = {
            {dialog->targetPeriodBox, {"目標の期間", "月"}},
            {dialog->targetItemBox, {"目標の項目", "食費"}},
            {dialog->currencyBox, {"通貨", "ドル"}},
        };
        for (const auto& [combo, spoken] : boxes) {
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(combo);
            QVERIFY(face != nullptr);
            QCOMPARE(face->role(), QAccessible::ComboBox);
            QCOMPARE(face->text(QAccessible::Name), spoken[0]);
            QCOMPARE(face->text(QAccessible::Value), spoken[1]);
            // Its list and its edit field inside it; typing goes to the edit field.
            QCOMPARE(face->childCount(), 2);
            QCOMPARE(face->child(0)->object(), combo->view());
            QCOMPARE(face->child(1)->object(), combo->lineEdit());
            QCOMPARE(face->indexOfChild(face->child(1)), 1);
            QCOMPARE(face->focusChild()->object(), combo->lineEdit());
            QVERIFY(face->state().editable && face->state().expandable);
        }
    }

    void everyControlIsNamed() {
        MainWindowFixture f;
        const QStringList unnamed = unnamedControls(open(f));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char(' '))));
    }
};

QTEST_MAIN(TestAccessibleNames)
#include "test_accessiblenames.moc"
