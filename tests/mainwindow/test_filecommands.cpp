// The file commands: closing with and without saving, opening a ledger from the file
// list, saving, a new ledger, and what happens when files are damaged or cannot be written.
#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>

#include "ledger/AtomicFile.h"
#include "ledger/Cp932.h"
#include "mainwindow/Form1Fixture.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::testing::QueueAnswer;
using platform::testing::TakeShown;

Q_DECLARE_METATYPE(platform::Answer)

namespace {

const QString kSaveQuestion = QStringLiteral("内容が変更されています\r\n保存しますか？");

// A ledger as the writers would leave it: the shown date is June 15.
ledger::Module1 MakeLedger(const std::string& name, uint8_t startRows) {
    ledger::Module1 m;
    ledger::FillDaysInMonth(m);
    m.LedgerName = name;
    m.StartRowCount = startRows;
    m.TargetPeriod = 1;
    m.TargetAmount = 30000;
    m.ClosingDay = 20;
    m.CurrencyUnit = "円";
    m.AutoLoad = 1;
    return m;
}

QByteArray Cp932(const char* utf8) { return QByteArray::fromStdString(ledger::Utf8ToCp932(utf8)); }

QByteArray Bytes(const QString& file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void WriteBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write test file");
    f.write(bytes);
}

// The record of June 15 in a data file: 31+29+31+30+31 records come before June 1.
QByteArray June15(const QByteArray& data) { return data.split('\n').value(152 + 14).trimmed(); }

QComboBox* Combo(const Form1Fixture& f) { return f.W<QComboBox>(QStringLiteral("Combo1")); }

QStringList Listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

void Choose(Form1Fixture& f, const QString& file) {
    auto* list = f.W<QListWidget>(QStringLiteral("File1"));
    const QList<QListWidgetItem*> items = list->findItems(file, Qt::MatchExactly);
    QVERIFY2(items.size() == 1, qPrintable(file));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(items.first()).center());
    QVERIFY(items.first()->isSelected());
}

}  // namespace

class TestFileCommands : public QObject {
    Q_OBJECT

  private:
    // Starts with household (categories 食費, 光熱費, 交通費; 1200 in row 1 on June 15).
    Form1& StartHousehold(Form1Fixture& f, uint8_t startRows = 5) {
        ledger::Module1 m = MakeLedger("household", startRows);
        m.ItemCodes[6][15][1] = 1;
        m.ItemAmounts[6][15][1] = 1200;
        Form1Fixture::WriteLedger(m, {"食費", "光熱費", "交通費"});
        Form1& w = f.Start();
        TakeShown();
        return w;
    }

  private slots:
    void closing_data();
    void closing();
    void closingWithOnlySettingsChangedAsksNothing();
    void openingAsksAboutUnsavedAmounts_data();
    void openingAsksAboutUnsavedAmounts();
    void fileListIsReadAfreshInNameOrder();
    void openingLedgerWhileEightRowsAreShown();
    void readWithoutSelectionDoesNothing();
    void damagedLedgerChangesNothing_data();
    void damagedLedgerChangesNothing();
    void savingShowsTheLedgerName();
    void failedSaveKeepsFlagsAndOldFile();
    void failedSaveKeepsWindowOpenOnClosing();
    void unstorableCharactersAreReportedAfterSaving();
    void newLedger();
};

void TestFileCommands::closing_data() {
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("settingsChanged");
    QTest::addColumn<bool>("closes");
    QTest::addColumn<bool>("dataWritten");
    QTest::newRow("Yes") << Answer::Yes << false << true << true;
    QTest::newRow("No") << Answer::No << false << true << false;
    QTest::newRow("Cancel") << Answer::Cancel << false << false << false;
    QTest::newRow("Yes, settings changed") << Answer::Yes << true << true << true;
    QTest::newRow("No, settings changed") << Answer::No << true << true << false;
    QTest::newRow("Cancel, settings changed") << Answer::Cancel << true << false << false;
}

