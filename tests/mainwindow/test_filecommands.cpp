// The file commands: closing with and without saving, opening a ledger from the file
// list, saving, a new ledger, and what happens when files are damaged or cannot be written.
#include <sys/stat.h>
#include <unistd.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>

#include "SampleLedgers.h"
#include "ledger/AtomicFile.h"
#include "ledger/Cp932.h"
#include "mainwindow/MainWindowFixture.h"

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::testing::queueAnswer;
using platform::testing::takeShown;

Q_DECLARE_METATYPE(platform::Answer)

using samples::fileBytes;

namespace {

const QString kSaveQuestion = QStringLiteral("内容が変更されています\r\n保存しますか？");

// A ledger as the writers would leave it: the shown date is June 15.
ledger::LedgerState makeLedger(const std::string& name, uint8_t startRows) {
    ledger::LedgerState m = samples::ledger(name, startRows);
    m.targetPeriod = ledger::TargetPeriod::Month;
    m.targetAmount = 30000;
    m.closingDay = 20;
    m.currencyUnit = "円";
    m.autoLoad = 1;
    return m;
}

QByteArray cp932(const char* utf8) { return QByteArray::fromStdString(ledger::utf8ToCp932(utf8)); }

void writeBytes(const QString& file, const QByteArray& bytes) {
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) qFatal("cannot write test file");
    f.write(bytes);
}

// The record of June 15 in a data file: 31+29+31+30+31 records come before June 1.
QByteArray june15(const QByteArray& data) { return data.split('\n').value(152 + 14).trimmed(); }

QComboBox* combo(const MainWindowFixture& f) {
    return f.control<QComboBox>(QStringLiteral("Combo1"));
}

QStringList listed(const QListWidget* list) {
    QStringList names;
    for (int i = 0; i < list->count(); ++i) names << list->item(i)->text();
    return names;
}

