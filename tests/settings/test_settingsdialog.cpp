// The settings dialog driven as a person does: keys, clicks and picks on its named
// controls, with a real main window behind it in a fresh working directory.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QInputMethodQueryEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>
#include <memory>

#include "SampleLedgers.h"
#include "calendar/MonthView.h"
#include "ledger/LedgerFiles.h"
#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"
#include "platform/Clock.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"
#include "settings/SettingsDialog.h"

Q_DECLARE_METATYPE(platform::Answer)

namespace {

using platform::testing::takeShown;

const QString kErr = QStringLiteral("エラー");

QStringList entries(const QListWidget* list) {
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
}

QStringList entries(const QComboBox* combo) {
    QStringList out;
    for (int i = 0; i < combo->count(); ++i) out << combo->itemText(i);
    return out;
}

QByteArray readFile(const QString& name) {
    QFile f(name);
    if (!f.open(QIODevice::ReadOnly)) return QByteArray("<missing>");
    return f.readAll();
}

// The texts of the boxes shown since the last call.
// Every entry of the working directory with its bytes (folders as "<folder>").
QMap<QString, QByteArray> folderContents() {
    QMap<QString, QByteArray> out;
    for (const QFileInfo& entry : QDir().entryInfoList(QDir::AllEntries | QDir::Hidden |
                                                       QDir::NoDotAndDotDot | QDir::System)) {
        out[entry.fileName()] = entry.isDir() ? QByteArray("<folder>") : readFile(entry.fileName());
    }
    return out;
}

QStringList shownTexts() {
    QStringList out;
    for (const auto& box : takeShown()) {
        const bool plain = box.title == kErr && box.icon == platform::Icon::Exclamation &&
                           box.buttons == platform::Buttons::OK && !box.systemModal;
        out << (plain ? box.text : QStringLiteral("<not an error box> ") + box.text);
    }
    return out;
}

// A ledger as saved earlier: three categories, a monthly target on 光熱費, currency ドル.
ledger::LedgerState savedLedger() {
    ledger::LedgerState m = samples::ledger("household");
    m.targetPeriod = ledger::TargetPeriod::Month;
    m.targetItem = 1;
    m.targetAmount = 30000;
    m.leapYear = 1;
    m.autoLoad = 1;
    m.closingDay = 25;
    m.currencyUnit = "ドル";
    return m;
}

class Fixture {
  public:
    QTemporaryDir dir;
    QString previousDir = QDir::currentPath();
    ledger::LedgerState state;
    std::unique_ptr<MainWindow> main;

    Fixture() {
        QDir::setCurrent(dir.path());
        platform::testing::setTestMode(true);
        takeShown();
        platform::testing::setToday(QDate(2023, 6, 15));
    }
    ~Fixture() {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QDir::setCurrent(previousDir);
        platform::testing::setToday(QDate());
    }

    // Writes the ledger files and M_sys (auto-load flag, name) in the working directory.
    static void writeLedger(ledger::LedgerState m, const std::vector<std::string>& categories,
                            uint8_t startupFlag, const std::string& startupName) {
        QVERIFY(ledger::saveLedgerData(m).ok);
        QVERIFY(ledger::saveLedgerSettings(m, categories).ok);
        QVERIFY(ledger::writeStartupFile(startupFlag, startupName).ok);
    }

    MainWindow& start() {
        main = std::make_unique<MainWindow>(state);
        main->startUp();
        main->show();
        QApplication::setActiveWindow(main.get());
        (void)QTest::qWaitForWindowActive(main.get());
        return *main;
    }

    SettingsDialog* open() {
        main->openSettings();
        SettingsDialog* dialog = main->settingsDialog;
        if (dialog == nullptr) qFatal("no dialog");
        QApplication::setActiveWindow(dialog);
        (void)QTest::qWaitForWindowActive(dialog);
        return dialog;
    }

    // True once the dialog has gone (deleted after closing).
    bool gone() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return main->settingsDialog.isNull();
    }

    template <typename T = QWidget>
    T* control(const QString& name) const {
        T* w = main->findChild<T*>(name);
        if (w == nullptr) qFatal("no control %s", qPrintable(name));
        return w;
    }
};

template <typename T = QWidget>
T* dialogControl(SettingsDialog* dialog, const char* name) {
    T* w = dialog->findChild<T*>(QString::fromLatin1(name));
    if (w == nullptr) qFatal("no dialog control %s", name);
    return w;
}

// Gives w the focus and answers where the keyboard then sends keys: the focus widget (for an
// editable combo box the box itself, which hands them on to its edit field).
QWidget* focused(QWidget* w) {
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        if (auto* combo = qobject_cast<QComboBox*>(edit->parentWidget())) w = combo;
    }
    if (!w->isActiveWindow()) QApplication::setActiveWindow(w->window());
    w->setFocus(Qt::OtherFocusReason);
    QWidget* target = QApplication::focusWidget();
    if (target == nullptr) qFatal("nothing has the focus");
    return target;
}

// A key pressed while box has the focus, sent where the keyboard sends it.
void press(QWidget* box, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(focused(box), key, mods);
}

// Picks an entry of a combo box's list with the arrow keys, as from its drop-down list.
void pick(QComboBox* combo, int index) {
    while (combo->currentIndex() < index) press(combo, Qt::Key_Down);
    while (combo->currentIndex() > index) press(combo, Qt::Key_Up);
}

// Types text key by key into the focus widget once w has the focus; characters beyond ASCII
// arrive as key events carrying the text.
void type(QWidget* box, const QString& text) {
    QWidget* w = focused(box);
    for (qsizetype i = 0; i < text.size(); ++i) {
        QString one(text[i]);
        if (text[i].isHighSurrogate() && i + 1 < text.size()) one += text[++i];
        if (one.size() == 1 && one[0].unicode() >= 0x20 && one[0].unicode() < 0x7F) {
            QTest::keyClick(w, one[0].toLatin1());
        } else {
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, one, Qt::NoModifier);
        }
    }
}

// The box's text selected, as by a triple click, and replaced by typing.
void retype(QLineEdit* box, const QString& keys) {
    box->selectAll();
    type(box, keys);
}

