// Draws the pictures of docs/: the main window at the first start, a loaded ledger with
// ten rows, the file list and favourite rows panels, and the settings dialog for a new
// and for a loaded ledger. Works in a temporary folder with a fixed date and message
// boxes answered from a queue, so every run draws the same pictures.
//
// Usage: screenshots OUTPUT_FOLDER (the folder must exist).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "ledger/LedgerFiles.h"
#include "ledger/Module1.h"
#include "mainwindow/Form1.h"
#include "platform/Clock.h"
#include "platform/Desktop.h"
#include "platform/MessageBoxes.h"

namespace {

const QDate kToday(2026, 6, 15);
const std::vector<std::string> kCategories = {"食費", "光熱費", "交通費", "日用品",
                                              "外食", "医療費", "趣味"};

QString outputFolder;
bool failed = false;

// Lets the window system map, lay out and paint everything that is pending.
void Settle(QWidget* w) {
    if (w != nullptr) (void)QTest::qWaitForWindowExposed(w);
    for (int i = 0; i < 5; ++i) {
        QApplication::processEvents();
        QTest::qWait(50);
    }
}

void Save(QWidget* w, const QString& file) {
    Settle(w);
    const QString path = QDir(outputFolder).filePath(file);
    if (!w->grab().save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        failed = true;
        return;
    }
    std::printf("%s %dx%d\n", qPrintable(path), w->width(), w->height());
}

template <typename T = QWidget>
T* Find(const QWidget& window, const QString& name) {
    T* w = window.findChild<T*>(name);
    if (w == nullptr) qFatal("no control %s", qPrintable(name));
    return w;
}

QWidget* TopLevel(const QString& name) {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == name && w->isVisible()) return w;
    }
    qFatal("no window %s", qPrintable(name));
}

// One saved ledger of one year, written with the ledger core's own writers.
void WriteLedger(const std::string& name, uint8_t startRows, bool withDay) {
    ledger::Module1 m;
    ledger::FillDaysInMonth(m);
    m.LedgerName = name;
    m.StartRowCount = startRows;
    m.CurrencyUnit = "円";
    m.ClosingDay = 25;
    m.LeapYear = 0;
    m.TargetPeriod = 0;  // one day
    m.TargetItem = 0;    // 食費
    m.TargetAmount = 1000;
    m.LastCategoryIndex = static_cast<uint8_t>(kCategories.size() - 1);
    if (withDay) {
        const int mo = kToday.month();
        const int d = kToday.day();
        const float amounts[] = {1580, 4200, 380, 980, 1250.5F, 3000};  // 食費 over the target
        for (int r = 1; r <= 6; ++r) {
            m.ItemCodes[mo][d][r] = static_cast<uint8_t>(r);
            m.ItemAmounts[mo][d][r] = amounts[r - 1];
        }
        m.ItemCodes[mo][14][1] = 1;
        m.ItemAmounts[mo][14][1] = 820;
        m.DayMemos[mo][d] = "スーパーの特売日。\n電気代の請求あり。";
    }
    if (!ledger::SaveLedgerData(m).ok || !ledger::SaveLedgerSettings(m, kCategories).ok) {
        qFatal("cannot write the ledger %s", name.c_str());
    }
}

// The main window as the program starts it.
std::unique_ptr<Form1> Start(ledger::Module1& state) {
    auto w = std::make_unique<Form1>(state);
    w->Form_Load();
    w->show();
    QApplication::setActiveWindow(w.get());
    Settle(w.get());
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::PrepareApplication(app);
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER\n");
        return 2;
    }
    outputFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();

    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) qFatal("no working folder");
    platform::testing::SetToday(kToday);
    platform::testing::SetTestMode(true);

    // No startup file yet: the window as at the very first start.
    {
        ledger::Module1 state;
        auto w = Start(state);
        Save(w.get(), QStringLiteral("start.png"));
    }

    // "新規" answered Yes on a fresh window: the settings dialog for a new ledger.
    {
        ledger::Module1 state;
        auto w = Start(state);
        platform::testing::QueueAnswer(platform::Answer::Yes);
        w->menu1_Click();
        Save(TopLevel(QStringLiteral("Form2")), QStringLiteral("form2-new.png"));
        platform::testing::TakeShown();
    }

    WriteLedger("household", 10, true);
    WriteLedger("household2025", 5, false);
    if (!ledger::WriteStartupFile(1, "household").ok) qFatal("cannot write M_sys");

    // The ledger loaded at start with ten rows. Loading leaves the memo marker alone, so a
    // day back and forward again shows it; then the second row is selected by its caption.
    ledger::Module1 state;
    auto w = Start(state);
    QTest::mouseClick(Find(*w, QStringLiteral("Command(3)")), Qt::LeftButton);
    QTest::mouseClick(Find(*w, QStringLiteral("Command(4)")), Qt::LeftButton);
    QTest::mouseClick(Find(*w, QStringLiteral("Label(2)")), Qt::LeftButton);
    Save(w.get(), QStringLiteral("ledger-10rows.png"));

    // The file list panel with one name picked.
    w->menu4_Click();
    auto* list = Find<QListWidget>(*w, QStringLiteral("File1"));
    if (list->count() > 0) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
    }
    Save(w.get(), QStringLiteral("frame1.png"));
    w->Command6_Click();

    // The favourite rows panel with 食費 and 交通費 ticked.
    w->menu7_Click();
    Find<QCheckBox>(*w, QStringLiteral("Check(0)"))->click();
    Find<QCheckBox>(*w, QStringLiteral("Check(2)"))->click();
    Save(w.get(), QStringLiteral("frame2.png"));
    w->Command8_Click();

    // The settings dialog of the loaded ledger.
    w->menu6_Click();
    Save(TopLevel(QStringLiteral("Form2")), QStringLiteral("form2-loaded.png"));

    const QList<platform::ShownMessage> shown = platform::testing::TakeShown();
    for (const platform::ShownMessage& box : shown) {
        std::fprintf(stderr, "unexpected message: %s (%s)\n", qPrintable(box.text),
                     qPrintable(box.title));
        failed = true;
    }
    w.reset();
    platform::testing::SetToday(QDate());
    return failed ? 1 : 0;
}