void TestFileCommands::closing() {
    QFETCH(Answer, answer);
    QFETCH(bool, settingsChanged);
    QFETCH(bool, closes);
    QFETCH(bool, dataWritten);
    Form1Fixture f;
    Form1& w = StartHousehold(f);
    const QByteArray oldData = Bytes(QStringLiteral("household.kzd"));
    const QByteArray oldSettings = Bytes(QStringLiteral("household_L"));
    f.Type(2, QStringLiteral("250"));
    if (settingsChanged) {  // favourite row 2 ticked
        f.Action(QStringLiteral("menu7"))->trigger();
        QTest::mouseClick(f.W<QCheckBox>(QStringLiteral("Check(1)")), Qt::LeftButton, {},
                          QPoint(6, 8));
        f.Click(QStringLiteral("Command7"));
    }
    QCOMPARE(f.state->DataDirty, ledger::kYes);

    QueueAnswer(answer);
    QCOMPARE(w.close(), closes);
    QCOMPARE(w.isVisible(), !closes);
    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kSaveQuestion);
    QCOMPARE(shown[0].title, QStringLiteral("保存確認"));
    QCOMPARE(shown[0].icon, Icon::Question);
    QCOMPARE(shown[0].buttons, Buttons::YesNoCancel);

    const QByteArray data = Bytes(QStringLiteral("household.kzd"));
    if (dataWritten) {
        QCOMPARE(June15(data), QByteArray("1,1200,0,250,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
        QCOMPARE(f.state->DataDirty, ledger::kNo);
    } else {
        QCOMPARE(data, oldData);
        QCOMPARE(f.state->DataDirty, ledger::kYes);
    }
    // Changed settings are written without asking, whatever the answer.
    const QByteArray settings = Bytes(QStringLiteral("household_L"));
    if (settingsChanged) {
        QCOMPARE(settings.split('\n').value(1).trimmed(), QByteArray("0,2,0,0,0,0,0,0,0,0"));
        QCOMPARE(f.state->SettingsDirty, ledger::kNo);
    } else {
        QCOMPARE(settings, oldSettings);
    }
}

void TestFileCommands::closingWithOnlySettingsChangedAsksNothing() {
    Form1Fixture f;
    Form1& w = StartHousehold(f);
    f.Action(QStringLiteral("menu7"))->trigger();
    QTest::mouseClick(f.W<QCheckBox>(QStringLiteral("Check(2)")), Qt::LeftButton, {}, QPoint(6, 8));
    f.Click(QStringLiteral("Command7"));
    // Choosing a category and clearing a row's category change no data.
    Combo(f)->setCurrentIndex(1);
    emit Combo(f)->activated(1);
    QTest::mouseDClick(f.RowLabel(1), Qt::LeftButton);
    QCOMPARE(f.state->DataDirty, ledger::kNo);

    f.Action(QStringLiteral("end"))->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(TakeShown().isEmpty());
    QCOMPARE(Bytes(QStringLiteral("household_L")).split('\n').value(1).trimmed(),
             QByteArray("0,0,3,0,0,0,0,0,0,0"));
}

void TestFileCommands::openingAsksAboutUnsavedAmounts_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes") << Answer::Yes;
    QTest::newRow("No") << Answer::No;
}