void clickItem(QListWidget* list, int row) {
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

void doubleClickItem(QListWidget* list, int row) {
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

void addCategory(SettingsDialog* dialog, const QString& name) {
    auto* text4 = dialogControl<QLineEdit>(dialog, "Text4");
    retype(text4, name);
    press(text4, Qt::Key_Return);
}

}  // namespace

class TestSettingsDialog : public QObject {
    Q_OBJECT

  private slots:
    void newLedgerDialog_designedContents();
    void layout_namesGeometryColoursAndInput();
    void loadedLedgerDialog_filledFromLedgerAndStartupFile();
    void loadedLedgerDialog_startupFileForOtherLedgerUntickesButStoresFlag();
    void guards_data();
    void guards();
    void typingLimits_doNotCutTextSetByCode();
    void cancel_keepsWhatStepsA7BAndCSet();
    void typedComboText_isNoPick();
    void currencyWords_data();
    void currencyWords();
    void confirm_checksInOrderAndStoresNothing();
    void confirm_startRowsMustBeWholeNumberToTen_data();
    void confirm_startRowsMustBeWholeNumberToTen();
    void firstConfirm_enablesLedgerAndWritesStartupFile();
    void confirm_typedAmountTakenBeforeOK();
    void confirm_unwritableStartupFileKeepsDialogOpen();
    void newLedger_existingLedgersNameAskedFirst_data();
    void newLedger_existingLedgersNameAskedFirst();
    void newLedger_nameTooLongForTheFileSystemRefused();
    void targetLine_itemWordFromCombo2_data();
    void targetLine_itemWordFromCombo2();
    void target_allSpendingStaysAllSpending_data();
    void target_allSpendingStaysAllSpending();
    void target_keepsPositionAndReadsAlikeEverywhere_data();
    void target_keepsPositionAndReadsAlikeEverywhere();
    void fileName_forbiddenCharactersRefused_data();
    void fileName_forbiddenCharactersRefused();
    void fileName_pastedCharactersCleaned();
    void fileName_enterMovesToCategoryBox();
    void categories_fullListRefused();
    void categories_insertAheadOfSelected();
    void categories_removeAndDoubleQuote();
    void categories_removeKeepsStoredNumbers();
    void typedDoubleQuoteRefusedWithWarning_data();
    void typedDoubleQuoteRefusedWithWarning();
    void categories_clearAllThenCancel();
    void categories_emptyListRefused();
    void reopen_bringsForwardAndCloseBoxDiscards();
    void keys_enterAndEscape_data();
    void keys_enterAndEscape();
    void keys_openListTakesEnterAndEscape();
    void newLedgerWhileOpen_showsTheEmptiedLedger();
};

void TestSettingsDialog::newLedgerDialog_designedContents() {
    Fixture f;
    f.state.currencyUnit = "ドル";  // not read for a new ledger
    f.start();
    SettingsDialog* d = f.open();
    QCOMPARE(d->objectName(), QStringLiteral("Form2"));
    QCOMPARE(d->windowTitle(), QStringLiteral("設定"));
    QVERIFY(!d->isModal());
    QCOMPARE(entries(dialogControl<QListWidget>(d, "List1")),
             QStringList({QStringLiteral("食費"), QStringLiteral("光熱費")}));
    QCOMPARE(entries(dialogControl<QComboBox>(d, "Combo2")),
             QStringList(
                 {QStringLiteral("食費"), QStringLiteral("光熱費"), QStringLiteral("使ったお金")}));
    QCOMPARE(entries(dialogControl<QComboBox>(d, "Combo1")),
             QStringList({QStringLiteral("１日"), QStringLiteral("月"), QStringLiteral("１年")}));
    QCOMPARE(entries(dialogControl<QComboBox>(d, "Combo3")),
             QStringList({QStringLiteral("＄"), QStringLiteral("￥")}));
    QVERIFY(dialogControl<QLineEdit>(d, "Text3")->isEnabled());
    QCOMPARE(dialogControl<QLineEdit>(d, "Text3")->text(), QString());
    QCOMPARE(dialogControl<QLineEdit>(d, "Text1")->text(), QStringLiteral("5"));
    QCOMPARE(dialogControl<QLineEdit>(d, "Text5")->text(), QStringLiteral("20"));
    QCOMPARE(dialogControl<QLineEdit>(d, "Text2")->text(), QString());
    QCOMPARE(dialogControl<QComboBox>(d, "Combo3")->currentText(), QStringLiteral("円"));
    QCOMPARE(dialogControl<QComboBox>(d, "Combo1")->currentText(), QString());
    QCOMPARE(dialogControl<QComboBox>(d, "Combo2")->currentText(), QString());
    QVERIFY(!dialogControl<QCheckBox>(d, "Check1")->isChecked());
    QVERIFY(!dialogControl<QCheckBox>(d, "Check2")->isChecked());
    QCOMPARE(dialogControl<QLabel>(d, "Label8")->text(), QStringLiteral("円以内におさえるぞ！"));
    // Opening touches neither the state nor the main window's total caption.
    QCOMPARE(f.state.currencyUnit, std::string("ドル"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計　￥"));
    QVERIFY(shownTexts().isEmpty());
}

void TestSettingsDialog::layout_namesGeometryColoursAndInput() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    QCOMPARE(d->size(), QSize(platform::px(6150), platform::px(5385)));
    QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(d->testAttribute(Qt::WA_DeleteOnClose));

    struct Place {
        const char* name;
        int left, top, width, height;
    };
    const Place places[] = {
        {"Label1", 120, 120, 1095, 255},     {"Text3", 1560, 120, 2055, 375},
        {"Check2", 3840, 120, 2175, 495},    {"Label3", 120, 840, 1215, 375},
        {"Text4", 1560, 840, 1455, 375},     {"Command3", 3120, 840, 975, 375},
        {"List1", 4320, 840, 1695, 1860},    {"Label2", 1560, 1440, 2535, 735},
        {"Command4", 3120, 2280, 975, 375},  {"Label4", 120, 2880, 1455, 375},
        {"Text1", 1800, 3000, 375, 270},     {"Check1", 3960, 3000, 2055, 255},
        {"Label5", 120, 3480, 495, 255},     {"Combo1", 180, 3900, 1095, 300},
        {"Label6", 1320, 3960, 255, 255},    {"Combo2", 1560, 3900, 1335, 300},
        {"Label7", 2940, 3960, 255, 255},    {"Text2", 3180, 3840, 1215, 375},
        {"Label8", 4440, 3960, 1695, 255},   {"Label9", 120, 4560, 375, 255},
        {"Text5", 720, 4560, 375, 270},      {"Label10", 1200, 4680, 255, 255},
        {"Label11", 1680, 4560, 375, 255},   {"Combo3", 2220, 4560, 675, 300},
        {"Command1", 3240, 4800, 1335, 495}, {"Command2", 4800, 4800, 1215, 495},
    };
    for (const Place& p : places) {
        QCOMPARE(dialogControl(d, p.name)->geometry(),
                 platform::twipRect(p.left, p.top, p.width, p.height));
    }
    const int lineTops[] = {720, 2760, 3360, 4320};
    for (int i = 0; i < 4; ++i) {
        auto* line = dialogControl<QFrame>(d, qPrintable(QStringLiteral("Line%1").arg(i + 1)));
        QCOMPARE(line->frameShape(), QFrame::HLine);
        QCOMPARE(line->geometry().top(), platform::px(lineTops[i]));
        QCOMPARE(line->geometry().left(), platform::px(120));
        QCOMPARE(line->geometry().right() + 1, platform::px(6000));
    }

    const QString label2 = dialogControl<QLabel>(d, "Label2")->text();
    QCOMPARE(label2, QStringLiteral(
                         "項目内容を書き込んでください　　（１０個まで）　　　　　　　　　　　　　"
                         "また、リスト項目をダブルクリックすると削除します"));
    QVERIFY(dialogControl<QLabel>(d, "Label2")->wordWrap());
    QCOMPARE(dialogControl<QCheckBox>(d, "Check2")->text(),
             QStringLiteral("起動時にこのファイルを読み込む"));
    QCOMPARE(dialogControl<QCheckBox>(d, "Check1")->text(), QStringLiteral("今年はうるう年"));
    QCOMPARE(dialogControl<QPushButton>(d, "Command1")->text(), QStringLiteral("更新＆ＯＫ"));
    QCOMPARE(dialogControl<QPushButton>(d, "Command2")->text(), QStringLiteral("キャンセル"));
    QCOMPARE(dialogControl<QPushButton>(d, "Command3")->text(), QStringLiteral("書き込む"));
    QCOMPARE(dialogControl<QPushButton>(d, "Command4")->text(), QStringLiteral("全削除"));
    QCOMPARE(dialogControl<QLabel>(d, "Label4")->text(),
             QStringLiteral("スタート時の項目ボックスの数"));
    QCOMPARE(dialogControl<QLabel>(d, "Label9")->text(), QStringLiteral("〆日"));

    const QColor grey(224, 224, 224);
    for (const char* name :
         {"Label1", "Label3", "Label4", "Label5", "Label9", "Label11", "Check1", "Check2"}) {
        QWidget* w = dialogControl(d, name);
        QVERIFY2(w->autoFillBackground(), name);
        QCOMPARE(w->palette().color(QPalette::Window), grey);
    }
    QCOMPARE(dialogControl(d, "Label2")->palette().color(QPalette::Window), QColor(255, 255, 255));

    QCOMPARE(dialogControl(d, "Text3")->font().pointSizeF(), 12.0);
    QCOMPARE(dialogControl(d, "Text4")->font().pointSizeF(), 12.0);
    QCOMPARE(dialogControl(d, "Text2")->font().pointSizeF(), 12.0);
    QVERIFY(dialogControl(d, "Text2")->font().bold());
    QCOMPARE(dialogControl(d, "Label5")->font().pointSizeF(), 9.75);
    QVERIFY(dialogControl<QLineEdit>(d, "Text2")->alignment() & Qt::AlignRight);
    // What input-method frontends are told: the number boxes refuse the input method; the
    // file-name box keeps it, starting in Latin input; the category-name box keeps it.
    auto askInputMethod = [d](const char* name, bool& enabled, Qt::InputMethodHints& hints) {
        QInputMethodQueryEvent query(Qt::ImEnabled | Qt::ImHints);
        QApplication::sendEvent(dialogControl(d, name), &query);
        enabled = query.value(Qt::ImEnabled).toBool();
        hints = Qt::InputMethodHints(query.value(Qt::ImHints).toInt());
    };
    bool enabled = true;
    Qt::InputMethodHints hints;
    for (const char* name : {"Text1", "Text2", "Text5"}) {
        askInputMethod(name, enabled, hints);
        QVERIFY2(!enabled, name);
        QVERIFY2(hints & Qt::ImhFormattedNumbersOnly, name);
    }
    askInputMethod("Text3", enabled, hints);
    QVERIFY(enabled);
    QCOMPARE(hints, Qt::ImhPreferLatin);
    askInputMethod("Text4", enabled, hints);
    QVERIFY(enabled);
    QVERIFY(!(hints & Qt::ImhPreferLatin));
    for (const char* name : {"Combo1", "Combo2", "Combo3"})
        QVERIFY(dialogControl<QComboBox>(d, name)->isEditable());
}

void TestSettingsDialog::loadedLedgerDialog_filledFromLedgerAndStartupFile() {
    Fixture f;
    ledger::LedgerState saved = savedLedger();
    saved.targetAmount = 1234.5f;
    saved.startRowCount = 3;
    Fixture::writeLedger(saved, {"食費", "光熱費", "交通費"}, 1, "household");
    f.start();
    QCOMPARE(f.state.ledgerLoaded, true);
    f.state.autoLoad = 0;  // the startup file's flag is read again on opening
    SettingsDialog* d = f.open();

    auto* text3 = dialogControl<QLineEdit>(d, "Text3");
    QCOMPARE(text3->text(), QStringLiteral("household"));
    QVERIFY(!text3->isEnabled());
    const QStringList names = {QStringLiteral("食費"), QStringLiteral("光熱費"),
                               QStringLiteral("交通費")};
    QCOMPARE(entries(dialogControl<QListWidget>(d, "List1")), names);
    QCOMPARE(entries(dialogControl<QComboBox>(d, "Combo2")),
             names + QStringList{QStringLiteral("使ったお金")});
    QCOMPARE(dialogControl<QComboBox>(d, "Combo1")->currentText(), QStringLiteral("月"));
    QCOMPARE(dialogControl<QComboBox>(d, "Combo1")->currentIndex(), -1);
    QCOMPARE(dialogControl<QComboBox>(d, "Combo2")->currentText(), QStringLiteral("光熱費"));
    QCOMPARE(dialogControl<QComboBox>(d, "Combo2")->currentIndex(), -1);
    QCOMPARE(dialogControl<QComboBox>(d, "Combo3")->currentText(), QStringLiteral("ドル"));
    QCOMPARE(dialogControl<QLabel>(d, "Label8")->text(), QStringLiteral("ドル以内におさえるぞ！"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 ドル"));
    QCOMPARE(dialogControl<QLineEdit>(d, "Text1")->text(), QStringLiteral("3"));
    QCOMPARE(dialogControl<QLineEdit>(d, "Text2")->text(), QStringLiteral("1234.5"));
    QCOMPARE(dialogControl<QLineEdit>(d, "Text5")->text(), QStringLiteral("25"));
    QVERIFY(dialogControl<QCheckBox>(d, "Check1")->isChecked());
    QVERIFY(dialogControl<QCheckBox>(d, "Check2")->isChecked());
    QCOMPARE(f.state.autoLoad, uint8_t(1));
}

void TestSettingsDialog::loadedLedgerDialog_startupFileForOtherLedgerUntickesButStoresFlag() {
    Fixture f;
    ledger::LedgerState saved = savedLedger();
    saved.closingDay = 0;      // out of the guard's range: shown as 20
    saved.startRowCount = 12;  // above the cap: shown as 10
    Fixture::writeLedger(saved, {"食費", "光熱費"}, 1, "household");
    f.start();
    QVERIFY(ledger::writeStartupFile(1, "other").ok);
    f.state.autoLoad = 0;
    SettingsDialog* d = f.open();
    QVERIFY(!dialogControl<QCheckBox>(d, "Check2")->isChecked());
    QCOMPARE(f.state.autoLoad, uint8_t(1));
    QCOMPARE(dialogControl<QLineEdit>(d, "Text5")->text(), QStringLiteral("20"));
    QCOMPARE(dialogControl<QLineEdit>(d, "Text1")->text(), QStringLiteral("10"));

    // Flag 0 for this ledger: unticked, flag 0 stored, even when the dialog is cancelled.
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command2"), Qt::LeftButton);
    QVERIFY(f.gone());
    QVERIFY(ledger::writeStartupFile(0, "household").ok);
    f.state.autoLoad = 1;
    d = f.open();
    QVERIFY(!dialogControl<QCheckBox>(d, "Check2")->isChecked());
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command2"), Qt::LeftButton);
    QCOMPARE(f.state.autoLoad, uint8_t(0));

    // No startup file at all: nothing asks for loading.
    QVERIFY(QFile::remove(QStringLiteral("M_sys")));
    f.state.autoLoad = 1;
    d = f.open();
    QVERIFY(!dialogControl<QCheckBox>(d, "Check2")->isChecked());
    QCOMPARE(f.state.autoLoad, uint8_t(0));
    QVERIFY(shownTexts().isEmpty());
}

void TestSettingsDialog::guards_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("keys");  // typed over the selected text; '\b' is Backspace
    QTest::addColumn<QString>("expected");
    QTest::newRow("rows 12 capped") << "Text1"
                                    << "12"
                                    << "10";
    QTest::newRow("rows 10 kept") << "Text1"
                                  << "10"
                                  << "10";
    QTest::newRow("rows 9") << "Text1"
                            << "9"
                            << "9";
    QTest::newRow("rows negative not capped") << "Text1"
                                              << "-3"
                                              << "-3";
    QTest::newRow("rows 99 capped at second digit") << "Text1"
                                                    << "99"
                                                    << "10";
    QTest::newRow("day 30") << "Text5"
                            << "30"
                            << "20";
    QTest::newRow("day 28") << "Text5"
                            << "28"
                            << "28";
    QTest::newRow("day 2") << "Text5"
                           << "2"
                           << "2";
    QTest::newRow("day 1 into emptied box") << "Text5"
                                            << "1"
                                            << "20";
    QTest::newRow("day emptied") << "Text5"
                                 << "\b"
                                 << "20";
    QTest::newRow("day letters") << "Text5"
                                 << "x"
                                 << "20";
}

void TestSettingsDialog::guards() {
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* edit = dialogControl<QLineEdit>(d, qPrintable(box));
    edit->setFocus();
    edit->selectAll();
    for (QChar c : keys) {
        if (c == QLatin1Char('\b')) {
            press(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, QString(c));
        }
    }
    QCOMPARE(edit->text(), expected);
}

void TestSettingsDialog::typingLimits_doNotCutTextSetByCode() {
    Fixture f;
    ledger::LedgerState saved = savedLedger();
    saved.targetAmount = 1234567;  // seven characters, one more than can be typed
    Fixture::writeLedger(saved, {"食費"}, 1, "household");
    f.start();
    SettingsDialog* d = f.open();
    auto* text2 = dialogControl<QLineEdit>(d, "Text2");
    QCOMPARE(text2->text(), QStringLiteral("1234567"));
    text2->setFocus();
    text2->end(false);
    QTest::keyClicks(text2, QStringLiteral("8"));
    QCOMPARE(text2->text(), QStringLiteral("1234567"));  // no further character
    text2->setSelection(6, 1);
    QTest::keyClicks(text2, QStringLiteral("0"));
    QCOMPARE(text2->text(), QStringLiteral("1234560"));  // typed over, no longer than before
    press(text2, Qt::Key_Backspace);
    QCOMPARE(text2->text(), QStringLiteral("123456"));  // deleting still works
    retype(text2, QStringLiteral("98765432"));
    QCOMPARE(text2->text(), QStringLiteral("987654"));

    auto* text5 = dialogControl<QLineEdit>(d, "Text5");
    retype(text5, QStringLiteral("25"));
    type(text5, QStringLiteral("7"));
    QCOMPARE(text5->text(), QStringLiteral("25"));
    text5->setCursorPosition(1);
    press(text5, Qt::Key_Delete);
    type(text5, QStringLiteral("7"));  // a day from 10 to 19 and beyond by overwriting a digit
    QCOMPARE(text5->text(), QStringLiteral("27"));
}

void TestSettingsDialog::cancel_keepsWhatStepsA7BAndCSet() {
    Fixture f;
    Fixture::writeLedger(savedLedger(), {"食費", "光熱費", "交通費"}, 1, "household");
    f.start();
    const QString line = f.control<QLabel>(QStringLiteral("Label7"))->text();
    QCOMPARE(line, QStringLiteral("目標：月の光熱費は30000ドル以内におさえるぞ！"));
    QVERIFY(ledger::writeStartupFile(0, "household").ok);  // A.7 reads flag 0
    SettingsDialog* d = f.open();

    pick(dialogControl<QComboBox>(d, "Combo1"), 2);  // １年
    pick(dialogControl<QComboBox>(d, "Combo2"), 3);  // 使ったお金
    auto* text2 = dialogControl<QLineEdit>(d, "Text2");
    retype(text2, QStringLiteral("500"));
    retype(dialogControl<QComboBox>(d, "Combo3")->lineEdit(), QStringLiteral("ユーロ"));
    addCategory(d, QStringLiteral("医療費"));
    dialogControl<QCheckBox>(d, "Check1")->setChecked(false);
    retype(dialogControl<QLineEdit>(d, "Text5"), QStringLiteral("15"));
    retype(text2, QStringLiteral("750"));  // typed just before the click on Cancel

    QTest::mouseClick(dialogControl<QPushButton>(d, "Command2"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(f.state.targetPeriod, ledger::TargetPeriod::Year);
    QCOMPARE(f.state.targetItem, uint8_t(3));
    QCOMPARE(f.state.targetAmount, 750.0f);
    QCOMPARE(f.state.currencyUnit, std::string("ユーロ"));
    QCOMPARE(f.state.autoLoad, uint8_t(0));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 ユーロ"));
    // Everything taken on OK stays as it was.
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(), line);
    QCOMPARE(f.state.leapYear, uint8_t(1));
    QCOMPARE(f.state.closingDay, uint8_t(25));
    QCOMPARE(f.state.lastCategoryIndex, uint8_t(2));
    QCOMPARE(f.state.settingsDirty, false);
    QCOMPARE(
        entries(f.control<QComboBox>(QStringLiteral("Combo1"))),
        QStringList({QStringLiteral("食費"), QStringLiteral("光熱費"), QStringLiteral("交通費")}));
    QCOMPARE(readFile(QStringLiteral("M_sys")), QByteArray("0,\"household\"\r\n"));
    QTRY_COMPARE(QApplication::focusWidget(), f.main->amountBoxes[1]);
}

void TestSettingsDialog::typedComboText_isNoPick() {
    Fixture f;
    f.start();
    f.state.targetPeriod = ledger::TargetPeriod::Day;
    f.state.targetItem = 0;
    SettingsDialog* d = f.open();
    auto* combo1 = dialogControl<QComboBox>(d, "Combo1");
    auto* combo2 = dialogControl<QComboBox>(d, "Combo2");
    retype(combo1->lineEdit(), QStringLiteral("月"));
    takeShown();
    press(combo1, Qt::Key_Return);  // 更新＆ＯＫ, refused: the ledger has no name
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("ファイル名を入れて下さい")});
    retype(combo2->lineEdit(), QStringLiteral("光熱費"));
    dialogControl<QLineEdit>(d, "Text4")->setFocus();  // typing ends with the focus leaving
    // Nor is the wheel over a box that does not have the focus.
    const QPointF at(combo2->width() / 2.0, combo2->height() / 2.0);
    QWheelEvent wheel(at, combo2->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(combo2, &wheel);
    QCOMPARE(f.state.targetPeriod, ledger::TargetPeriod::Day);
    QCOMPARE(f.state.targetItem, uint8_t(0));
    pick(combo1, 2);  // the list is still picked from as usual
    QCOMPARE(f.state.targetPeriod, ledger::TargetPeriod::Year);
}

void TestSettingsDialog::currencyWords_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("えん") << "えん"
                          << "円"
                          << "合計 ￥"
                          << "円以内におさえるぞ！";
    QTest::newRow("backslash") << "\\"
                               << "円"
                               << "合計 ￥"
                               << "円以内におさえるぞ！";
    QTest::newRow("yen sign") << "￥"
                              << "円"
                              << "合計 ￥"
                              << "円以内におさえるぞ！";
    QTest::newRow("円") << "円"
                        << "円"
                        << "合計 ￥"
                        << "円以内におさえるぞ！";
    QTest::newRow("ドル") << "ドル"
                          << "ドル"
                          << "合計 ドル"
                          << "ドル以内におさえるぞ！";
    QTest::newRow("え, on the way to えん") << "え"
                                            << "え"
                                            << "合計 え"
                                            << "え以内におさえるぞ！";
}

void TestSettingsDialog::currencyWords() {
    QFETCH(QString, typed);
    QFETCH(QString, unit);
    QFETCH(QString, total);
    QFETCH(QString, sentence);
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* combo3 = dialogControl<QComboBox>(d, "Combo3");
    retype(combo3->lineEdit(), QStringLiteral("x"));
    retype(combo3->lineEdit(), typed);
    QCOMPARE(f.state.currencyUnit, platform::toUtf8(unit));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), total);
    QCOMPARE(dialogControl<QLabel>(d, "Label8")->text(), sentence);

    // Emptied: the word is empty too; picking from the list updates as well.
    combo3->lineEdit()->selectAll();
    press(combo3->lineEdit(), Qt::Key_Delete);
    QCOMPARE(f.state.currencyUnit, std::string());
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 "));
    QCOMPARE(dialogControl<QLabel>(d, "Label8")->text(), QStringLiteral("以内におさえるぞ！"));
    pick(combo3, 1);
    QCOMPARE(f.state.currencyUnit, std::string("円"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label3"))->text(), QStringLiteral("合計 ￥"));
}

void TestSettingsDialog::confirm_checksInOrderAndStoresNothing() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* ok = dialogControl<QPushButton>(d, "Command1");
    const ledger::LedgerState before = f.state;

    QTest::mouseClick(ok, Qt::LeftButton);  // no name, no period: the name is reported
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("ファイル名を入れて下さい")});
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("目標を入れて下さい")});
    retype(dialogControl<QComboBox>(d, "Combo1")->lineEdit(),
           QStringLiteral("何か"));                      // any text passes
    dialogControl<QPushButton>(d, "Command4")->click();  // 全削除
    QTest::mouseClick(ok, Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("項目を一つ以上入れて下さい")});

    QVERIFY(!f.gone());
    QCOMPARE(f.state.ledgerName, before.ledgerName);
    QCOMPARE(f.state.ledgerLoaded, false);
    QCOMPARE(f.state.settingsDirty, false);
    QCOMPARE(f.state.targetPeriod, before.targetPeriod);
    QVERIFY(!QFile::exists(QStringLiteral("M_sys")));
    QVERIFY(!f.main->saveAction->isEnabled());

    addCategory(d, QStringLiteral("食費"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(shownTexts().isEmpty());
    QVERIFY(f.gone());
    QCOMPARE(f.state.targetPeriod, before.targetPeriod);  // a typed period is no pick
    QCOMPARE(f.state.ledgerName, std::string("household"));
}

void TestSettingsDialog::confirm_startRowsMustBeWholeNumberToTen_data() {
    QTest::addColumn<QString>("rows");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("stored");
    QTest::newRow("0") << "0" << true << 0;
    QTest::newRow("3") << "3" << true << 3;
    QTest::newRow("10") << "10" << true << 10;
    QTest::newRow("negative") << "-1" << false << 0;
    QTest::newRow("fraction") << "2.5" << false << 0;
    QTest::newRow("empty") << "" << false << 0;
    QTest::newRow("letters") << "abc" << false << 0;
    QTest::newRow("digits then letters") << "5x" << false << 0;
}

void TestSettingsDialog::confirm_startRowsMustBeWholeNumberToTen() {
    QFETCH(QString, rows);
    QFETCH(bool, accepted);
    QFETCH(int, stored);
    Fixture f;
    f.start();
    f.state.startRowCount = 7;
    SettingsDialog* d = f.open();
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    auto* text1 = dialogControl<QLineEdit>(d, "Text1");
    text1->selectAll();
    press(text1, Qt::Key_Delete);
    QTest::keyClicks(text1, rows);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    if (accepted) {
        QVERIFY(shownTexts().isEmpty());
        QVERIFY(f.gone());
        QCOMPARE(int(f.state.startRowCount), stored);
    } else {
        QCOMPARE(shownTexts(), QStringList{QStringLiteral(
                                   "スタート時の項目ボックスの数は0から10までの数を入れて下さい")});
        QVERIFY(!f.gone());
        QCOMPARE(f.state.startRowCount, uint8_t(7));
        QCOMPARE(f.state.ledgerLoaded, false);
    }
}

void TestSettingsDialog::firstConfirm_enablesLedgerAndWritesStartupFile() {
    Fixture f;
    f.start();
    for (const char* name : {"menu2", "menu3", "menu5", "menu6", "menu7", "menu8", "menu9"}) {
        QVERIFY2(!f.control<QAction>(QString::fromLatin1(name))->isEnabled(), name);
    }
    QVERIFY(!f.control<QComboBox>(QStringLiteral("Combo1"))->isEnabled());
    QVERIFY(!f.control<QPushButton>(QStringLiteral("Command5"))->isEnabled());
    f.state.dataDirty = true;
    f.state.currencyUnit = "ドル";  // left by an earlier ledger; the dialog shows 円
    SettingsDialog* d = f.open();

    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("家計簿"));
    dialogControl<QCheckBox>(d, "Check2")->setChecked(true);
    pick(dialogControl<QComboBox>(d, "Combo1"), 1);  // 月
    pick(dialogControl<QComboBox>(d, "Combo2"), 0);  // 食費
    retype(dialogControl<QLineEdit>(d, "Text2"), QStringLiteral("30000"));
    retype(dialogControl<QLineEdit>(d, "Text1"), QStringLiteral("7"));
    dialogControl<QCheckBox>(d, "Check1")->setChecked(true);
    retype(dialogControl<QLineEdit>(d, "Text5"), QStringLiteral("25"));
    addCategory(d, QStringLiteral("交通費"));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(shownTexts().isEmpty());
    QVERIFY(f.gone());

    for (const char* name : {"menu2", "menu3", "menu5", "menu6", "menu7", "menu9"}) {
        QVERIFY2(f.control<QAction>(QString::fromLatin1(name))->isEnabled(), name);
    }
    QVERIFY(!f.control<QAction>(QStringLiteral("menu8"))->isEnabled());
    QVERIFY(f.control<QPushButton>(QStringLiteral("Command5"))->isEnabled());
    auto* categories = f.control<QComboBox>(QStringLiteral("Combo1"));
    QVERIFY(categories->isEnabled());
    QCOMPARE(entries(categories), QStringList({QStringLiteral("食費"), QStringLiteral("光熱費"),
                                               QStringLiteral("交通費")}));
    QCOMPARE(categories->currentText(), QStringLiteral("項目内容"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(),
             QStringLiteral("目標：月の食費は30000円以内におさえるぞ！"));
    QCOMPARE(f.state.ledgerName, std::string("家計簿"));
    QCOMPARE(f.state.startRowCount, uint8_t(7));
    QCOMPARE(f.state.leapYear, uint8_t(1));
    QCOMPARE(f.state.closingDay, uint8_t(25));
    QCOMPARE(f.state.autoLoad, uint8_t(1));
    QCOMPARE(f.state.lastCategoryIndex, uint8_t(2));
    QCOMPARE(f.state.targetPeriod, ledger::TargetPeriod::Month);
    QCOMPARE(f.state.targetItem, uint8_t(0));
    QCOMPARE(f.state.targetAmount, 30000.0f);
    QCOMPARE(f.state.ledgerLoaded, true);
    QCOMPARE(f.state.settingsDirty, true);
    QCOMPARE(f.state.dataDirty, true);
    QCOMPARE(readFile(QStringLiteral("M_sys")),
             QByteArray("1,\"\x89\xC6\x8C\x76\x95\xEB\"\r\n"));  // 家計簿 in CP932
    QVERIFY(!QFile::exists(QStringLiteral("家計簿.kzd")));
    QVERIFY(!QFile::exists(QStringLiteral("家計簿_L")));
    QTRY_COMPARE(QApplication::focusWidget(), f.main->amountBoxes[1]);

    // The next dialog is the loaded ledger's; unticked, it still rewrites the startup file.
    SettingsDialog* again = f.open();
    QVERIFY(!dialogControl<QLineEdit>(again, "Text3")->isEnabled());
    QVERIFY(dialogControl<QCheckBox>(again, "Check2")->isChecked());
    dialogControl<QCheckBox>(again, "Check2")->setChecked(false);
    QTest::mouseClick(dialogControl<QPushButton>(again, "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(readFile(QStringLiteral("M_sys")), QByteArray("0,\"\x89\xC6\x8C\x76\x95\xEB\"\r\n"));
    QCOMPARE(f.state.autoLoad, uint8_t(0));
}

void TestSettingsDialog::confirm_typedAmountTakenBeforeOK() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    pick(dialogControl<QComboBox>(d, "Combo2"), 2);  // 使ったお金
    auto* text2 = dialogControl<QLineEdit>(d, "Text2");
    retype(text2, QStringLiteral("1500"));
    QVERIFY(text2->hasFocus());
    dialogControl<QPushButton>(d, "Command1")->click();  // pressed without the focus moving
    QVERIFY(f.gone());
    QCOMPARE(f.state.targetAmount, 1500.0f);
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(),
             QStringLiteral("目標：1日の使ったお金は1500円以内におさえるぞ！"));
}