void choose(MainWindowFixture& f, const QString& file) {
    auto* list = f.control<QListWidget>(QStringLiteral("File1"));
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
    MainWindow& startHousehold(MainWindowFixture& f, uint8_t startRows = 5) {
        ledger::LedgerState m = makeLedger("household", startRows);
        m.itemCodes[6][15][1] = 1;
        m.itemAmounts[6][15][1] = 1200;
        MainWindowFixture::writeLedger(m, {"食費", "光熱費", "交通費"});
        MainWindow& w = f.start();
        takeShown();
        return w;
    }

  private slots:
    void closing_data();
    void closing();
    void closingWithOnlySettingsChangedAsksNothing();
    void openingAsksAboutUnsavedAmounts_data();
    void openingAsksAboutUnsavedAmounts();
    void fileListIsReadAfreshInNameOrder();
    void fileListShowsHiddenLedgers();
    void openingLedgerWhileEightRowsAreShown();
    void readWithoutSelectionDoesNothing();
    void damagedLedgerChangesNothing_data();
    void damagedLedgerChangesNothing();
    void savingShowsTheLedgerName();
    void copiedLedgerSavesUnderItsFileName_data();
    void copiedLedgerSavesUnderItsFileName();
    void failedSaveKeepsFlagsAndOldFile();
    void failedSettingsSaveWritesNeitherFile();
    void unflushedFolderIsNoSuccess();
    void readOnlyLedgerIsNotReplaced();
    void failedSaveWhileClosingAsksToQuit_data();
    void failedSaveWhileClosingAsksToQuit();
    void unstorableCharactersAreReportedAfterSaving();
    void newLedger();
    void memoMarkerFollowsTheLedger();
    void openingALedgerDiscardsTheOpenSettingsDialog();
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
    MainWindowFixture f;
    MainWindow& w = startHousehold(f);
    const QByteArray oldData = fileBytes(QStringLiteral("household.kzd"));
    const QByteArray oldSettings = fileBytes(QStringLiteral("household_L"));
    f.type(2, QStringLiteral("250"));
    if (settingsChanged) {  // favourite row 2 ticked
        f.action(QStringLiteral("menu7"))->trigger();
        QTest::mouseClick(f.control<QCheckBox>(QStringLiteral("Check(1)")), Qt::LeftButton, {},
                          QPoint(6, 8));
        f.click(QStringLiteral("Command7"));
    }
    QCOMPARE(f.state->dataDirty, true);

    queueAnswer(answer);
    QCOMPARE(w.close(), closes);
    QCOMPARE(w.isVisible(), !closes);
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kSaveQuestion);
    QCOMPARE(shown[0].title, QStringLiteral("保存確認"));
    QCOMPARE(shown[0].icon, Icon::Question);
    QCOMPARE(shown[0].buttons, Buttons::YesNoCancel);

    const QByteArray data = fileBytes(QStringLiteral("household.kzd"));
    if (dataWritten) {
        QCOMPARE(june15(data), QByteArray("1,1200,0,250,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
        QCOMPARE(f.state->dataDirty, false);
    } else {
        QCOMPARE(data, oldData);
        QCOMPARE(f.state->dataDirty, true);
    }
    // Changed settings are written without asking, whatever the answer.
    const QByteArray settings = fileBytes(QStringLiteral("household_L"));
    if (settingsChanged) {
        QCOMPARE(settings.split('\n').value(1).trimmed(), QByteArray("0,2,0,0,0,0,0,0,0,0"));
        QCOMPARE(f.state->settingsDirty, false);
    } else {
        QCOMPARE(settings, oldSettings);
    }
}

void TestFileCommands::closingWithOnlySettingsChangedAsksNothing() {
    MainWindowFixture f;
    MainWindow& w = startHousehold(f);
    f.action(QStringLiteral("menu7"))->trigger();
    QTest::mouseClick(f.control<QCheckBox>(QStringLiteral("Check(2)")), Qt::LeftButton, {},
                      QPoint(6, 8));
    f.click(QStringLiteral("Command7"));
    // Choosing a category and clearing a row's category change no data.
    combo(f)->setCurrentIndex(1);
    emit combo(f)->activated(1);
    QTest::mouseDClick(f.rowCaption(1), Qt::LeftButton);
    QCOMPARE(f.state->dataDirty, false);

    f.action(QStringLiteral("end"))->trigger();
    QVERIFY(!w.isVisible());
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(fileBytes(QStringLiteral("household_L")).split('\n').value(1).trimmed(),
             QByteArray("0,0,3,0,0,0,0,0,0,0"));
}

void TestFileCommands::openingAsksAboutUnsavedAmounts_data() {
    QTest::addColumn<Answer>("answer");
    QTest::newRow("Yes") << Answer::Yes;
    QTest::newRow("No") << Answer::No;
}

void TestFileCommands::openingAsksAboutUnsavedAmounts() {
    QFETCH(Answer, answer);
    MainWindowFixture f;
    startHousehold(f);
    const QByteArray oldData = fileBytes(QStringLiteral("household.kzd"));
    f.key(1, Qt::Key_End);           // the window opens with the amount selected
    f.type(1, QStringLiteral("5"));  // 12005

    queueAnswer(answer);
    f.action(QStringLiteral("menu4"))->trigger();
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, kSaveQuestion);
    QCOMPARE(shown[0].title, QStringLiteral("保存確認"));
    QCOMPARE(shown[0].buttons, Buttons::YesNo);
    QVERIFY(f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    if (answer == Answer::Yes) {
        QCOMPARE(june15(fileBytes(QStringLiteral("household.kzd"))),
                 QByteArray("1,12005,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
        QCOMPARE(f.state->dataDirty, false);
    } else {
        QCOMPARE(fileBytes(QStringLiteral("household.kzd")), oldData);
        QCOMPARE(f.state->dataDirty, true);
    }

    // Cancel only hides the panel; opening again without changes asks nothing.
    f.click(QStringLiteral("Command6"));
    QVERIFY(!f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("12005"));
    if (answer == Answer::Yes) {
        f.action(QStringLiteral("menu4"))->trigger();
        QVERIFY(takeShown().isEmpty());
    }
}

void TestFileCommands::fileListIsReadAfreshInNameOrder() {
    MainWindowFixture f;
    startHousehold(f);
    for (const char* name : {"b.kzd", "C.kzd", "a.kzd", "a.txt", "B.KZD"}) writeBytes(name, "x");
    QVERIFY(QDir().mkdir(QStringLiteral("folder.kzd")));
    f.action(QStringLiteral("menu4"))->trigger();
    auto* list = f.control<QListWidget>(QStringLiteral("File1"));
    QCOMPARE(listed(list), (QStringList{"a.kzd", "b.kzd", "C.kzd", "household.kzd"}));
    QVERIFY(list->selectedItems().isEmpty());
    f.click(QStringLiteral("Command6"));

    writeBytes(QStringLiteral("c.kzd"), "x");
    QFile::remove(QStringLiteral("a.kzd"));
    f.action(QStringLiteral("menu4"))->trigger();
    QCOMPARE(listed(list), (QStringList{"b.kzd", "c.kzd", "C.kzd", "household.kzd"}));

    // By keys: the list is stepped through and Enter reads the highlighted ledger.
    QFile::remove(QStringLiteral("b.kzd"));
    QFile::remove(QStringLiteral("c.kzd"));
    QFile::remove(QStringLiteral("C.kzd"));
    ledger::LedgerState other = makeLedger("other", 5);
    MainWindowFixture::writeLedger(other, {"住居"}, false);
    f.click(QStringLiteral("Command6"));
    f.action(QStringLiteral("menu4"))->trigger();
    QCOMPARE(listed(list), (QStringList{"household.kzd", "other.kzd"}));
    QTest::keyClick(MainWindowFixture::focused(list), Qt::Key_Down);
    QTest::keyClick(MainWindowFixture::focused(list), Qt::Key_Down);
    QCOMPARE(list->selectedItems().value(0)->text(), QStringLiteral("other.kzd"));
    QTest::keyClick(MainWindowFixture::focused(list), Qt::Key_Return);
    QCOMPARE(f.window->windowTitle(), QStringLiteral("ミルテ帳　[other]"));
    QVERIFY(!f.control(QStringLiteral("Frame1"))->isVisible());
}

void TestFileCommands::fileListShowsHiddenLedgers() {
    MainWindowFixture f;
    startHousehold(f);
    for (const char* name : {"", ".h"}) {  // "" is what a save before naming writes
        ledger::LedgerState m = makeLedger(name, 6);
        MainWindowFixture::writeLedger(m, {"住居"}, false);
    }
    f.action(QStringLiteral("menu4"))->trigger();
    QCOMPARE(listed(f.control<QListWidget>(QStringLiteral("File1"))),
             (QStringList{".h.kzd", ".kzd", "household.kzd"}));

    choose(f, QStringLiteral(".kzd"));
    f.click(QStringLiteral("Command3"));
    QCOMPARE(takeShown().size(), 0);
    QCOMPARE(f.state->ledgerName, std::string());
    QCOMPARE(f.state->rowCount, 6);
    QCOMPARE(combo(f)->itemText(0), QStringLiteral("住居"));
}

void TestFileCommands::openingLedgerWhileEightRowsAreShown() {
    MainWindowFixture f;
    MainWindow& w = startHousehold(f);
    for (int i = 0; i < 3; ++i) f.click(QStringLiteral("Command1"));
    f.type(8, QStringLiteral("77"));
    f.type(3, QStringLiteral("5"));
    QCOMPARE(f.state->rowCount, 8);
    combo(f)->setCurrentIndex(2);  // the box shows a category name
    emit combo(f)->activated(2);

    // other: categories 住居, 日用品; seven rows; row 2 holds 500 of 日用品 on June 15;
    // favourite row 1.
    ledger::LedgerState other = makeLedger("other", 7);
    other.itemCodes[6][15][2] = 2;
    other.itemAmounts[6][15][2] = 500;
    other.favoriteCodes[1] = 1;
    other.currencyUnit = "ドル";
    MainWindowFixture::writeLedger(other, {"住居", "日用品"}, false);

    queueAnswer(Answer::No);
    f.action(QStringLiteral("menu4"))->trigger();
    takeShown();
    auto* frame = f.control<QGroupBox>(QStringLiteral("Frame1"));
    QCOMPARE(twipsHeight(frame), 4335 + 3 * 480);
    QCOMPARE(twipsTop(frame), 960);
    QCOMPARE(twipsTop(frame) + twipsHeight(frame),
             twipsTop(f.control<QLabel>(QStringLiteral("Label4"))) + 375);
    // The panel lies above the rows it covers.
    QWidget* client = w.centralWidget();
    const QPoint overRow = f.amountBox(8)->geometry().center();
    QVERIFY(frame->isAncestorOf(client->childAt(overRow)) || client->childAt(overRow) == frame);
    queueAnswer(Answer::No);
    f.action(QStringLiteral("menu4"))->trigger();  // the same height again
    takeShown();
    QCOMPARE(twipsHeight(frame), 4335 + 3 * 480);

    choose(f, QStringLiteral("other.kzd"));
    f.click(QStringLiteral("Command3"));
    QVERIFY(takeShown().isEmpty());
    QVERIFY(!frame->isVisible());
    QCOMPARE(f.state->rowCount, 7);
    QVERIFY(w.findChild<QLineEdit*>(QStringLiteral("money(8)")) == nullptr);
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[other]"));
    QCOMPARE(f.state->ledgerName, std::string("other"));
    QCOMPARE(combo(f)->count(), 2);
    QCOMPARE(combo(f)->itemText(1), QStringLiteral("日用品"));
    QCOMPARE(combo(f)->currentText(), QStringLiteral("支出項目"));
    const QStringList labels{"住居", "日用品", "", "", "", "", ""};
    const QStringList amounts{"", "500", "", "", "", "", ""};
    for (int i = 1; i <= 7; ++i) {
        QCOMPARE(f.rowCaption(i)->text(), labels[i - 1]);
        QCOMPARE(f.amountBox(i)->text(), amounts[i - 1]);
    }
    QCOMPARE(f.total(), QStringLiteral("500"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 ドル"));
    QVERIFY(f.amountBox(1)->hasFocus());
}

void TestFileCommands::readWithoutSelectionDoesNothing() {
    MainWindowFixture f;
    MainWindow& w = startHousehold(f);
    f.action(QStringLiteral("menu4"))->trigger();
    f.click(QStringLiteral("Command3"));
    QVERIFY(f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));
}

void TestFileCommands::damagedLedgerChangesNothing_data() {
    QTest::addColumn<QByteArray>("data");      // bad.kzd; "<fifo link>": a link to a FIFO
    QTest::addColumn<QByteArray>("settings");  // bad_L; empty: none at all
    QTest::addColumn<QString>("named");        // the file the message names

    ledger::LedgerState good = makeLedger("bad", 5);
    const QByteArray goodData = QByteArray::fromStdString(ledger::formatLedgerData(good));
    const QByteArray goodSettings =
        QByteArray::fromStdString(ledger::formatLedgerSettings(good, {"食費"}));
    QTest::newRow("data file cut short")
        << goodData.left(goodData.size() / 2) << goodSettings << QStringLiteral("bad.kzd");
    QByteArray notNumber = goodData;
    notNumber.replace(0, 1, "x");
    QTest::newRow("data not a number") << notNumber << goodSettings << QStringLiteral("bad.kzd");
    QTest::newRow("settings missing") << goodData << QByteArray() << QStringLiteral("bad_L");
    QTest::newRow("settings without categories")
        << goodData << QByteArray("5,1,0,30000,0,1,\"bad\",20,\"円\"\r\n0,0,0,0,0,0,0,0,0,0\r\n")
        << QStringLiteral("bad_L");
    // Neither is waited for.
    QTest::newRow("data file a link to a FIFO")
        << QByteArray("<fifo link>") << goodSettings << QStringLiteral("bad.kzd");
    QTest::newRow("settings file a link to a FIFO")
        << goodData << QByteArray("<fifo link>") << QStringLiteral("bad_L");
}

void TestFileCommands::damagedLedgerChangesNothing() {
    QFETCH(QByteArray, data);
    QFETCH(QByteArray, settings);
    QFETCH(QString, named);
    MainWindowFixture f;
    MainWindow& w = startHousehold(f, 6);
    for (const auto& [file, contents] :
         {std::pair{"bad.kzd", data}, std::pair{"bad_L", settings}}) {
        if (contents == "<fifo link>") {
            QCOMPARE(mkfifo("pipe", 0600), 0);
            QCOMPARE(symlink("pipe", file), 0);
        } else if (!contents.isEmpty()) {
            writeBytes(QString::fromLatin1(file), contents);
        }
    }
    f.type(2, QStringLiteral("250"));
    const ledger::LedgerState before = *f.state;

    queueAnswer(Answer::No);
    f.action(QStringLiteral("menu4"))->trigger();
    takeShown();
    choose(f, QStringLiteral("bad.kzd"));
    f.click(QStringLiteral("Command3"));

    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].text.contains(named), qPrintable(shown[0].text));
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QCOMPARE(shown[0].icon, Icon::Exclamation);
    // The window and the ledger in memory are as they were; the panel stays for another pick.
    QVERIFY(f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.state->rowCount, 6);
    QCOMPARE(combo(f)->count(), 3);
    QCOMPARE(combo(f)->currentText(), QStringLiteral("支出項目"));
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1200"));
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("250"));
    QCOMPARE(f.total(), QStringLiteral("1450"));
    QCOMPARE(f.state->ledgerName, before.ledgerName);
    QVERIFY(f.state->itemAmounts == before.itemAmounts);
    QVERIFY(f.state->itemCodes == before.itemCodes);
    QCOMPARE(f.state->startRowCount, before.startRowCount);
    QCOMPARE(f.state->targetAmount, before.targetAmount);
    QCOMPARE(f.state->dataDirty, true);

    // Saving still goes to the ledger in use.
    f.click(QStringLiteral("Command6"));
    f.click(QStringLiteral("Command5"));
    QCOMPARE(takeShown().value(0).text, QStringLiteral("ファイル名「household」で保存しました"));
}

void TestFileCommands::savingShowsTheLedgerName() {
    MainWindowFixture f;
    startHousehold(f);
    QFile::remove(QStringLiteral("household.kzd"));
    QFile::remove(QStringLiteral("household_L"));
    f.type(3, QStringLiteral("80"));
    f.type(5, QStringLiteral("7"));  // the last shown row
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
    QCOMPARE(shown[0].title, QStringLiteral("保存完了"));
    QCOMPARE(shown[0].icon, Icon::Exclamation);
    QCOMPARE(shown[0].buttons, Buttons::OK);
    QCOMPARE(f.state->dataDirty, false);
    QCOMPARE(f.state->settingsDirty, false);
    QCOMPARE(june15(fileBytes(QStringLiteral("household.kzd"))),
             QByteArray("1,1200,0,0,0,80,0,0,0,7,0,0,0,0,0,0,0,0,0,0,\"\""));
    QCOMPARE(fileBytes(QStringLiteral("household_L")),
             cp932("5,1,0,30000,0,1,\"household\",20,\"円\"\r\n0,0,0,0,0,0,0,0,0,0\r\n"
                   "\"食費\"\r\n\"光熱費\"\r\n\"交通費\"\r\n"));

    // The menu entry does the same, with nothing changed too.
    f.action(QStringLiteral("menu3"))->trigger();
    QCOMPARE(takeShown().size(), 1);
}

void TestFileCommands::copiedLedgerSavesUnderItsFileName_data() {
    QTest::addColumn<bool>("atStart");  // loaded at start through M_sys, or from the file list
    QTest::newRow("from the file list") << false;
    QTest::newRow("at start") << true;
}

// Last year's two files copied under a new name, as a file manager does: the copy's
// settings file still holds last year's name, and saving the copy leaves last year alone.
void TestFileCommands::copiedLedgerSavesUnderItsFileName() {
    QFETCH(bool, atStart);
    MainWindowFixture f;
    ledger::LedgerState m = makeLedger("家計簿2025", 5);
    m.itemCodes[6][15][1] = 1;
    m.itemAmounts[6][15][1] = 1200;
    MainWindowFixture::writeLedger(m, {"食費", "光熱費", "交通費"}, false);
    QVERIFY(QFile::copy(QStringLiteral("家計簿2025.kzd"), QStringLiteral("家計簿2026.kzd")));
    QVERIFY(QFile::copy(QStringLiteral("家計簿2025_L"), QStringLiteral("家計簿2026_L")));
    const QByteArray oldData = fileBytes(QStringLiteral("家計簿2025.kzd"));
    const QByteArray oldSettings = fileBytes(QStringLiteral("家計簿2025_L"));
    QVERIFY(ledger::writeStartupFile(1, atStart ? "家計簿2026" : "家計簿2025").ok);

    MainWindow& w = f.start();
    if (!atStart) {
        f.action(QStringLiteral("menu4"))->trigger();
        choose(f, QStringLiteral("家計簿2026.kzd"));
        f.click(QStringLiteral("Command3"));
    }
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[家計簿2026]"));
    f.type(2, QStringLiteral("300"));
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「家計簿2026」で保存しました"));

    QCOMPARE(fileBytes(QStringLiteral("家計簿2025.kzd")), oldData);
    QCOMPARE(fileBytes(QStringLiteral("家計簿2025_L")), oldSettings);
    QCOMPARE(june15(fileBytes(QStringLiteral("家計簿2026.kzd"))),
             QByteArray("1,1200,0,300,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
    QCOMPARE(fileBytes(QStringLiteral("家計簿2026_L")).split('\n').value(0).trimmed(),
             cp932("5,1,0,30000,0,1,\"家計簿2026\",20,\"円\""));
}

// The two files are saved as one: when either cannot be written, neither is replaced.
void TestFileCommands::failedSaveKeepsFlagsAndOldFile() {
    MainWindowFixture f;
    startHousehold(f);
    const QByteArray oldData = fileBytes(QStringLiteral("household.kzd"));
    const QByteArray oldSettings = fileBytes(QStringLiteral("household_L"));
    f.type(2, QStringLiteral("250"));
    f.action(QStringLiteral("menu7"))->trigger();  // favourite row 1 ticked
    QTest::mouseClick(f.control<QCheckBox>(QStringLiteral("Check(1)")), Qt::LeftButton, {},
                      QPoint(6, 8));
    f.click(QStringLiteral("Command7"));

    ledger::testing::failNextWriteAfter(100);  // the data file's write fails
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QCOMPARE(shown[0].icon, Icon::Exclamation);
    QVERIFY2(
        shown[0].text.startsWith(QStringLiteral("ファイル「household.kzd」に保存できませんでした")),
        qPrintable(shown[0].text));
    QCOMPARE(f.state->dataDirty, true);
    QCOMPARE(f.state->settingsDirty, true);
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), oldData);
    QCOMPARE(fileBytes(QStringLiteral("household_L")), oldSettings);
    QCOMPARE(QDir(QStringLiteral(".")).entryList(QDir::Files | QDir::Hidden, QDir::Name),
             (QStringList{"M_sys", "household.kzd", "household_L"}));  // nothing left behind

    // The next save goes through.
    f.click(QStringLiteral("Command5"));
    QCOMPARE(takeShown().value(0).title, QStringLiteral("保存完了"));
    QCOMPARE(f.state->dataDirty, false);
    QCOMPARE(f.state->settingsDirty, false);
    QCOMPARE(june15(fileBytes(QStringLiteral("household.kzd"))),
             QByteArray("1,1200,0,250,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
    QVERIFY(fileBytes(QStringLiteral("household_L")) != oldSettings);
}

// The settings file's name is taken by a folder: it cannot be replaced, and the data file,
// which could, is not replaced either, so that new entries never meet old settings.
void TestFileCommands::failedSettingsSaveWritesNeitherFile() {
    MainWindowFixture f;
    startHousehold(f);
    const QByteArray oldData = fileBytes(QStringLiteral("household.kzd"));
    f.type(2, QStringLiteral("250"));
    QVERIFY(QFile::remove(QStringLiteral("household_L")));
    QVERIFY(QDir().mkdir(QStringLiteral("household_L")));
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QVERIFY2(
        shown[0].text.startsWith(QStringLiteral("ファイル「household_L」に保存できませんでした")),
        qPrintable(shown[0].text));
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), oldData);
    QCOMPARE(f.state->dataDirty, true);

    // Opening another ledger is not offered while the settings cannot be saved.
    f.action(QStringLiteral("menu7"))->trigger();
    f.click(QStringLiteral("Command7"));
    queueAnswer(Answer::No);
    f.action(QStringLiteral("menu4"))->trigger();
    QCOMPARE(takeShown().size(), 2);  // the question, then the failure
    QVERIFY(!f.control<QGroupBox>(QStringLiteral("Frame1"))->isVisible());

    // Once the way is clear the same ledger saves.
    QVERIFY(QDir().rmdir(QStringLiteral("household_L")));
    f.click(QStringLiteral("Command5"));
    QCOMPARE(takeShown().value(0).title, QStringLiteral("保存完了"));
    QCOMPARE(f.state->dataDirty, false);
    QCOMPARE(f.state->settingsDirty, false);
    QCOMPARE(june15(fileBytes(QStringLiteral("household.kzd"))),
             QByteArray("1,1200,0,250,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
}

// When the folder cannot be flushed after the files are renamed into place, the new files
// are there but may not survive a power cut: no 保存しました, the reason said, the change
// flags kept, so that closing offers to save again.
void TestFileCommands::unflushedFolderIsNoSuccess() {
    MainWindowFixture f;
    MainWindow& w = startHousehold(f);
    f.type(2, QStringLiteral("250"));
    ledger::testing::failNextFolderSync(EIO);
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QCOMPARE(shown[0].text,
             QStringLiteral("ファイル「household.kzd」に保存できませんでした。\r\n"
                            "新しいファイルに置き換えましたが、まだディスクに書き込まれていないかも"
                            "しれません"));
    QCOMPARE(june15(fileBytes(QStringLiteral("household.kzd"))),
             QByteArray("1,1200,0,250,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
    QCOMPARE(f.state->dataDirty, true);
    queueAnswer(Answer::Yes);  // save before closing: this time it goes through
    QVERIFY(w.close());
    QCOMPARE(takeShown().size(), 1);
}

// A ledger file the user made read-only is kept as it is, although its folder would allow
// replacing it; no mode bit allows writing it, so this holds for root too.
void TestFileCommands::readOnlyLedgerIsNotReplaced() {
    MainWindowFixture f;
    startHousehold(f);
    const QByteArray oldData = fileBytes(QStringLiteral("household.kzd"));
    QVERIFY(QFile::setPermissions(QStringLiteral("household.kzd"),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    f.type(2, QStringLiteral("250"));
    f.click(QStringLiteral("Command5"));

    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QVERIFY2(
        shown[0].text.startsWith(QStringLiteral("ファイル「household.kzd」に保存できませんでした")),
        qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(QStringLiteral("書き込みが許可されていません")),
             qPrintable(shown[0].text));
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), oldData);
    QCOMPARE(f.state->dataDirty, true);
}

void TestFileCommands::failedSaveWhileClosingAsksToQuit_data() {
    QTest::addColumn<bool>("settingsFileIsFolder");
    QTest::addColumn<Answer>("quitAnswer");
    QTest::newRow("data file, quit") << false << Answer::Yes;
    QTest::newRow("data file, stay") << false << Answer::No;
    QTest::newRow("settings file a folder, quit") << true << Answer::Yes;
    QTest::newRow("settings file a folder, stay") << true << Answer::No;
}

// Closing always writes changed settings, so a file that cannot be written must not keep
// the window from ever closing; nor may a failed save count as saved.
void TestFileCommands::failedSaveWhileClosingAsksToQuit() {
    QFETCH(bool, settingsFileIsFolder);
    QFETCH(Answer, quitAnswer);
    MainWindowFixture f;
    MainWindow& w = startHousehold(f);
    QString failing;
    if (settingsFileIsFolder) {  // only the favourite rows changed: nothing is asked first
        f.action(QStringLiteral("menu7"))->trigger();
        QTest::mouseClick(f.control<QCheckBox>(QStringLiteral("Check(1)")), Qt::LeftButton, {},
                          QPoint(6, 8));
        f.click(QStringLiteral("Command7"));
        QVERIFY(QFile::remove(QStringLiteral("household_L")));
        QVERIFY(QDir().mkdir(QStringLiteral("household_L")));
        failing = QStringLiteral("household_L");
    } else {
        f.type(2, QStringLiteral("250"));
        queueAnswer(Answer::Yes);  // save the amounts
        ledger::testing::failNextWriteAfter(10);
        failing = QStringLiteral("household.kzd");
    }
    const QStringList filesBefore = QDir().entryList(QDir::AllEntries | QDir::Hidden);
    const QByteArray oldData = fileBytes(QStringLiteral("household.kzd"));
    const QByteArray oldStartup = fileBytes(QStringLiteral("M_sys"));

    queueAnswer(Answer::OK);  // the error
    queueAnswer(quitAnswer);
    const bool quits = quitAnswer == Answer::Yes;
    QCOMPARE(w.close(), quits);
    QCOMPARE(w.isVisible(), !quits);
    const QList<platform::ShownMessage> shown = takeShown();
    QVERIFY(shown.size() >= 2);
    const platform::ShownMessage& error = shown[shown.size() - 2];
    QCOMPARE(error.title, QStringLiteral("エラー"));
    QVERIFY2(error.text.contains(failing), qPrintable(error.text));
    const platform::ShownMessage& question = shown.last();
    QCOMPARE(question.text, QStringLiteral("保存できませんでした。\r\n保存せずに終了しますか？"));
    QCOMPARE(question.title, QStringLiteral("終了確認"));
    QCOMPARE(question.icon, Icon::Question);
    QCOMPARE(question.buttons, Buttons::YesNo);

    // The files on disk are as they were, and no temporary file is left behind (beside the
    // backup of the files as they were).
    QStringList filesAfter = QDir().entryList(QDir::AllEntries | QDir::Hidden);
    filesAfter.removeOne(QStringLiteral("backups"));
    QCOMPARE(filesAfter, filesBefore);
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), oldData);
    QCOMPARE(fileBytes(QStringLiteral("M_sys")), oldStartup);
    if (quits) return;

    // Kept open, nothing is lost, and the next close tries again.
    if (settingsFileIsFolder) {
        QCOMPARE(f.state->settingsDirty, true);
        queueAnswer(Answer::OK);
        queueAnswer(Answer::Yes);
        QVERIFY(w.close());
        QCOMPARE(takeShown().last().title, QStringLiteral("終了確認"));
    } else {
        QCOMPARE(f.state->dataDirty, true);
        QCOMPARE(f.amountBox(2)->text(), QStringLiteral("250"));
        queueAnswer(Answer::Yes);
        QVERIFY(w.close());
        QCOMPARE(takeShown().size(), 1);
        QCOMPARE(june15(fileBytes(QStringLiteral("household.kzd"))),
                 QByteArray("1,1200,0,250,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\""));
    }
    QCOMPARE(fileBytes(QStringLiteral("M_sys")), oldStartup);
}

void TestFileCommands::unstorableCharactersAreReportedAfterSaving() {
    MainWindowFixture f;
    startHousehold(f);
    f.state->dayMemos[6][15] = "晴れ\xF0\x9F\x98\x80";  // an emoji CP932 cannot hold
    f.click(QStringLiteral("Command5"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 2);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
    QCOMPARE(shown[1].text, QStringLiteral("一部の文字は保存できないため「?」に置き換えました"));
    QCOMPARE(shown[1].icon, Icon::Exclamation);
    QVERIFY(june15(fileBytes(QStringLiteral("household.kzd"))).endsWith(cp932(",\"晴れ?\"")));
    QCOMPARE(f.state->dataDirty, false);

    // Saved while closing, the same.
    f.state->dayMemos[6][16] = "\xF0\x9F\x98\x80";
    f.state->dataDirty = true;
    queueAnswer(Answer::Yes);
    QVERIFY(f.window->close());
    const QList<platform::ShownMessage> closing = takeShown();
    QCOMPARE(closing.size(), 2);
    QCOMPARE(closing[1].text, shown[1].text);
}

void TestFileCommands::newLedger() {
    MainWindowFixture f;
    MainWindow& w = startHousehold(f, 6);
    f.type(2, QStringLiteral("250"));
    f.state->itemAmounts[6][0][1] = 9;  // scratch of the summaries
    f.state->dayMemos[2][29] = "memo";
    f.state->itemAmounts[2][29][10] = 3;

    queueAnswer(Answer::No);
    f.action(QStringLiteral("menu1"))->trigger();
    QCOMPARE(takeShown().size(), 1);
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("250"));
    QCOMPARE(f.state->ledgerName, std::string("household"));
    QVERIFY(w.findChild<QDialog*>(QStringLiteral("Form2")) == nullptr);

    queueAnswer(Answer::Yes);
    f.action(QStringLiteral("menu1"))->trigger();
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);  // no question about the unsaved amounts
    QCOMPARE(shown[0].text, QStringLiteral("現在の状態を初期化します"));
    QCOMPARE(shown[0].title, QStringLiteral("確認"));
    QCOMPARE(shown[0].icon, Icon::Question);
    QCOMPARE(shown[0].buttons, Buttons::YesNo);

    for (int i = 1; i <= 6; ++i) {
        QVERIFY(f.rowCaption(i)->text().isEmpty());
        QVERIFY(f.amountBox(i)->text().isEmpty());
    }
    QCOMPARE(f.total(), QStringLiteral("0"));
    QCOMPARE(f.state->rowCount, 6);  // rows above five stay
    QCOMPARE(f.state->ledgerName, std::string());
    QCOMPARE(f.state->ledgerLoaded, false);
    QCOMPARE(f.state->targetPeriod, ledger::TargetPeriod::Day);
    QCOMPARE(f.state->targetAmount, 0.0f);
    QCOMPARE(f.state->autoLoad, 0);
    QCOMPARE(f.state->lastCategoryIndex, 1);
    QCOMPARE(f.state->selectedRow, 1);
    QCOMPARE(f.state->itemCodes[6][15][1], 0);
    QCOMPARE(f.state->itemAmounts[6][15][1], 0.0f);
    QCOMPARE(f.state->itemAmounts[2][29][10], 0.0f);
    QCOMPARE(f.state->dayMemos[2][29], std::string());
    QCOMPARE(f.state->itemAmounts[6][0][1], 9.0f);
    QCOMPARE(f.state->dataDirty, true);
    // Left as they were: the categories, the caption, the currency, the menus.
    QCOMPARE(combo(f)->count(), 3);
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.state->currencyUnit, std::string("円"));
    QVERIFY(f.action(QStringLiteral("menu3"))->isEnabled());

    auto* dialog = w.findChild<QDialog*>(QStringLiteral("Form2"));
    QVERIFY(dialog != nullptr);
    QVERIFY(dialog->isVisible());
    QVERIFY(!dialog->isModal());
}

QTEST_MAIN(TestFileCommands)
// The red marker tells whether the shown day has a memo in the ledger now in memory: at
// start, after opening another ledger and after emptying the ledger.
void TestFileCommands::memoMarkerFollowsTheLedger() {
    MainWindowFixture f;
    ledger::LedgerState m = makeLedger("household", 5);
    m.dayMemos[6][15] = "memo";
    MainWindowFixture::writeLedger(m, {"食費"});
    ledger::LedgerState other = makeLedger("other", 5);
    MainWindowFixture::writeLedger(other, {"食費"}, false);
    f.start();
    takeShown();
    auto* marker = f.control<QLabel>(QStringLiteral("Label8"));
    QVERIFY(marker->isVisible());

    f.action(QStringLiteral("menu4"))->trigger();
    choose(f, QStringLiteral("other.kzd"));
    f.click(QStringLiteral("Command3"));
    QVERIFY(!marker->isVisible());

    f.action(QStringLiteral("menu4"))->trigger();
    choose(f, QStringLiteral("household.kzd"));
    f.click(QStringLiteral("Command3"));
    QVERIFY(marker->isVisible());

    queueAnswer(Answer::Yes);
    f.action(QStringLiteral("menu1"))->trigger();
    QVERIFY(!marker->isVisible());
}

// A settings dialog or favourite rows panel still open when another ledger is opened shows
// the settings of the ledger that was left: it goes, so that its OK cannot give the opened
// ledger the other's name, categories or favourite rows (and the next save cannot write
// over the other's files).
void TestFileCommands::openingALedgerDiscardsTheOpenSettingsDialog() {
    MainWindowFixture f;
    MainWindow& w = startHousehold(f);
    const QByteArray household = fileBytes(QStringLiteral("household.kzd"));
    ledger::LedgerState other = makeLedger("other", 5);
    other.itemCodes[6][15][1] = 2;
    other.itemAmounts[6][15][1] = 500;
    MainWindowFixture::writeLedger(other, {"住居", "日用品"}, false);

    f.state->favoriteCodes[1] = 1;
    f.action(QStringLiteral("menu7"))->trigger();
    auto* favorites = f.control<QGroupBox>(QStringLiteral("Frame2"));
    QVERIFY(favorites->isVisible());
    f.action(QStringLiteral("menu6"))->trigger();
    QDialog* dialog = w.findChild<QDialog*>(QStringLiteral("Form2"));
    QVERIFY(dialog && dialog->isVisible());
    f.action(QStringLiteral("menu4"))->trigger();
    choose(f, QStringLiteral("other.kzd"));
    f.click(QStringLiteral("Command3"));
    QCOMPARE(f.state->ledgerName, std::string("other"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    dialog = w.findChild<QDialog*>(QStringLiteral("Form2"));
    if (dialog != nullptr && dialog->isVisible()) {  // its OK, as the user would press it
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("Command1")),
                          Qt::LeftButton);
    }
    QVERIFY(w.findChild<QDialog*>(QStringLiteral("Form2")) == nullptr ||
            !w.findChild<QDialog*>(QStringLiteral("Form2"))->isVisible());
    QCOMPARE(f.state->ledgerName, std::string("other"));
    if (favorites->isVisible()) f.click(QStringLiteral("Command7"));  // its OK
    QVERIFY(!favorites->isVisible());
    QCOMPARE(f.state->favoriteCodes[1], uint8_t(0));

    f.click(QStringLiteral("Command5"));  // save
    takeShown();
    QCOMPARE(fileBytes(QStringLiteral("household.kzd")), household);
    QCOMPARE(combo(f)->itemText(0), QStringLiteral("住居"));
}

#include "test_filecommands.moc"