void TestFileCommands::openingAsksAboutUnsavedAmounts() {
    QFETCH(Answer, answer);
    Form1Fixture f;
    StartHousehold(f);
    const QByteArray oldData = Bytes(QStringLiteral("household.kzd"));
    f.Type(1, QStringLiteral("5"));  // 12005

    QueueAnswer(answer);
    f.Action(QStringLiteral("menu4"))->trigger();
    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kSaveQuestion);
    QCOMPARE(shown[0].title, QStringLiteral("保存確認"));
    QCOMPARE(shown[0].buttons, Buttons::YesNo);
    QVERIFY(f.W<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    if (answer == Answer::Yes) {
        QCOMPARE(June15(Bytes(QStringLiteral("household.kzd"))),
                 QByteArray("1,12005,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
        QCOMPARE(f.state->DataDirty, ledger::kNo);
    } else {
        QCOMPARE(Bytes(QStringLiteral("household.kzd")), oldData);
        QCOMPARE(f.state->DataDirty, ledger::kYes);
    }

    // Cancel only hides the panel; opening again without changes asks nothing.
    f.Click(QStringLiteral("Command6"));
    QVERIFY(!f.W<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    QCOMPARE(f.Money(1)->text(), QStringLiteral("12005"));
    if (answer == Answer::Yes) {
        f.Action(QStringLiteral("menu4"))->trigger();
        QVERIFY(TakeShown().isEmpty());
    }
}

void TestFileCommands::fileListIsReadAfreshInNameOrder() {
    Form1Fixture f;
    StartHousehold(f);
    for (const char* name : {"b.kzd", "C.kzd", "a.kzd", "a.txt", "B.KZD"}) WriteBytes(name, "x");
    QVERIFY(QDir().mkdir(QStringLiteral("folder.kzd")));
    f.Action(QStringLiteral("menu4"))->trigger();
    auto* list = f.W<QListWidget>(QStringLiteral("File1"));
    QCOMPARE(Listed(list), (QStringList{"a.kzd", "b.kzd", "C.kzd", "household.kzd"}));
    QVERIFY(list->selectedItems().isEmpty());
    f.Click(QStringLiteral("Command6"));

    WriteBytes(QStringLiteral("c.kzd"), "x");
    QFile::remove(QStringLiteral("a.kzd"));
    f.Action(QStringLiteral("menu4"))->trigger();
    QCOMPARE(Listed(list), (QStringList{"b.kzd", "c.kzd", "C.kzd", "household.kzd"}));
}

void TestFileCommands::openingLedgerWhileEightRowsAreShown() {
    Form1Fixture f;
    Form1& w = StartHousehold(f);
    for (int i = 0; i < 3; ++i) f.Click(QStringLiteral("Command1"));
    f.Type(8, QStringLiteral("77"));
    f.Type(3, QStringLiteral("5"));
    QCOMPARE(f.state->RowCount, 8);
    Combo(f)->setCurrentIndex(2);  // the box shows a category name
    emit Combo(f)->activated(2);

    // other: categories 住居, 日用品; seven rows; row 2 holds 500 of 日用品 on June 15;
    // favourite row 1.
    ledger::Module1 other = MakeLedger("other", 7);
    other.ItemCodes[6][15][2] = 2;
    other.ItemAmounts[6][15][2] = 500;
    other.FavoriteCodes[1] = 1;
    other.CurrencyUnit = "ドル";
    Form1Fixture::WriteLedger(other, {"住居", "日用品"}, false);

    QueueAnswer(Answer::No);
    f.Action(QStringLiteral("menu4"))->trigger();
    TakeShown();
    auto* frame = f.W<QGroupBox>(QStringLiteral("Frame1"));
    QCOMPARE(TwipsHeight(frame), 4335 + 3 * 480);
    QCOMPARE(TwipsTop(frame), 960);
    QCOMPARE(TwipsTop(frame) + TwipsHeight(frame),
             TwipsTop(f.W<QLabel>(QStringLiteral("Label4"))) + 375);
    // The panel lies above the rows it covers.
    QWidget* client = w.centralWidget();
    const QPoint overRow = f.Money(8)->geometry().center();
    QVERIFY(frame->isAncestorOf(client->childAt(overRow)) || client->childAt(overRow) == frame);
    QueueAnswer(Answer::No);
    f.Action(QStringLiteral("menu4"))->trigger();  // the same height again
    TakeShown();
    QCOMPARE(TwipsHeight(frame), 4335 + 3 * 480);

    Choose(f, QStringLiteral("other.kzd"));
    f.Click(QStringLiteral("Command3"));
    QVERIFY(TakeShown().isEmpty());
    QVERIFY(!frame->isVisible());
    QCOMPARE(f.state->RowCount, 7);
    QVERIFY(w.findChild<QLineEdit*>(QStringLiteral("money(8)")) == nullptr);
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[other]"));
    QCOMPARE(f.state->LedgerName, std::string("other"));
    QCOMPARE(Combo(f)->count(), 2);
    QCOMPARE(Combo(f)->itemText(1), QStringLiteral("日用品"));
    QCOMPARE(Combo(f)->currentText(), QStringLiteral("支出項目"));
    const QStringList labels{"住居", "日用品", "", "", "", "", ""};
    const QStringList amounts{"", "500", "", "", "", "", ""};
    for (int i = 1; i <= 7; ++i) {
        QCOMPARE(f.RowLabel(i)->text(), labels[i - 1]);
        QCOMPARE(f.Money(i)->text(), amounts[i - 1]);
    }
    QCOMPARE(f.Total(), QStringLiteral("500"));
    QCOMPARE(f.W<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 ドル"));
    QVERIFY(f.Money(1)->hasFocus());
}

void TestFileCommands::readWithoutSelectionDoesNothing() {
    Form1Fixture f;
    Form1& w = StartHousehold(f);
    f.Action(QStringLiteral("menu4"))->trigger();
    f.Click(QStringLiteral("Command3"));
    QVERIFY(f.W<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    QVERIFY(TakeShown().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.RowLabel(1)->text(), QStringLiteral("食費"));
}

void TestFileCommands::damagedLedgerChangesNothing_data() {
    QTest::addColumn<QByteArray>("data");      // bad.kzd; empty: a good one
    QTest::addColumn<QByteArray>("settings");  // bad_L; empty: none at all
    QTest::addColumn<QString>("named");        // the file the message names

    ledger::Module1 good = MakeLedger("bad", 5);
    const QByteArray goodData = QByteArray::fromStdString(ledger::FormatLedgerData(good));
    const QByteArray goodSettings =
        QByteArray::fromStdString(ledger::FormatLedgerSettings(good, {"食費"}));
    QTest::newRow("data file cut short")
        << goodData.left(goodData.size() / 2) << goodSettings << QStringLiteral("bad.kzd");
    QByteArray notNumber = goodData;
    notNumber.replace(0, 1, "x");
    QTest::newRow("data not a number") << notNumber << goodSettings << QStringLiteral("bad.kzd");
    QTest::newRow("settings missing") << goodData << QByteArray() << QStringLiteral("bad_L");
    QTest::newRow("settings without categories")
        << goodData << QByteArray("5,1,0,30000,0,1,\"bad\",20,\"円\"\r\n0,0,0,0,0,0,0,0,0,0\r\n")
        << QStringLiteral("bad_L");
}

void TestFileCommands::damagedLedgerChangesNothing() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, settings);
    QFETCH(QString, named);
    Form1Fixture f;
    Form1& w = StartHousehold(f, 6);
    WriteBytes(QStringLiteral("bad.kzd"), data);
    if (!settings.isEmpty()) WriteBytes(QStringLiteral("bad_L"), settings);
    f.Type(2, QStringLiteral("250"));
    const ledger::Module1 before = *f.state;

    QueueAnswer(Answer::No);
    f.Action(QStringLiteral("menu4"))->trigger();
    TakeShown();
    Choose(f, QStringLiteral("bad.kzd"));
    f.Click(QStringLiteral("Command3"));

    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(named), qPrintable(shown[0].text));
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QCOMPARE(shown[0].icon, Icon::Exclamation);
    // The window and the ledger in memory are as they were; the panel stays for another pick.
    QVERIFY(f.W<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.state->RowCount, 6);
    QCOMPARE(Combo(f)->count(), 3);
    QCOMPARE(Combo(f)->currentText(), QStringLiteral("支出項目"));
    QCOMPARE(f.RowLabel(1)->text(), QStringLiteral("食費"));
    QCOMPARE(f.Money(1)->text(), QStringLiteral("1200"));
    QCOMPARE(f.Money(2)->text(), QStringLiteral("250"));
    QCOMPARE(f.Total(), QStringLiteral("1450"));
    QCOMPARE(f.state->LedgerName, before.LedgerName);
    QCOMPARE(w.ChosenLedgerName, std::string("household"));
    QVERIFY(f.state->ItemAmounts == before.ItemAmounts);
    QVERIFY(f.state->ItemCodes == before.ItemCodes);
    QCOMPARE(f.state->StartRowCount, before.StartRowCount);
    QCOMPARE(f.state->TargetAmount, before.TargetAmount);
    QCOMPARE(f.state->DataDirty, ledger::kYes);

    // Saving still goes to the ledger in use.
    f.Click(QStringLiteral("Command6"));
    f.Click(QStringLiteral("Command5"));
    QCOMPARE(TakeShown().value(0).text, QStringLiteral("ファイル名「household」で保存しました"));
}

void TestFileCommands::savingShowsTheLedgerName() {
    Form1Fixture f;
    StartHousehold(f);
    QFile::remove(QStringLiteral("household.kzd"));
    QFile::remove(QStringLiteral("household_L"));
    f.Type(3, QStringLiteral("80"));
    f.Click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
    QCOMPARE(shown[0].title, QStringLiteral("保存完了"));
    QCOMPARE(shown[0].icon, Icon::Exclamation);
    QCOMPARE(shown[0].buttons, Buttons::OK);
    QCOMPARE(f.state->DataDirty, ledger::kNo);
    QCOMPARE(f.state->SettingsDirty, ledger::kNo);
    QCOMPARE(June15(Bytes(QStringLiteral("household.kzd"))),
             QByteArray("1,1200,0,0,0,80,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
    QCOMPARE(Bytes(QStringLiteral("household_L")),
             Cp932("5,1,0,30000,0,1,\"household\",20,\"円\"\r\n0,0,0,0,0,0,0,0,0,0\r\n"
                   "\"食費\"\r\n\"光熱費\"\r\n\"交通費\"\r\n"));

    // The menu entry does the same, with nothing changed too.
    f.Action(QStringLiteral("menu3"))->trigger();
    QCOMPARE(TakeShown().size(), 1);
}

void TestFileCommands::failedSaveKeepsFlagsAndOldFile() {
    Form1Fixture f;
    StartHousehold(f);
    const QByteArray oldData = Bytes(QStringLiteral("household.kzd"));
    f.Type(2, QStringLiteral("250"));
    f.Action(QStringLiteral("menu7"))->trigger();
    f.Click(QStringLiteral("Command7"));
    // The settings file's name is taken by a folder: it cannot be replaced.
    QFile::remove(QStringLiteral("household_L"));
    QVERIFY(QDir().mkdir(QStringLiteral("household_L")));

    ledger::testing::FailNextWriteAfter(100);
    f.Click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 2);
    for (const platform::ShownMessage& m : shown) {
        QCOMPARE(m.title, QStringLiteral("エラー"));
        QCOMPARE(m.icon, Icon::Exclamation);
        QVERIFY(!m.text.contains(QStringLiteral("保存しました")));
    }
    QVERIFY2(
        shown[0].text.startsWith(QStringLiteral("ファイル「household.kzd」に保存できませんでした")),
        qPrintable(shown[0].text));
    QVERIFY2(
        shown[1].text.startsWith(QStringLiteral("ファイル「household_L」に保存できませんでした")),
        qPrintable(shown[1].text));
    QCOMPARE(f.state->DataDirty, ledger::kYes);
    QCOMPARE(f.state->SettingsDirty, ledger::kYes);
    QCOMPARE(Bytes(QStringLiteral("household.kzd")), oldData);
    QCOMPARE(QDir(QStringLiteral(".")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"M_sys", "household.kzd"}));  // no temporary file left behind

    // Opening another ledger is not offered while the settings cannot be saved.
    QueueAnswer(Answer::No);
    f.Action(QStringLiteral("menu4"))->trigger();
    QCOMPARE(TakeShown().size(), 2);  // the question, then the failure
    QVERIFY(!f.W<QGroupBox>(QStringLiteral("Frame1"))->isVisible());

    // Once the way is clear the same ledger saves.
    QVERIFY(QDir().rmdir(QStringLiteral("household_L")));
    f.Click(QStringLiteral("Command5"));
    QCOMPARE(TakeShown().value(0).title, QStringLiteral("保存完了"));
    QCOMPARE(f.state->DataDirty, ledger::kNo);
    QCOMPARE(f.state->SettingsDirty, ledger::kNo);
}

void TestFileCommands::failedSaveKeepsWindowOpenOnClosing() {
    Form1Fixture f;
    Form1& w = StartHousehold(f);
    const QByteArray oldData = Bytes(QStringLiteral("household.kzd"));
    f.Type(2, QStringLiteral("250"));
    ledger::testing::FailNextWriteAfter(10);
    QueueAnswer(Answer::Yes);
    QVERIFY(!w.close());
    QVERIFY(w.isVisible());
    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[1].title, QStringLiteral("エラー"));
    QVERIFY(shown[1].text.contains(QStringLiteral("household.kzd")));
    QCOMPARE(f.state->DataDirty, ledger::kYes);
    QCOMPARE(Bytes(QStringLiteral("household.kzd")), oldData);
    QCOMPARE(f.Money(2)->text(), QStringLiteral("250"));

    QueueAnswer(Answer::Yes);
    QVERIFY(w.close());
    QCOMPARE(June15(Bytes(QStringLiteral("household.kzd"))),
             QByteArray("1,1200,0,250,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
}

void TestFileCommands::unstorableCharactersAreReportedAfterSaving() {
    Form1Fixture f;
    StartHousehold(f);
    f.state->DayMemos[6][15] = "晴れ\xF0\x9F\x98\x80";  // an emoji CP932 cannot hold
    f.Click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
    QCOMPARE(shown[1].text, QStringLiteral("一部の文字は保存できないため「?」に置き換えました"));
    QCOMPARE(shown[1].icon, Icon::Exclamation);
    QVERIFY(June15(Bytes(QStringLiteral("household.kzd"))).endsWith(Cp932(",\"晴れ?\"")));
    QCOMPARE(f.state->DataDirty, ledger::kNo);
}

void TestFileCommands::newLedger() {
    Form1Fixture f;
    Form1& w = StartHousehold(f, 6);
    f.Type(2, QStringLiteral("250"));
    f.state->ItemAmounts[6][0][1] = 9;  // scratch of the summaries
    f.state->DayMemos[2][29] = "memo";
    f.state->ItemAmounts[2][29][10] = 3;

    QueueAnswer(Answer::No);
    f.Action(QStringLiteral("menu1"))->trigger();
    QCOMPARE(TakeShown().size(), 1);
    QCOMPARE(f.Money(2)->text(), QStringLiteral("250"));
    QCOMPARE(f.state->LedgerName, std::string("household"));
    QVERIFY(w.findChild<QDialog*>(QStringLiteral("Form2")) == nullptr);

    QueueAnswer(Answer::Yes);
    f.Action(QStringLiteral("menu1"))->trigger();
    const QList<platform::ShownMessage> shown = TakeShown();
    QCOMPARE(shown.size(), 1);  // no question about the unsaved amounts
    QCOMPARE(shown[0].text, QStringLiteral("現在の状態を初期化します"));
    QCOMPARE(shown[0].title, QStringLiteral("確認"));
    QCOMPARE(shown[0].icon, Icon::Question);
    QCOMPARE(shown[0].buttons, Buttons::YesNo);

    for (int i = 1; i <= 6; ++i) {
        QVERIFY(f.RowLabel(i)->text().isEmpty());
        QVERIFY(f.Money(i)->text().isEmpty());
    }
    QCOMPARE(f.Total(), QStringLiteral("0"));
    QCOMPARE(f.state->RowCount, 6);  // rows above five stay
    QCOMPARE(f.state->LedgerName, std::string());
    QCOMPARE(f.state->LedgerLoaded, 0);
    QCOMPARE(f.state->TargetPeriod, 0);
    QCOMPARE(f.state->TargetAmount, 0.0f);
    QCOMPARE(f.state->AutoLoad, 0);
    QCOMPARE(f.state->LastCategoryIndex, 1);
    QCOMPARE(f.state->SelectedRow, 1);
    QCOMPARE(f.state->ItemCodes[6][15][1], 0);
    QCOMPARE(f.state->ItemAmounts[6][15][1], 0.0f);
    QCOMPARE(f.state->ItemAmounts[2][29][10], 0.0f);
    QCOMPARE(f.state->DayMemos[2][29], std::string());
    QCOMPARE(f.state->ItemAmounts[6][0][1], 9.0f);
    QCOMPARE(f.state->DataDirty, ledger::kYes);
    // Left as they were: the categories, the caption, the currency, the menus.
    QCOMPARE(Combo(f)->count(), 3);
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.state->CurrencyUnit, std::string("円"));
    QVERIFY(f.Action(QStringLiteral("menu3"))->isEnabled());

    auto* dialog = w.findChild<QDialog*>(QStringLiteral("Form2"));
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
}

QTEST_MAIN(TestFileCommands)
#include "test_filecommands.moc"