void TestSettingsDialog::confirm_unwritableStartupFileKeepsDialogOpen() {
    Fixture f;
    f.start();
    QVERIFY(QDir().mkdir(QStringLiteral("M_sys")));  // a folder in the file's place
    SettingsDialog* d = f.open();
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    const QStringList shown = shownTexts();
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown[0].startsWith(QStringLiteral("「M_sys」に書き込めませんでした。")),
             qPrintable(shown[0]));
    QVERIFY(!f.gone());
    QCOMPARE(f.state.ledgerLoaded, false);
    QCOMPARE(f.state.ledgerName, std::string());
    QCOMPARE(f.state.settingsDirty, false);
    QVERIFY(!f.control<QComboBox>(QStringLiteral("Combo1"))->isEnabled());
    QCOMPARE(f.control<QComboBox>(QStringLiteral("Combo1"))->count(), 0);
}

void TestSettingsDialog::newLedger_existingLedgersNameAskedFirst_data() {
    QTest::addColumn<QString>("existing");  // the file of household that exists
    QTest::addColumn<platform::Answer>("answer");
    QTest::newRow("data file, いいえ") << "household.kzd" << platform::Answer::No;
    QTest::newRow("settings file, いいえ") << "household_L" << platform::Answer::No;
    QTest::newRow("both, はい") << "" << platform::Answer::Yes;
}

