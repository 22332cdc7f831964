// The main window at start-up: its controls as designed, the start state without a
// ledger, the automatic load of the ledger named in M_sys, and failed loads.
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>

#include "MainWindowFixture.h"
#include "SampleLedgers.h"
#include "document/LedgerDocument.h"
#include "ledger/AtomicFile.h"
#include "platform/Fonts.h"
#include "ui/Colors.h"

using ui::backColor;
using ui::textColor;

using samples::fileBytes;

namespace {

// A small ledger: three categories, entries on 15 June, a favourite on row 2.
ledger::LedgerState sampleLedger(const std::string& name) {
    ledger::LedgerState m = samples::ledger(name);
    m.currencyUnit = "円";
    m.itemCodes[6][15][1] = 1;
    m.itemAmounts[6][15][1] = 1500;
    m.itemAmounts[6][15][3] = 250.5f;
    m.favoriteCodes[2] = 2;
    return m;
}

const std::vector<std::string> kCategories = {"食費", "光熱費", "交通費"};

void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class TestStartup : public QObject {
    Q_OBJECT

  private slots:
    void startsWithoutLedger();
    void layoutAsDesigned();
    void geometryAndFonts_data();
    void geometryAndFonts();
    void loadsLedgerNamedInStartupFile_data();
    void loadsLedgerNamedInStartupFile();
    void startupNameWinsOverStoredName();
    void autoLoadOffStartsEmpty();
    void failedAutoLoadStartsWithoutLedger_data();
    void failedAutoLoadStartsWithoutLedger();
    void failedLoadKeepsLedgerInMemory();
    void journalOfNoSaveIsSetAsideAndSaid_data();
    void journalOfNoSaveIsSetAsideAndSaid();
    void loadingWhileSummaryShownTakesDayZero();
    void loadingGivesBackLeftoverRows();
};

void TestStartup::startsWithoutLedger() {
    MainWindowFixture f;
    MainWindow& w = f.start();
    QVERIFY(platform::testing::takeShown().isEmpty());  // no M_sys: silent

    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳"));
    QCOMPARE(f.control<QLineEdit>("Text1")->text(), QStringLiteral("6"));
    QCOMPARE(f.control<QLineEdit>("Text2")->text(), QStringLiteral("15"));
    for (int i = 1; i <= 5; ++i) {
        QCOMPARE(f.rowCaption(i)->text(), QString());
        QCOMPARE(backColor(f.rowCaption(i)), QColor(255, 255, 255));  // none highlighted
        QCOMPARE(f.amountBox(i)->text(), QString());
    }
    QVERIFY(w.findChild<QLabel*>("Label(6)") == nullptr);
    QCOMPARE(f.total(), QStringLiteral("0"));
    QCOMPARE(textColor(f.control<QLabel>("Label4")), QColor(0, 0, 0));
    QCOMPARE(f.control<QLabel>("Label7")->text(), QString());
    QCOMPARE(f.control<QLabel>("Label3")->text(), QStringLiteral("合計　￥"));
    QVERIFY(!f.control<QLabel>("Label8")->isVisible());

    // Only 新規, ファイルから読み出し, 終了, ヘルプファイル and バージョン情報 can be chosen.
    for (const char* name : {"menu1", "menu4", "end", "menu10", "menu11"}) {
        QVERIFY2(f.action(name)->isEnabled(), name);
    }
    for (const char* name : {"menu3", "menu6", "menu7", "menu2", "menu5", "menu8", "menu9"}) {
        QVERIFY2(!f.action(name)->isEnabled(), name);
    }
    QVERIFY(!f.control<QComboBox>("Combo1")->isEnabled());
    QCOMPARE(f.control<QComboBox>("Combo1")->currentText(), QStringLiteral("支出項目"));
    QVERIFY(!f.control<QPushButton>("Command5")->isEnabled());

    const ledger::LedgerState& m = *f.state;
    QCOMPARE(int(m.rowCount), 5);
    QCOMPARE(int(m.selectedRow), 1);
    QCOMPARE(int(m.lastCategoryIndex), 1);
    QCOMPARE(m.viewMode, ledger::ViewMode::Day);
    QCOMPARE(m.dataDirty, false);
    QCOMPARE(m.settingsDirty, false);
    QCOMPARE(m.ledgerLoaded, false);
    QCOMPARE(int(w.rowStep), 480);
    const std::array<int, 13> days = {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    for (int month = 1; month <= 12; ++month) QCOMPARE(int(m.daysInMonth[month]), days[month]);
}

void TestStartup::layoutAsDesigned() {
    MainWindowFixture f;
    MainWindow& w = f.start();

    // Client area 4335 x 5430 twips below the menu bar; fixed size at the top-left corner.
    QCOMPARE(platform::twips(w.centralWidget()->width()), 4335);
    QCOMPARE(platform::twips(w.centralWidget()->height()), 5430);
    QCOMPARE(w.minimumSize(), w.maximumSize());
    QVERIFY(w.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(!(w.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(w.pos(), QPoint(0, 0));
    QVERIFY(QFile::exists(QStringLiteral(":/mirutecho.png")));
    QVERIFY(!w.windowIcon().pixmap(32, 32).isNull());

    for (int i = 1; i <= 5; ++i) {
        const int top = 2400 + 480 * (i - 1);
        QCOMPARE(platform::twips(f.rowCaption(i)->x()), 120);
        QCOMPARE(twipsTop(f.rowCaption(i)), top);
        QCOMPARE(platform::twips(f.rowCaption(i)->width()), 2055);
        QCOMPARE(twipsHeight(f.rowCaption(i)), 375);
        QCOMPARE(platform::twips(f.amountBox(i)->x()), 2280);
        QCOMPARE(twipsTop(f.amountBox(i)), top);
        QCOMPARE(platform::twips(f.amountBox(i)->width()), 1935);
        QCOMPARE(f.amountBox(i)->maxLength(), 32767);  // the typing limit is not a length limit
        QVERIFY(f.amountBox(i)->alignment() & Qt::AlignRight);
        QVERIFY(!f.amountBox(i)->testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(f.rowCaption(i)->font().bold());
        QCOMPARE(f.rowCaption(i)->font().pointSizeF(), 12.0);
    }
    auto* label3 = f.control<QLabel>("Label3");
    auto* label4 = f.control<QLabel>("Label4");
    QCOMPARE(platform::twips(label3->geometry().x()), 120);
    QCOMPARE(twipsTop(label3), 4920);
    QCOMPARE(platform::twips(label3->width()), 1335);
    QCOMPARE(platform::twips(label4->x()), 1440);
    QCOMPARE(twipsTop(label4), 4920);
    QCOMPARE(platform::twips(label4->width()), 2775);
    QCOMPARE(backColor(label3), QColor(255, 224, 192));
    QCOMPARE(backColor(label4), QColor(255, 224, 192));
    QVERIFY(label4->font().italic() && label4->font().bold());
    QCOMPARE(label4->font().pointSizeF(), 14.25);
    QVERIFY(label4->alignment() & Qt::AlignRight);
    QCOMPARE(label3->font().pointSizeF(), 15.75);

    QCOMPARE(backColor(f.control<QLabel>("Label7")), QColor(224, 224, 224));
    QCOMPARE(backColor(f.control<QLabel>("Label5")), QColor(224, 224, 224));
    QCOMPARE(backColor(f.control<QLabel>("Label6")), QColor(224, 224, 224));
    QCOMPARE(backColor(f.control<QLabel>("Label8")), QColor(192, 192, 192));
    QCOMPARE(textColor(f.control<QLabel>("Label8")), QColor(255, 0, 0));
    QCOMPARE(f.control<QPushButton>("Command4")->palette().color(QPalette::Button),
             QColor(192, 192, 192));
    QCOMPARE(f.control<QLabel>("Label6")->text(),
             QStringLiteral("↓クリックで選択\u3000\u3000\u3000\u3000\u3000\u3000   "
                            "\u3000ダブルクリックで削除"));
    QVERIFY(f.control<QLineEdit>("Text1")->isReadOnly());
    QVERIFY(f.control<QLineEdit>("Text2")->isReadOnly());

    const QStringList captions = {"←", "→", "←", "→"};
    for (int i = 1; i <= 4; ++i) {
        QCOMPARE(f.control<QPushButton>(QStringLiteral("Command(%1)").arg(i))->text(),
                 captions[i - 1]);
    }
    // The panels lie hidden where startUp put them.
    for (const char* name : {"Frame1", "Frame2", "Frame3"}) {
        QVERIFY2(!f.control<QGroupBox>(name)->isVisible(), name);
    }
    QCOMPARE(platform::twips(f.control<QGroupBox>("Frame1")->x()), 120);
    QCOMPARE(twipsTop(f.control<QGroupBox>("Frame2")), 960);
    for (int k = 0; k < 10; ++k) {
        QVERIFY(!f.control<QWidget>(QStringLiteral("Check(%1)").arg(k))->isEnabled());
    }

    // Menus in order, separators named.
    QMenu* fileMenu = f.control<QMenu>("menu00");
    QStringList names;
    for (QAction* a : fileMenu->actions()) names << a->objectName();
    QCOMPARE(names, QStringList({"menu1", "menu4", "haihun1", "menu3", "haihun2", "end",
                                 "yearToolsSeparator", "exportCsv", "importStatement",
                                 "nextYearLedger", "printSeparator", "printMonth", "exportPdf",
                                 "restoreSeparator", "restoreBackup"}));
    QCOMPARE(f.control<QMenu>("menu02")->title(), QStringLiteral("集計"));
    QCOMPARE(f.action("menu8")->text(), QStringLiteral("〆日で集計"));
    QVERIFY(f.action("haihun3")->isSeparator());
}

void TestStartup::geometryAndFonts_data() {
    // twips as designed; -1 where the design leaves it open. Font size 0: the window's font.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("twips");  // left, top, width, height
    QTest::addColumn<double>("points");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");
    auto row = [](const char* name, QRect twips, double points = 0, bool bold = false,
                  bool italic = false) {
        QTest::newRow(name) << QString::fromUtf8(name) << twips << points << bold << italic;
    };
    // Date line at top 120.
    for (const char* name : {"Command(1)", "Command(2)", "Command(3)", "Command(4)"}) {
        row(name, QRect(-1, 120, 375, 375));
    }
    row("Text1", QRect(-1, 120, 495, 405), 15.75, true);
    row("Text2", QRect(-1, 120, 495, 405), 15.75, true);
    row("Label1", QRect(-1, 120, -1, -1), 12, true);
    row("Label2", QRect(-1, 120, -1, -1), 12, true);
    row("Label7", QRect(120, 600, 4095, 255));
    row("Label5", QRect(-1, 960, -1, 375));
    row("Command4", QRect(-1, 960, -1, -1));
    row("Label8", QRect(-1, 960, -1, -1), 12, false);
    row("Combo1", QRect(-1, 1440, 2055, -1));
    row("Command5", QRect(-1, 1440, -1, -1));
    row("Label6", QRect(-1, 1920, 2055, 375));
    row("Command1", QRect(-1, 1920, 495, 375));
    row("Command2", QRect(-1, 1920, 495, 375));
    row("Label(1)", QRect(120, 2400, 2055, 375), 12, true);
    row("money(5)", QRect(2280, 2400 + 4 * 480, 1935, 375), 12, true);
    row("Label3", QRect(120, 4920, 1335, 375), 15.75, true);
    row("Label4", QRect(1440, 4920, 2775, 375), 14.25, true, true);
    // The panels, their contents placed inside them.
    row("Frame1", QRect(120, 960, 4095, 4335));
    row("File1", QRect(240, 360, 3615, 2115), 11.25);
    row("Command3", QRect(480, 2760, 1335, 495));
    row("Command6", QRect(2160, 2760, 1335, 495));
    row("Frame2", QRect(120, 960, 4095, 4335));
    row("Check(0)", QRect(360, 480, 1935, 255));
    row("Check(9)", QRect(360, 480 + 360 * 9, 1935, 255));
    row("Command7", QRect(2640, 2520, 1335, 495));
    row("Command8", QRect(2640, 3240, 1335, 495));
    row("Frame3", QRect(120, 120, 4095, 1695));
    row("Text3", QRect(360, 240, 375, 375), 12, true);
    row("Text4", QRect(1200, 240, 375, 375), 12, true);
    row("Text5", QRect(720, 840, 375, 375), 12, true);
    row("Text6", QRect(1560, 840, 375, 375), 12, true);
    for (const char* name : {"Label9", "Label10", "Label11", "Label12"}) {
        row(name, QRect(-1, -1, -1, -1), 9.75, true);
    }
    row("Command9", QRect(3000, 720, 975, 375));
    row("Command10", QRect(3000, 1200, 975, 375));
}

void TestStartup::geometryAndFonts() {
    QFETCH(QString, name);
    QFETCH(QRect, twips);
    QFETCH(double, points);
    QFETCH(bool, bold);
    QFETCH(bool, italic);
    MainWindowFixture f;
    f.start();
    const QWidget* w = f.control<QWidget>(name);
    const QRect g = w->geometry();
    if (twips.left() >= 0) QCOMPARE(platform::twips(g.x()), twips.left());
    if (twips.top() >= 0) QCOMPARE(platform::twips(g.y()), twips.top());
    if (twips.width() >= 0) QCOMPARE(platform::twips(g.width()), twips.width());
    if (twips.height() >= 0) QCOMPARE(platform::twips(g.height()), twips.height());
    if (points > 0) {
        QCOMPARE(w->font().pointSizeF(), points);
        QCOMPARE(w->font().bold(), bold);
        QCOMPARE(w->font().italic(), italic);
        // ＭＳ Ｐゴシック with its fallbacks, the installed ones first (test_fonts).
        QVERIFY(w->font().families().contains(QStringLiteral("ＭＳ Ｐゴシック")));
        QCOMPARE(w->font().families(), platform::uiFont(points).families());
    }
}

void TestStartup::loadsLedgerNamedInStartupFile_data() {
    QTest::addColumn<int>("startRows");
    QTest::addColumn<QString>("currency");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("targetItem");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QString>("totalCaption");
    QTest::addColumn<QString>("targetLine");

    QTest::newRow("3 start rows show five") << 3 << "円" << 1 << 0 << 5 << "合計 ￥"
                                            << "目標：月の食費は30000円以内におさえるぞ！";
    QTest::newRow("10 start rows") << 10 << "えん" << 0 << 3 << 10 << "合計 ￥"
                                   << "目標：1日の使ったお金は30000えん以内におさえるぞ！";
    QTest::newRow("other currency") << 5 << "ドル" << 2 << 2 << 5 << "合計 ドル"
                                    << "目標：１年の交通費は30000ドル以内におさえるぞ！";
    QTest::newRow("backslash, no such period") << 6 << "\\" << 7 << 1 << 6 << "合計 ￥"
                                               << "目標：の光熱費は30000\\以内におさえるぞ！";
}

void TestStartup::loadsLedgerNamedInStartupFile() {
    QFETCH(int, startRows);
    QFETCH(QString, currency);
    QFETCH(int, period);
    QFETCH(int, targetItem);
    QFETCH(int, rows);
    QFETCH(QString, totalCaption);
    QFETCH(QString, targetLine);

    MainWindowFixture f;
    ledger::LedgerState m = sampleLedger("household");
    m.startRowCount = static_cast<uint8_t>(startRows);
    m.currencyUnit = currency.toStdString();
    m.targetPeriod = static_cast<ledger::TargetPeriod>(period);
    m.targetItem = static_cast<uint8_t>(targetItem);
    m.targetAmount = 30000;
    MainWindowFixture::writeLedger(m, kCategories);

    MainWindow& w = f.start();
    QVERIFY(platform::testing::takeShown().isEmpty());
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(int(f.state->rowCount), rows);
    QCOMPARE(int(f.state->startRowCount), startRows);  // the setting itself is kept
    QCOMPARE(platform::twips(w.centralWidget()->height()), 5430 + (rows - 5) * 480);
    QCOMPARE(twipsTop(f.control<QLabel>("Label4")), 4920 + (rows - 5) * 480);
    QCOMPARE(f.control<QLabel>("Label3")->text(), totalCaption);
    QCOMPARE(f.control<QLabel>("Label7")->text(), targetLine);

    // Today's entries; the favourite row takes its category into the day's data.
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("食費"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("1500"));
    QCOMPARE(f.rowCaption(2)->text(), QStringLiteral("光熱費"));
    QCOMPARE(int(f.state->itemCodes[6][15][2]), 2);
    QCOMPARE(f.amountBox(2)->text(), QString());
    QCOMPARE(f.amountBox(3)->text(), QStringLiteral("250.5"));
    QCOMPARE(f.total(), QStringLiteral("1750.5"));

    QCOMPARE(w.categoryNames(), QStringList({"食費", "光熱費", "交通費"}));
    QCOMPARE(int(f.state->lastCategoryIndex), 2);
    QCOMPARE(f.state->ledgerLoaded, true);
    QCOMPARE(f.state->dataDirty, false);  // the favourite pre-fill does not count as a change
    for (const char* name :
         {"menu1", "menu2", "menu3", "menu5", "menu6", "menu7", "menu8", "menu9", "menu4"}) {
        QVERIFY2(f.action(name)->isEnabled(), name);
    }
    QVERIFY(f.control<QComboBox>("Combo1")->isEnabled());
    QCOMPARE(f.control<QComboBox>("Combo1")->currentText(), QStringLiteral("支出項目"));
    QVERIFY(f.control<QPushButton>("Command5")->isEnabled());
    QVERIFY(!f.control<QLabel>("Label8")->isVisible());
}

void TestStartup::startupNameWinsOverStoredName() {
    MainWindowFixture f;
    ledger::LedgerState m = sampleLedger("stored");
    MainWindowFixture::writeLedger(m, kCategories, false);
    QVERIFY(QFile::rename("stored.kzd", "household.kzd"));
    QVERIFY(QFile::rename("stored_L", "household_L"));
    QVERIFY(ledger::writeStartupFile(1, "household").ok);

    f.start();
    QCOMPARE(f.state->ledgerName, std::string("household"));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("ミルテ帳　[household]"));
}

void TestStartup::autoLoadOffStartsEmpty() {
    MainWindowFixture f;
    ledger::LedgerState m = sampleLedger("household");
    MainWindowFixture::writeLedger(m, kCategories, false);
    QVERIFY(ledger::writeStartupFile(0, "household").ok);

    f.start();
    QVERIFY(platform::testing::takeShown().isEmpty());
    QCOMPARE(f.window->document->startupLedgerName(), std::string("household"));
    QCOMPARE(f.state->ledgerLoaded, false);
    QCOMPARE(f.amountBox(1)->text(), QString());
    QVERIFY(!f.action("menu3")->isEnabled());
}

void TestStartup::failedAutoLoadStartsWithoutLedger_data() {
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("detail");
    QTest::newRow("data file missing") << "remove-data"
                                       << "household.kzd"
                                       << "";
    QTest::newRow("settings file missing") << "remove-settings"
                                           << "household_L"
                                           << "";
    QTest::newRow("data file cut short") << "truncate-data"
                                         << "household.kzd"
                                         << "行目";
    QTest::newRow("letters for an amount") << "letters"
                                           << "household.kzd"
                                           << "2 行目";
    QTest::newRow("startup file damaged") << "startup"
                                          << "M_sys"
                                          << "1 行目";
    // Files that are not what they seem are refused at once, never waited for or read whole.
    QTest::newRow("startup file a FIFO") << "fifo-startup"
                                         << "M_sys"
                                         << "通常のファイルではありません";
    QTest::newRow("data file a FIFO") << "fifo-data"
                                      << "household.kzd"
                                      << "通常のファイルではありません";
    QTest::newRow("settings file a link to a FIFO") << "fifo-link-settings"
                                                    << "household_L"
                                                    << "通常のファイルではありません";
    QTest::newRow("startup file of a 1 MB name") << "huge-startup"
                                                 << "M_sys"
                                                 << "ファイルが大きすぎます";
    QTest::newRow("name longer than a file name") << "long-name"
                                                  << "M_sys"
                                                  << "1 行目：ファイル名が長すぎます";
    QTest::newRow("data file over its limit") << "huge-data"
                                              << "household.kzd"
                                              << "ファイルが大きすぎます";
}

void TestStartup::failedAutoLoadStartsWithoutLedger() {
    QFETCH(QString, damage);
    QFETCH(QString, file);
    QFETCH(QString, detail);

    MainWindowFixture f;
    ledger::LedgerState m = sampleLedger("household");
    MainWindowFixture::writeLedger(m, kCategories);
    if (damage == "remove-data") QVERIFY(QFile::remove("household.kzd"));
    if (damage == "remove-settings") QVERIFY(QFile::remove("household_L"));
    if (damage == "truncate-data" || damage == "letters") {
        QFile data("household.kzd");
        QVERIFY(data.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = data.readAll().split('\n');
        data.close();
        if (damage == "truncate-data") lines = lines.mid(0, 100);
        if (damage == "letters") lines[1] = "0,abc,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,\"\"\r";
        QVERIFY(data.open(QIODevice::WriteOnly | QIODevice::Truncate));
        data.write(lines.join('\n'));
    }
    if (damage == "startup") {
        QFile startup("M_sys");
        QVERIFY(startup.open(QIODevice::WriteOnly | QIODevice::Truncate));
        startup.write("1,household\r\n");  // the name unquoted
    }
    if (damage.startsWith("fifo")) {
        const char* replaced = damage == "fifo-startup" ? "M_sys"
                               : damage == "fifo-data"  ? "household.kzd"
                                                        : "household_L";
        QVERIFY(QFile::remove(replaced));
        if (damage == "fifo-link-settings") {
            QCOMPARE(mkfifo("pipe", 0600), 0);
            QCOMPARE(symlink("pipe", replaced), 0);
        } else {
            QCOMPARE(mkfifo(replaced, 0600), 0);
        }
    }
    if (damage == "huge-startup" || damage == "long-name") {
        QFile startup("M_sys");
        QVERIFY(startup.open(QIODevice::WriteOnly | QIODevice::Truncate));
        startup.write("1,\"" + QByteArray(damage == "long-name" ? 300 : 1 << 20, 'n') + "\"\r\n");
    }
    if (damage == "huge-data") {
        QFile data("household.kzd");
        QVERIFY(data.open(QIODevice::Append));
        data.write(QByteArray(qsizetype(ledger::kMaxDataFileBytes), 'x'));
    }

    QElapsedTimer started;
    started.start();
    MainWindow& w = f.start();
    QVERIFY(w.isVisible());
    QVERIFY2(started.elapsed() < 1000, qPrintable(QString::number(started.elapsed())));
    const QList<platform::ShownMessage> shown = platform::testing::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].title, QStringLiteral("エラー"));
    QCOMPARE(shown[0].icon, platform::Icon::Exclamation);
    QCOMPARE(shown[0].buttons, platform::Buttons::OK);
    QVERIFY2(shown[0].text.contains(file), qPrintable(shown[0].text));
    QVERIFY2(shown[0].text.contains(detail), qPrintable(shown[0].text));

    // As without a ledger: nothing of the damaged ledger reached the window or the tables.
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳"));
    QCOMPARE(f.state->ledgerLoaded, false);
    QCOMPARE(w.categoryNames(), QStringList());
    QCOMPARE(f.amountBox(1)->text(), QString());
    QCOMPARE(f.state->itemAmounts[6][15][1], 0.0f);
    QCOMPARE(int(f.state->rowCount), 5);
    QVERIFY(!f.action("menu3")->isEnabled());
    QVERIFY(!f.control<QComboBox>("Combo1")->isEnabled());
    QCOMPARE(f.state->ledgerName, std::string());
}

void TestStartup::failedLoadKeepsLedgerInMemory() {
    MainWindowFixture f;
    ledger::LedgerState m = sampleLedger("household");
    MainWindowFixture::writeLedger(m, kCategories);
    MainWindow& w = f.start();
    f.type(2, "777");

    // absent.kzd has no settings file beside it.
    writeBytes("absent.kzd", fileBytes("household.kzd"));
    platform::testing::queueAnswer(platform::Answer::No);  // the typing is not saved first
    f.readFromFileList("absent.kzd");
    const QList<platform::ShownMessage> shown = platform::testing::takeShown();
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[1].text.contains("absent_L"), qPrintable(shown[1].text));

    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QCOMPARE(f.state->ledgerName, std::string("household"));
    QCOMPARE(w.categoryNames(), QStringList({"食費", "光熱費", "交通費"}));
    QCOMPARE(f.amountBox(2)->text(), QStringLiteral("777"));
    QCOMPARE(f.state->itemAmounts[6][15][1], 1500.0f);
    QCOMPARE(f.state->currencyUnit, std::string("円"));
}

void TestStartup::journalOfNoSaveIsSetAsideAndSaid_data() {
    QTest::addColumn<QString>("journal");
    QTest::addColumn<bool>("atStart");
    QTest::newRow("naming the folder above, at the start") << "crafted" << true;
    QTest::newRow("a FIFO, at the start") << "fifo" << true;
    QTest::newRow("a FIFO, before a save") << "fifo" << false;
}

// A journal no save of the program wrote blocks nothing: it is moved aside with a message
// that names it and its new name, and the ledger opens and saves.
void TestStartup::journalOfNoSaveIsSetAsideAndSaid() {
    QFETCH(QString, journal);
    QFETCH(bool, atStart);
    MainWindowFixture f;
    ledger::LedgerState m = sampleLedger("household");
    MainWindowFixture::writeLedger(m, kCategories);
    auto plant = [&journal] {
        if (journal == "fifo") {
            QCOMPARE(mkfifo(".household.kzd.journal", 0600), 0);
            return;
        }
        writeBytes("....1-0.tmp", "planted");
        writeBytes(
            ".household.kzd.journal",
            QByteArray::fromStdString(ledger::testing::journalText({{"....1-0.tmp", ".."}})));
    };
    if (atStart) plant();

    MainWindow& w = f.start();
    QCOMPARE(w.windowTitle(), QStringLiteral("ミルテ帳　[household]"));
    QVERIFY(f.state->ledgerLoaded);
    QList<platform::ShownMessage> shown = platform::testing::takeShown();
    if (!atStart) {
        QVERIFY(shown.isEmpty());
        plant();
        f.type(2, "42");
        f.click("Command5");
        shown = platform::testing::takeShown();
        QCOMPARE(shown.size(), 2);
        QCOMPARE(shown[1].text, QStringLiteral("ファイル名「household」で保存しました"));
        QVERIFY(ledger::readLedgerFiles("household").contents->itemAmounts[6][15][2] == 42.0f);
    }
    QVERIFY(!shown.isEmpty());
    const QStringList aside = QDir().entryList({".household.kzd.unusable-*.journal"},
                                               QDir::AllEntries | QDir::Hidden | QDir::System);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(shown[0].text,
             QStringLiteral("前回の保存の記録「.household.kzd.journal」は使えないため、「%1」に"
                            "移しました。")
                 .arg(aside[0]));
    QCOMPARE(shown[0].title, QStringLiteral("ミルテ帳"));
    QCOMPARE(shown[0].icon, platform::Icon::Exclamation);
    QVERIFY(QRegularExpression("^\\.household\\.kzd\\.unusable-\\d{8}-\\d{6}\\.journal$")
                .match(aside[0])
                .hasMatch());
    if (journal == "crafted") QCOMPARE(fileBytes("....1-0.tmp"), QByteArray("planted"));

    // Said once: the next save says only that it saved.
    f.type(3, "7");
    f.click("Command5");
    shown = platform::testing::takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」で保存しました"));
}

// Opened from the file list while a month summary is shown: the rows show day 0 of the
// shown month, the scratch day, and the view stays the month view.
void TestStartup::loadingWhileSummaryShownTakesDayZero() {
    MainWindowFixture f;
    ledger::LedgerState ledgerOnDisk = sampleLedger("household");
    MainWindowFixture::writeLedger(ledgerOnDisk, kCategories);
    f.start();
    ledger::LedgerState& m = *f.state;
    emit f.control<QMenu>("menu02")->aboutToShow();
    f.action("menu2")->trigger();  // June's summary: its totals are day 0's amounts
    m.itemCodes[6][0][1] = 3;
    m.itemAmounts[6][0][1] = 4000;

    f.readFromFileList("household.kzd");
    QCOMPARE(f.control<QLineEdit>("Text2")->text(), QString());
    QCOMPARE(m.viewMode, ledger::ViewMode::Month);
    QCOMPARE(f.rowCaption(1)->text(), QStringLiteral("交通費"));
    QCOMPARE(f.amountBox(1)->text(), QStringLiteral("4000"));
    QCOMPARE(f.rowCaption(2)->text(), QStringLiteral("光熱費"));  // the favourite, on day 0
    QCOMPARE(int(m.itemCodes[6][0][2]), 2);
    QCOMPARE(f.total(), QStringLiteral("4000"));
}

// Rows left over from before are given back before the load selects row 1.
void TestStartup::loadingGivesBackLeftoverRows() {
    MainWindowFixture f;
    ledger::LedgerState ledgerOnDisk = sampleLedger("household");
    MainWindowFixture::writeLedger(ledgerOnDisk, kCategories);
    MainWindow& w = f.start();
    for (int i = 0; i < 3; ++i) f.click("Command1");
    QTest::mouseClick(f.rowCaption(3), Qt::LeftButton);

    f.readFromFileList("household.kzd");
    QVERIFY(platform::testing::takeShown().isEmpty());
    QCOMPARE(int(f.state->rowCount), 5);
    QVERIFY(w.findChild<QLabel*>("Label(6)") == nullptr);
    QCOMPARE(int(f.state->selectedRow), 1);
    QCOMPARE(twipsTop(f.control<QLabel>("Label4")), 4920);
}

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