// A new ledger given the name of a saved one would replace it at its first save.
void TestSettingsDialog::newLedger_existingLedgersNameAskedFirst() {
    QFETCH(QString, existing);
    QFETCH(platform::Answer, answer);
    Fixture f;
    Fixture::writeLedger(savedLedger(), {"食費", "光熱費", "交通費"}, 0, "household");
    if (existing == "household.kzd") QVERIFY(QFile::remove(QStringLiteral("household_L")));
    if (existing == "household_L") QVERIFY(QFile::remove(QStringLiteral("household.kzd")));
    f.start();  // not loaded: the startup file asks for nothing
    QVERIFY(!f.state.ledgerLoaded);
    QMap<QString, QByteArray> before = folderContents();
    SettingsDialog* d = f.open();
    auto* text3 = dialogControl<QLineEdit>(d, "Text3");
    retype(text3, QStringLiteral("household"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    platform::testing::queueAnswer(answer);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);

    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("ファイル名「household」の家計簿はすでにあります\r\n"
                                           "保存すると上書きされますが、この名前にしますか？"));
    QCOMPARE(shown[0].title, QStringLiteral("確認"));
    QCOMPARE(shown[0].icon, platform::Icon::Question);
    QCOMPARE(shown[0].buttons, platform::Buttons::YesNo);
    if (answer == platform::Answer::No) {
        // Back in the name box, nothing taken and nothing written.
        QVERIFY(!f.gone());
        QCOMPARE(QApplication::focusWidget(), text3);
        QCOMPARE(text3->selectedText(), QStringLiteral("household"));
        QCOMPARE(f.state.ledgerName, std::string());
        QVERIFY(!f.state.ledgerLoaded);
        QVERIFY(!f.control<QComboBox>(QStringLiteral("Combo1"))->isEnabled());
        QCOMPARE(folderContents(), before);
        return;
    }
    QVERIFY(f.gone());
    QCOMPARE(f.state.ledgerName, std::string("household"));
    // The ledger's files are only replaced by a save; the startup file names the ledger.
    QMap<QString, QByteArray> after = folderContents();
    QCOMPARE(after.take(QStringLiteral("M_sys")),
             QByteArray::fromStdString(ledger::formatStartupFile(0, "household")));
    before.remove(QStringLiteral("M_sys"));
    QCOMPARE(after, before);

    // Its files are now the loaded ledger's own: its OK asks nothing.
    QTest::mouseClick(dialogControl<QPushButton>(f.open(), "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(takeShown().size(), 0);
}

void TestSettingsDialog::newLedger_nameTooLongForTheFileSystemRefused() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* text3 = dialogControl<QLineEdit>(d, "Text3");
    QApplication::clipboard()->setText(QString(120, QChar(0x5BB6)));  // 家: 360 bytes
    text3->setFocus();
    press(text3, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(text3->text().size(), 120);
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QCOMPARE(shownTexts(),
             QStringList{QStringLiteral("ファイル名が長すぎます\r\nもっと短い名前にして下さい")});
    QVERIFY(!f.gone());
    QCOMPARE(f.state.ledgerName, std::string());
    QVERIFY(folderContents().isEmpty());

    // A long name that fits is taken, and saves.
    retype(text3, QString(70, QChar(0x5BB6)));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(shownTexts().isEmpty());
    QVERIFY(f.gone());
    QTest::mouseClick(f.control<QPushButton>(QStringLiteral("Command5")), Qt::LeftButton);
    QCOMPARE(takeShown().first().title, QStringLiteral("保存完了"));
    const QString name(70, QChar(0x5BB6));
    QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden),
             (QStringList{QStringLiteral("M_sys"), name + QStringLiteral(".kzd"),
                          name + QStringLiteral("_L")}));
}

void TestSettingsDialog::targetLine_itemWordFromCombo2_data() {
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("line");
    // Two categories: targetItemBox holds 食費, 光熱費, 使ったお金.
    QTest::newRow("day, first") << 0 << 0 << "目標：1日の食費は100円以内におさえるぞ！";
    QTest::newRow("year, second") << 2 << 1 << "目標：１年の光熱費は100円以内におさえるぞ！";
    QTest::newRow("all spending entry")
        << 1 << 2 << "目標：月の使ったお金は100円以内におさえるぞ！";
    // Past 使ったお金 the target names nothing, as the line of the loaded ledger says.
    QTest::newRow("one past Combo2") << 1 << 3 << "目標：月のは100円以内におさえるぞ！";
    QTest::newRow("beyond") << 1 << 4 << "目標：月のは100円以内におさえるぞ！";
    QTest::newRow("unknown period") << 5 << 0 << "目標：の食費は100円以内におさえるぞ！";
}

void TestSettingsDialog::targetLine_itemWordFromCombo2() {
    QFETCH(int, period);
    QFETCH(int, item);
    QFETCH(QString, line);
    Fixture f;
    f.start();
    f.state.targetPeriod = static_cast<ledger::TargetPeriod>(period);
    f.state.targetItem = static_cast<uint8_t>(item);
    f.state.targetAmount = 100;
    SettingsDialog* d = f.open();
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    retype(dialogControl<QComboBox>(d, "Combo1")->lineEdit(), QStringLiteral("x"));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(), line);
}

void TestSettingsDialog::target_allSpendingStaysAllSpending_data() {
    QTest::addColumn<QString>("edit");  // on the list 食費, 光熱費, 交通費
    QTest::addColumn<int>("categories");
    QTest::newRow("one removed") << "remove" << 2;
    QTest::newRow("one added") << "add" << 4;
    QTest::newRow("all removed, one added") << "replace" << 1;
    QTest::newRow("picked, then one removed") << "pick" << 2;
}

// A daily target of 5 for all spending, and a category list changed on OK: the target
// line and the colouring still mean all spending, now and after the next start.
void TestSettingsDialog::target_allSpendingStaysAllSpending() {
    QFETCH(QString, edit);
    QFETCH(int, categories);
    Fixture f;
    ledger::LedgerState saved = savedLedger();
    saved.targetPeriod = ledger::TargetPeriod::Day;
    saved.targetItem = edit == "pick" ? 0 : 3;
    saved.targetAmount = 5;
    Fixture::writeLedger(saved, {"食費", "光熱費", "交通費"}, 1, "household");
    f.start();
    SettingsDialog* d = f.open();
    auto* list = dialogControl<QListWidget>(d, "List1");
    if (edit == "pick") pick(dialogControl<QComboBox>(d, "Combo2"), 3);
    if (edit == "replace")
        QTest::mouseClick(dialogControl<QPushButton>(d, "Command4"), Qt::LeftButton);
    if (edit == "add" || edit == "replace") addCategory(d, QStringLiteral("雑費"));
    if (edit == "remove" || edit == "pick") {
        clickItem(list, 0);
        doubleClickItem(list, 0);
    }
    QCOMPARE(list->count(), categories);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());

    const QString line = QStringLiteral("目標：1日の使ったお金は5ドル以内におさえるぞ！");
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(), line);
    QCOMPARE(int(f.state.targetItem), categories);
    auto* money1 = f.control<QLineEdit>(QStringLiteral("money(1)"));
    money1->setFocus();
    type(money1, QStringLiteral("6"));
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label4"))->palette().color(QPalette::WindowText),
             QColor(255, 0, 0));

    // Saved and started again, the line still reads the same.
    QTest::mouseClick(f.control<QPushButton>(QStringLiteral("Command5")), Qt::LeftButton);
    takeShown();
    ledger::LedgerState again;
    MainWindow next(again);
    next.startUp();
    QCOMPARE(next.findChild<QLabel*>(QStringLiteral("Label7"))->text(), line);
}

void TestSettingsDialog::target_keepsPositionAndReadsAlikeEverywhere_data() {
    QTest::addColumn<int>("removed");  // the first names of a, b, c, d removed
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("colors");    // red of the total, then of rows 1 and 2
    QTest::addColumn<QString>("captions");  // rows 1 and 2
    QTest::addColumn<QString>("calendar");  // the month calendar's target, the day over it
    // The target stays on position 3: d, then all spending (one past b, c, d), then nothing.
    QTest::newRow("none removed") << 0 << "目標：1日のdは100円以内におさえるぞ！"
                                  << "black red black"
                                  << "d|c"
                                  << "目標：1日のdは100円以内　超えた日 1日|over";
    QTest::newRow("a removed") << 1 << "目標：1日の使ったお金は100円以内におさえるぞ！"
                               << "red black black"
                               << "|d"
                               << "目標：1日の使ったお金は100円以内　超えた日 1日|over";
    QTest::newRow("a and b removed") << 2 << "目標：1日のは100円以内におさえるぞ！"
                                     << "black black black"
                                     << "|"
                                     << "|";
}

// Categories a, b, c, d with a daily target of 100 on d; the day holds 150 on d and 30 on c.
// Names removed in the dialog leave the target on its position: after 更新＆ＯＫ the target
// line, the row captions and the colours say what they say once the ledger is saved and
// opened again, and the month calendar holds the same target against the day.
void TestSettingsDialog::target_keepsPositionAndReadsAlikeEverywhere() {
    QFETCH(int, removed);
    QFETCH(QString, line);
    QFETCH(QString, colors);
    QFETCH(QString, captions);
    QFETCH(QString, calendar);
    Fixture f;
    ledger::LedgerState saved = savedLedger();
    saved.currencyUnit = "円";
    saved.targetPeriod = ledger::TargetPeriod::Day;
    saved.targetItem = 3;
    saved.targetAmount = 100;
    saved.itemCodes[6][15][1] = 4;
    saved.itemAmounts[6][15][1] = 150;
    saved.itemCodes[6][15][2] = 3;
    saved.itemAmounts[6][15][2] = 30;
    Fixture::writeLedger(saved, {"a", "b", "c", "d"}, 1, "household");
    f.start();
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(),
             QStringLiteral("目標：1日のdは100円以内におさえるぞ！"));

    auto shown = [&f](QWidget* window) {
        auto red = [](const QLabel* label) {
            return label->palette().color(QPalette::WindowText) == QColor(255, 0, 0)
                       ? QStringLiteral("red")
                       : QStringLiteral("black");
        };
        const calendar::MonthView month =
            calendar::monthView(f.state, 2023, 6, QDate(2023, 6, 15), 15);
        int day = 0;
        while (month.cells[day].day != 15) ++day;
        auto* row1 = window->findChild<QLabel*>(QStringLiteral("Label(1)"));
        auto* row2 = window->findChild<QLabel*>(QStringLiteral("Label(2)"));
        return QStringList{window->findChild<QLabel*>(QStringLiteral("Label7"))->text(),
                           red(window->findChild<QLabel*>(QStringLiteral("Label4"))) +
                               QLatin1Char(' ') + red(row1) + QLatin1Char(' ') + red(row2),
                           row1->text() + QLatin1Char('|') + row2->text(),
                           month.target + (month.cells[day].overTarget ? "|over" : "|")};
    };
    QCOMPARE(shown(f.main.get()),
             (QStringList{QStringLiteral("目標：1日のdは100円以内におさえるぞ！"),
                          QStringLiteral("black red black"), QStringLiteral("d|c"),
                          QStringLiteral("目標：1日のdは100円以内　超えた日 1日|over")}));

    SettingsDialog* d = f.open();
    auto* list = dialogControl<QListWidget>(d, "List1");
    for (int i = 0; i < removed; ++i) {
        clickItem(list, 0);
        doubleClickItem(list, 0);
    }
    QCOMPARE(list->count(), 4 - removed);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());
    const QStringList expected{line, colors, captions, calendar};
    QCOMPARE(shown(f.main.get()), expected);

    // Saved, then opened again from the file list, which builds the line and rows anew.
    QTest::mouseClick(f.control<QPushButton>(QStringLiteral("Command5")), Qt::LeftButton);
    takeShown();
    f.control<QLabel>(QStringLiteral("Label7"))->clear();
    f.control<QAction>(QStringLiteral("menu4"))->trigger();
    auto* files = f.control<QListWidget>(QStringLiteral("File1"));
    const QList<QListWidgetItem*> found =
        files->findItems(QStringLiteral("household.kzd"), Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {},
                      files->visualItemRect(found.first()).center());
    QTest::mouseClick(f.control<QPushButton>(QStringLiteral("Command3")), Qt::LeftButton);
    QVERIFY(takeShown().isEmpty());
    QCOMPARE(shown(f.main.get()), expected);
}

void TestSettingsDialog::fileName_forbiddenCharactersRefused_data() {
    QTest::addColumn<QString>("character");
    for (const char* c : {"\"", "*", "+", ",", "/", ":", "<", ">", "?", "\\", "|"}) {
        QTest::newRow(c) << QString::fromLatin1(c);
    }
}

void TestSettingsDialog::fileName_forbiddenCharactersRefused() {
    QFETCH(QString, character);
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* text3 = dialogControl<QLineEdit>(d, "Text3");
    text3->setFocus();
    type(text3, QStringLiteral("ab") + character + QStringLiteral("c"));
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("それはファイル名に使えない文字です")});
    QCOMPARE(text3->text(), QStringLiteral("abc"));
}

void TestSettingsDialog::fileName_pastedCharactersCleaned() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* text3 = dialogControl<QLineEdit>(d, "Text3");
    text3->setFocus();
    QGuiApplication::clipboard()->setText(QStringLiteral("my\"book/2023:\t*a<b>?\\|+,x") +
                                          QChar(0x7F) + QChar(0x85));
    text3->paste();
    QCOMPARE(text3->text(), QStringLiteral("my”book2023abx"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(shownTexts().isEmpty());
    QVERIFY(f.gone());
    QCOMPARE(f.state.ledgerName, std::string("my”book2023abx"));

    // A character the startup file cannot hold is refused at OK like the eleven.
    Fixture g;
    g.start();
    d = g.open();
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("家計😀"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("それはファイル名に使えない文字です")});
    QVERIFY(!g.gone());
    QCOMPARE(g.state.ledgerLoaded, false);
}

void TestSettingsDialog::fileName_enterMovesToCategoryBox() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* text3 = dialogControl<QLineEdit>(d, "Text3");
    text3->setFocus();
    QTest::keyClicks(text3, QStringLiteral("book"));
    press(text3, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), dialogControl(d, "Text4"));
    QCOMPARE(text3->text(), QStringLiteral("book"));
    QVERIFY(!f.gone());
    QVERIFY(shownTexts().isEmpty());
}

void TestSettingsDialog::categories_fullListRefused() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    for (int i = 3; i <= 10; ++i) addCategory(d, QStringLiteral("項目%1").arg(i));
    auto* list = dialogControl<QListWidget>(d, "List1");
    QCOMPARE(list->count(), 10);
    QVERIFY(shownTexts().isEmpty());
    const QStringList listBefore = entries(list);
    const QStringList comboBefore = entries(dialogControl<QComboBox>(d, "Combo2"));
    QCOMPARE(comboBefore.size(), 11);
    QCOMPARE(comboBefore.last(), QStringLiteral("使ったお金"));

    addCategory(d, QStringLiteral("十一"));
    QCOMPARE(
        shownTexts(),
        QStringList{QStringLiteral("これ以上データは入りません\r必要ないものを削除してください")});
    clickItem(list, 4);
    dialogControl<QLineEdit>(d, "Text4")->setText(QStringLiteral("十一"));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command3"), Qt::LeftButton);
    QCOMPARE(shownTexts().size(), 1);
    QCOMPARE(entries(list), listBefore);
    QCOMPARE(entries(dialogControl<QComboBox>(d, "Combo2")), comboBefore);
}

void TestSettingsDialog::categories_insertAheadOfSelected() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* list = dialogControl<QListWidget>(d, "List1");
    auto* text4 = dialogControl<QLineEdit>(d, "Text4");
    addCategory(d, QStringLiteral("雑費"));  // nothing selected: appended
    QCOMPARE(entries(list), QStringList({QStringLiteral("食費"), QStringLiteral("光熱費"),
                                         QStringLiteral("雑費")}));

    retype(text4, QStringLiteral("残す"));
    clickItem(list, 1);  // 光熱費: the box's text is selected and focused, not replaced
    QCOMPARE(QApplication::focusWidget(), text4);
    QCOMPARE(text4->text(), QStringLiteral("残す"));
    QCOMPARE(text4->selectedText(), QStringLiteral("残す"));

    type(text4, QStringLiteral("交通費"));
    press(text4, Qt::Key_Return);
    QCOMPARE(text4->selectedText(), QStringLiteral("交通費"));  // stays, selected
    type(text4, QStringLiteral("医療費"));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command3"), Qt::LeftButton);
    const QStringList expected = {QStringLiteral("食費"), QStringLiteral("交通費"),
                                  QStringLiteral("医療費"), QStringLiteral("光熱費"),
                                  QStringLiteral("雑費")};
    QCOMPARE(entries(list), expected);
    QCOMPARE(entries(dialogControl<QComboBox>(d, "Combo2")),
             expected + QStringList{QStringLiteral("使ったお金")});
    QCOMPARE(list->selectedItems().size(), 1);
    QCOMPARE(list->selectedItems().first()->text(), QStringLiteral("光熱費"));

    // An empty box adds nothing, silently; the same name may be added twice.
    retype(text4, QString());
    text4->clear();
    press(text4, Qt::Key_Return);
    QCOMPARE(list->count(), 5);
    list->clearSelection();
    addCategory(d, QStringLiteral("食費"));
    QCOMPARE(list->count(), 6);
    QCOMPARE(list->item(5)->text(), QStringLiteral("食費"));
    QVERIFY(shownTexts().isEmpty());
    QVERIFY(!f.gone());  // Enter never pressed a button of the dialog
}

void TestSettingsDialog::categories_removeAndDoubleQuote() {
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    auto* list = dialogControl<QListWidget>(d, "List1");
    auto* combo2 = dialogControl<QComboBox>(d, "Combo2");
    addCategory(d, QStringLiteral("交通費"));
    doubleClickItem(list, 1);  // 光熱費
    QCOMPARE(entries(list), QStringList({QStringLiteral("食費"), QStringLiteral("交通費")}));
    QCOMPARE(entries(combo2), QStringList({QStringLiteral("食費"), QStringLiteral("交通費"),
                                           QStringLiteral("使ったお金")}));
    // The removed entry was the selected one: nothing is selected now, so a name is appended.
    QVERIFY(list->selectedItems().isEmpty());
    addCategory(d, QStringLiteral("雑費"));
    QCOMPARE(entries(list), QStringList({QStringLiteral("食費"), QStringLiteral("交通費"),
                                         QStringLiteral("雑費")}));
    doubleClickItem(list, 2);
    d->removeCategory();  // nothing selected: nothing removed
    QCOMPARE(list->count(), 2);
    // The Delete key removes the selected entry as the double click does.
    clickItem(list, 0);
    press(list, Qt::Key_Delete);
    QCOMPARE(entries(list), QStringList({QStringLiteral("交通費")}));
    QCOMPARE(entries(combo2),
             QStringList({QStringLiteral("交通費"), QStringLiteral("使ったお金")}));
    press(list, Qt::Key_Delete);  // nothing selected: nothing removed
    QCOMPARE(list->count(), 1);
    addCategory(d, QStringLiteral("雑費"));

    // The settings file cannot hold a double quote in a name: a pasted one is kept as ”.
    // A pasted line break or tab would break the name over lines: it becomes a space.
    auto* text4 = dialogControl<QLineEdit>(d, "Text4");
    retype(text4, QString());
    QApplication::clipboard()->setText(QStringLiteral("\"特別\"費\r\nA\tB\nC"));
    press(text4, Qt::Key_V, Qt::ControlModifier);
    press(text4, Qt::Key_Return);
    QCOMPARE(list->item(2)->text(), QStringLiteral("”特別”費 A B C"));
    QCOMPARE(combo2->itemText(2), QStringLiteral("”特別”費 A B C"));
    retype(dialogControl<QLineEdit>(d, "Text3"), QStringLiteral("household"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 0);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(f.main->categoryBox->itemText(2), QStringLiteral("”特別”費 A B C"));
    QCOMPARE(f.state.lastCategoryIndex, uint8_t(2));
}

void TestSettingsDialog::categories_removeKeepsStoredNumbers() {
    Fixture f;
    ledger::LedgerState saved = savedLedger();
    saved.itemCodes[3][10][2] = 3;  // 交通費
    Fixture::writeLedger(saved, {"食費", "光熱費", "交通費"}, 1, "household");
    const QByteArray data = readFile(QStringLiteral("household.kzd"));
    f.start();

    SettingsDialog* d = f.open();
    doubleClickItem(dialogControl<QListWidget>(d, "List1"), 1);  // 光熱費
    QCOMPARE(f.state.itemCodes[3][10][2], uint8_t(3));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command2"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(f.state.itemCodes[3][10][2], uint8_t(3));

    d = f.open();
    doubleClickItem(dialogControl<QListWidget>(d, "List1"), 1);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(f.state.itemCodes[3][10][2], uint8_t(3));
    f.main->saveLedger();
    QCOMPARE(readFile(QStringLiteral("household.kzd")), data);
}

void TestSettingsDialog::typedDoubleQuoteRefusedWithWarning_data() {
    QTest::addColumn<QString>("box");
    QTest::newRow("category name") << "Text4";
    QTest::newRow("currency word") << "Combo3";
}

void TestSettingsDialog::typedDoubleQuoteRefusedWithWarning() {
    QFETCH(QString, box);
    Fixture f;
    f.start();
    SettingsDialog* d = f.open();
    QWidget* w = dialogControl(d, qPrintable(box));
    auto* edit =
        box == "Combo3" ? qobject_cast<QComboBox*>(w)->lineEdit() : qobject_cast<QLineEdit*>(w);
    retype(edit, QStringLiteral("a\"b"));
    QCOMPARE(edit->text(), QStringLiteral("ab"));
    const QList<platform::ShownMessage> shown = takeShown();
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown[0].text, QStringLiteral("「\"」は使わないようにしてください"));
    QCOMPARE(shown[0].title, QStringLiteral("注意"));
    QCOMPARE(shown[0].icon, platform::Icon::Exclamation);
    QCOMPARE(shown[0].buttons, platform::Buttons::OK);
    if (box == "Combo3") QCOMPARE(f.state.currencyUnit, std::string("ab"));

    // Pasted, it becomes ” in the box, as the settings file keeps it, without a warning.
    QApplication::clipboard()->setText(QStringLiteral("\"c"));
    press(edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit->text(), QStringLiteral("ab”c"));
    QVERIFY(takeShown().isEmpty());
}

void TestSettingsDialog::categories_clearAllThenCancel() {
    Fixture f;
    Fixture::writeLedger(savedLedger(), {"食費", "光熱費", "交通費"}, 1, "household");
    f.start();
    SettingsDialog* d = f.open();
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command4"), Qt::LeftButton);
    QCOMPARE(dialogControl<QListWidget>(d, "List1")->count(), 0);
    QCOMPARE(entries(dialogControl<QComboBox>(d, "Combo2")),
             QStringList{QStringLiteral("使ったお金")});
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command2"), Qt::LeftButton);
    QVERIFY(f.gone());
    const QStringList names = {QStringLiteral("食費"), QStringLiteral("光熱費"),
                               QStringLiteral("交通費")};
    QCOMPARE(entries(f.main->categoryBox), names);
    d = f.open();
    QCOMPARE(entries(dialogControl<QListWidget>(d, "List1")), names);

    // 全削除 and new names: the stored numbers name the new entries in order.
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command4"), Qt::LeftButton);
    addCategory(d, QStringLiteral("家賃"));
    addCategory(d, QStringLiteral("電話"));
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(f.gone());
    QCOMPARE(entries(f.main->categoryBox),
             QStringList({QStringLiteral("家賃"), QStringLiteral("電話")}));
    QCOMPARE(f.state.lastCategoryIndex, uint8_t(1));
    QCOMPARE(f.state.targetItem, uint8_t(1));  // not renumbered: now 電話
    QCOMPARE(f.control<QLabel>(QStringLiteral("Label7"))->text(),
             QStringLiteral("目標：月の電話は30000ドル以内におさえるぞ！"));
}

void TestSettingsDialog::categories_emptyListRefused() {
    Fixture f;
    Fixture::writeLedger(savedLedger(), {"食費", "光熱費"}, 1, "household");
    f.start();
    SettingsDialog* d = f.open();
    doubleClickItem(dialogControl<QListWidget>(d, "List1"), 0);
    doubleClickItem(dialogControl<QListWidget>(d, "List1"), 0);
    QCOMPARE(dialogControl<QListWidget>(d, "List1")->count(), 0);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QCOMPARE(shownTexts(), QStringList{QStringLiteral("項目を一つ以上入れて下さい")});
    QVERIFY(!f.gone());
    QCOMPARE(f.main->categoryBox->count(), 2);
    QCOMPARE(f.state.lastCategoryIndex, uint8_t(1));
    QCOMPARE(f.state.settingsDirty, false);
}

void TestSettingsDialog::reopen_bringsForwardAndCloseBoxDiscards() {
    Fixture f;
    f.start();
    f.main->amountBoxes[3]->setFocus();
    SettingsDialog* d = f.open();
    addCategory(d, QStringLiteral("交通費"));
    f.main->openSettings();
    QCOMPARE(f.main->settingsDialog.data(), d);
    QCOMPARE(dialogControl<QListWidget>(d, "List1")->count(), 3);  // not filled again
    QCOMPARE(f.main->findChildren<SettingsDialog*>().size(), 1);

    retype(dialogControl<QLineEdit>(d, "Text2"), QStringLiteral("800"));
    d->close();  // the close box
    QVERIFY(f.gone());
    QCOMPARE(f.state.targetAmount, 800.0f);
    QVERIFY(!f.main->amountBoxes[1]->hasFocus());  // the focus is not moved to the first amount box
    QCOMPARE(f.main->categoryBox->count(), 0);
    QCOMPARE(f.state.ledgerLoaded, false);
}

// What Enter and Esc do, pressed where the focus is: Esc is キャンセル everywhere, Enter on
// a button presses it, and Enter elsewhere is 更新＆ＯＫ, but for the name box (on to the
// category name box) and the category name box (書き込む), which keep their own.
enum class AfterKey { Confirmed, Cancelled, Added, Cleared };
Q_DECLARE_METATYPE(AfterKey)

void TestSettingsDialog::keys_enterAndEscape_data() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<AfterKey>("after");
    const int none = Qt::NoModifier;
    const int keypad = Qt::KeypadModifier;
    const auto row = [](const char* name, const char* control, int key, int mods, AfterKey a) {
        QTest::newRow(name) << QString::fromLatin1(control) << key << mods << a;
    };
    row("Esc in the target amount", "Text2", Qt::Key_Escape, none, AfterKey::Cancelled);
    row("Esc in the category name", "Text4", Qt::Key_Escape, none, AfterKey::Cancelled);
    row("Esc in the currency word", "Combo3", Qt::Key_Escape, none, AfterKey::Cancelled);
    row("Esc in the category list", "List1", Qt::Key_Escape, none, AfterKey::Cancelled);
    row("Esc on 更新＆ＯＫ", "Command1", Qt::Key_Escape, none, AfterKey::Cancelled);
    row("Enter in the target amount", "Text2", Qt::Key_Return, none, AfterKey::Confirmed);
    row("keypad Enter in the target amount", "Text2", Qt::Key_Enter, keypad, AfterKey::Confirmed);
    row("Enter in the start rows", "Text1", Qt::Key_Return, none, AfterKey::Confirmed);
    row("Enter in the closing day", "Text5", Qt::Key_Return, none, AfterKey::Confirmed);
    row("Enter in the target period's text", "Combo1", Qt::Key_Return, none, AfterKey::Confirmed);
    row("Enter in the currency word", "Combo3", Qt::Key_Return, none, AfterKey::Confirmed);
    row("Enter on a check box", "Check1", Qt::Key_Return, none, AfterKey::Confirmed);
    row("Enter on 更新＆ＯＫ", "Command1", Qt::Key_Return, none, AfterKey::Confirmed);
    row("Enter on キャンセル", "Command2", Qt::Key_Return, none, AfterKey::Cancelled);
    row("keypad Enter on キャンセル", "Command2", Qt::Key_Enter, keypad, AfterKey::Cancelled);
    row("Enter on 書き込む", "Command3", Qt::Key_Return, none, AfterKey::Added);
    row("Enter on 全削除", "Command4", Qt::Key_Return, none, AfterKey::Cleared);
    row("Enter in the category name", "Text4", Qt::Key_Return, none, AfterKey::Added);
}

void TestSettingsDialog::keys_enterAndEscape() {
    QFETCH(QString, control);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(AfterKey, after);
    Fixture f;
    Fixture::writeLedger(savedLedger(), {"食費", "光熱費", "交通費"}, 1, "household");
    f.start();
    SettingsDialog* d = f.open();
    retype(dialogControl<QLineEdit>(d, "Text4"), QStringLiteral("医療費"));
    retype(dialogControl<QLineEdit>(d, "Text2"), QStringLiteral("800"));
    dialogControl<QCheckBox>(d, "Check1")->setChecked(false);
    takeShown();

    QWidget* target = d->findChild<QWidget*>(control);
    QVERIFY(target != nullptr);
    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QVERIFY(shownTexts().isEmpty());
    QCOMPARE(f.state.targetAmount, 800.0f);  // taken by OK and キャンセル alike
    const QStringList saved = {QStringLiteral("食費"), QStringLiteral("光熱費"),
                               QStringLiteral("交通費")};
    switch (after) {
        case AfterKey::Confirmed:
            QVERIFY(f.gone());
            QVERIFY(f.state.settingsDirty);
            QCOMPARE(f.state.leapYear, uint8_t(0));
            QCOMPARE(entries(f.control<QComboBox>(QStringLiteral("Combo1"))), saved);
            QTRY_COMPARE(QApplication::focusWidget(), f.main->amountBoxes[1]);
            break;
        case AfterKey::Cancelled:
            QVERIFY(f.gone());
            QVERIFY(!f.state.settingsDirty);
            QCOMPARE(f.state.leapYear, uint8_t(1));
            QTRY_COMPARE(QApplication::focusWidget(), f.main->amountBoxes[1]);
            break;
        case AfterKey::Added:
            QVERIFY(!f.gone());
            QCOMPARE(entries(dialogControl<QListWidget>(d, "List1")),
                     saved + QStringList{QStringLiteral("医療費")});
            break;
        case AfterKey::Cleared:
            QVERIFY(!f.gone());
            QCOMPARE(dialogControl<QListWidget>(d, "List1")->count(), 0);
            break;
    }
    if (after == AfterKey::Added || after == AfterKey::Cleared) {
        QVERIFY(!f.state.settingsDirty);
        QVERIFY(d->isVisible());
    }
}

// In a combo box's open list, Enter picks the highlighted entry and Esc closes the list:
// the dialog stays open with the pick taken.
void TestSettingsDialog::keys_openListTakesEnterAndEscape() {
    Fixture f;
    Fixture::writeLedger(savedLedger(), {"食費", "光熱費", "交通費"}, 1, "household");
    f.start();
    SettingsDialog* d = f.open();
    auto* combo1 = dialogControl<QComboBox>(d, "Combo1");
    combo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo1->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!combo1->view()->isVisible());
    QVERIFY(!f.gone());

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down, Qt::AltModifier);
    QTRY_VERIFY(combo1->view()->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);  // １年
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!combo1->view()->isVisible());
    QVERIFY(!f.gone());
    QCOMPARE(f.state.targetPeriod, ledger::TargetPeriod::Year);
    QCOMPARE(combo1->currentText(), QStringLiteral("１年"));
    QVERIFY(!f.state.settingsDirty);
}

// 新規 empties the ledger while the dialog is open for it: the dialog then shows the
// emptied ledger, with a name box to type the new name into and no target of the old
// ledger that the ledger no longer holds.
void TestSettingsDialog::newLedgerWhileOpen_showsTheEmptiedLedger() {
    Fixture f;
    Fixture::writeLedger(savedLedger(), {"住居", "交通費", "日用品"}, 1, "household");
    f.start();
    SettingsDialog* d = f.open();
    QVERIFY(!dialogControl<QLineEdit>(d, "Text3")->isEnabled());

    platform::testing::queueAnswer(platform::Answer::Yes);
    f.main->newLedgerAction->trigger();
    takeShown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d = f.main->settingsDialog;
    QVERIFY(d != nullptr && d->isVisible());
    QCOMPARE(f.main->findChildren<SettingsDialog*>().size(), 1);
    auto* text3 = dialogControl<QLineEdit>(d, "Text3");
    QVERIFY(text3->isEnabled());
    QVERIFY(text3->text().isEmpty());
    QCOMPARE(entries(dialogControl<QListWidget>(d, "List1")),
             (QStringList{QStringLiteral("食費"), QStringLiteral("光熱費")}));
    QVERIFY(dialogControl<QComboBox>(d, "Combo1")->currentText().isEmpty());
    QVERIFY(dialogControl<QLineEdit>(d, "Text2")->text().isEmpty());

    retype(text3, QStringLiteral("fresh"));
    pick(dialogControl<QComboBox>(d, "Combo1"), 1);
    QTest::mouseClick(dialogControl<QPushButton>(d, "Command1"), Qt::LeftButton);
    QVERIFY(takeShown().isEmpty());
    QVERIFY(f.gone());
    QCOMPARE(f.state.ledgerName, std::string("fresh"));
    QCOMPARE(f.state.targetPeriod, ledger::TargetPeriod::Month);
    QCOMPARE(f.state.targetAmount, 0.0f);
}

QTEST_MAIN(TestSettingsDialog)
#include "test_settingsdialog.moc"
