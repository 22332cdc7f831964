// The main window's construction: every control with its name, caption, initial state,
// colours, fonts and geometry; the menus; the hidden panels; and the wiring of the
// controls' events to the event procedures.
#include "mainwindow/MainWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProxyStyle>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>
#include <algorithm>

#include "document/LedgerDocument.h"
#include "mainwindow/AccessibleNames.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "mainwindow/SummaryKinds.h"
#include "platform/Accessible.h"
#include "platform/Fonts.h"
#include "platform/InputBoxes.h"
#include "platform/Twips.h"
#include "ui/Colors.h"

using platform::px;
using platform::twipRect;
using platform::uiFont;

namespace {

template <typename W>
W* named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    auto* label = named(new QLabel(caption, parent), name);
    label->setGeometry(twips);
    return label;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setGeometry(twips);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* makeDateBox(QWidget* parent, const QString& name, QRect twips) {
    auto* box = named(new platform::NumberBox(parent), name);
    box->setGeometry(twips);
    box->setReadOnly(true);
    box->setFont(uiFont(15.75, true));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

// How far an italic digit of the font leans past its advance, in pixels: the room a
// right-aligned number needs inside its label so that its last digit is drawn whole.
int digitOverhang(const QFont& font) {
    const QFontMetrics metrics(font);
    int overhang = 0;
    for (char digit = '0'; digit <= '9'; ++digit)
        overhang = std::max(overhang, -metrics.rightBearing(QChar::fromLatin1(digit)));
    return overhang;
}

// The menu bar takes a lone Alt (pressed and released with nothing between) as the key
// to its menus, as the desktop's own programs do, whatever the program's style. While it
// has the focus for the keys, its chosen menu is drawn highlighted as an open one is; a
// menu under the mouse alone keeps the style's look.
class KeyboardMenuBarStyle : public QProxyStyle {
  public:
    explicit KeyboardMenuBarStyle(QObject* owner) : QProxyStyle(QApplication::style()->name()) {
        setParent(owner);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuBarItem && item != nullptr && (item->state & State_Selected) &&
            widget != nullptr && widget->hasFocus()) {
            QStyleOptionMenuItem chosen = *item;
            chosen.state |= State_Sunken;
            QProxyStyle::drawControl(element, &chosen, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// A check box that toggles on a click anywhere in its rectangle, not only on the tick
// mark and the caption's text.
class WholeAreaCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

}  // namespace

// The icon lives in the gui library's resources, which a static library does not register
// by itself.
static void initResources() { Q_INIT_RESOURCE(resources); }

MainWindow::MainWindow(ledger::LedgerState& ledgerState, QWidget* parent)
    : QMainWindow(parent), state(ledgerState) {
    setObjectName(QStringLiteral("Form1"));
    initResources();
    setWindowTitle(mainwindow::kProductName);
    setWindowIcon(QIcon(QStringLiteral(":/mirutecho.png")));
    // Fixed single border: minimise button, no maximise button, no resizing.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(platform::defaultFont());
    makeDocument();
    buildWindow();
    buildMenus();
    enableCommands();
    resizeForRows();
    // The three panels stay hidden until a command shows them, so the start does not wait
    // for them: they are built after the window's first paint (paintEvent), or at once by
    // the first command that needs them. A window never shown gets them at the first turn
    // of the event loop.
    QTimer::singleShot(0, this, [this] {
        if (!isVisible()) buildPanels();
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildWindow() {
    auto* client = named(new QWidget(this), QStringLiteral("client"));
    setCentralWidget(client);
    setAcceptDrops(true);  // a statement file dropped on the window is imported

    // Date line: "←", the box, its unit, "→" for the month, and again for the day.
    auto dateHalf = [this, client](int left, int first, const QString& box, const QString& label,
                                   const QString& unit, QLineEdit*& text, QLabel*& unitLabel) {
        dateArrows[first] = makeButton(client, QStringLiteral("Command(%1)").arg(first),
                                       mainwindow::kLeft, twipRect(left, 120, 375, 375));
        text = makeDateBox(client, box, twipRect(left + 435, 120, 495, 405));
        unitLabel = makeLabel(client, label, unit, twipRect(left + 990, 120, 375, 375));
        unitLabel->setFont(uiFont(12, true));
        dateArrows[first + 1] =
            makeButton(client, QStringLiteral("Command(%1)").arg(first + 1), mainwindow::kRight,
                       twipRect(left + 1380, 120, 375, 375));
    };
    dateHalf(120, 1, QStringLiteral("Text1"), QStringLiteral("Label1"), mainwindow::kMonth,
             monthBox, monthUnitLabel);
    dateHalf(2100, 3, QStringLiteral("Text2"), QStringLiteral("Label2"), mainwindow::kDay, dayBox,
             dayUnitLabel);
    platform::setAccessibleName(dateArrows[1], mainwindow::kSpokenMonthBack);
    platform::setAccessibleName(dateArrows[2], mainwindow::kSpokenMonthForward);
    platform::setAccessibleName(dateArrows[3], mainwindow::kSpokenDayBack);
    platform::setAccessibleName(dateArrows[4], mainwindow::kSpokenDayForward);
    platform::setAccessibleName(monthBox, mainwindow::kSpokenMonth);
    platform::setAccessibleName(dayBox, mainwindow::kSpokenDay);
    for (int i = 1; i <= 4; ++i) {
        connect(dateArrows[i], &QPushButton::clicked, this, [this, i] { stepDate(i); });
    }

    // Target line.
    targetLine =
        makeLabel(client, QStringLiteral("Label7"), QString(), twipRect(120, 600, 4095, 255));
    ui::setBackColor(targetLine, mainwindow::kPanelGrey);
    ui::setTextColor(targetLine, mainwindow::kBlack);

    // Hint and memo line.
    categoryPickHint = makeLabel(client, QStringLiteral("Label5"), mainwindow::kCategoryPickHint,
                                 twipRect(120, 960, 2535, 375));
    ui::setBackColor(categoryPickHint, mainwindow::kPanelGrey);
    memoButton = makeButton(client, QStringLiteral("Command4"), mainwindow::kMemoButton,
                            twipRect(2760, 960, 1095, 375));
    ui::setButtonColor(memoButton, mainwindow::kMemoBack);
    memoMarker = makeLabel(client, QStringLiteral("Label8"), mainwindow::kMemoMarker,
                           twipRect(3900, 960, 315, 375));
    memoMarker->setFont(uiFont(12));
    memoMarker->setAlignment(Qt::AlignCenter);
    ui::setBackColor(memoMarker, mainwindow::kMemoBack);
    ui::setTextColor(memoMarker, mainwindow::kRed);
    memoMarker->hide();
    connect(memoButton, &QPushButton::clicked, this, [this] { toggleMemoWindow(); });
    platform::setAccessibleName(memoMarker, mainwindow::kSpokenMemoMarker);

    // Category line.
    categoryBox = named(new QComboBox(client), QStringLiteral("Combo1"));
    categoryBox->setGeometry(twipRect(120, 1440, 2055, 375));
    // Only a pick from the list gives a row its category, not a typed name.
    platform::connectListPicks(categoryBox, this,
                               [this](int position) { chooseCategory(position); });
    categoryBox->setInsertPolicy(QComboBox::NoInsert);
    categoryBox->setEditText(mainwindow::kCategoryHint);
    platform::setAccessibleName(categoryBox, mainwindow::kSpokenCategory);
    categoryBox->view()->installEventFilter(this);
    saveButton = makeButton(client, QStringLiteral("Command5"), mainwindow::kSave,
                            twipRect(2880, 1440, 1335, 375));
    connect(saveButton, &QPushButton::clicked, this, [this] { onSaveButtonClicked(); });

    // Row tools line.
    rowHint = makeLabel(client, QStringLiteral("Label6"), mainwindow::kRowHint,
                        twipRect(120, 1920, 2055, 375));
    rowHint->setWordWrap(true);
    rowHint->setFont(uiFont(8));
    ui::setBackColor(rowHint, mainwindow::kPanelGrey);
    addRowButton = makeButton(client, QStringLiteral("Command1"), mainwindow::kAddRow,
                              twipRect(2280, 1920, 495, 375));
    removeRowButton = makeButton(client, QStringLiteral("Command2"), mainwindow::kRemoveRow,
                                 twipRect(2880, 1920, 495, 375));
    platform::setAccessibleName(addRowButton, mainwindow::kSpokenAddRow);
    platform::setAccessibleName(removeRowButton, mainwindow::kSpokenRemoveRow);
    connect(addRowButton, &QPushButton::clicked, this, [this] { addRow(); });
    connect(removeRowButton, &QPushButton::clicked, this, [this] { removeRow(); });

    // Entry rows 1..5 (6..10 are made by addRow).
    for (int i = 1; i <= ledger::kMinRows; ++i) {
        const int top = mainwindow::kRowTop + 480 * (i - 1);
        rowCaptions[i] = makeRowLabel(i);
        rowCaptions[i]->setGeometry(twipRect(mainwindow::kCaptionLeft, top,
                                             mainwindow::kCaptionWidth, mainwindow::kRowHeight));
        amountBoxes[i] = makeAmountBox(i);
        amountBoxes[i]->setGeometry(twipRect(mainwindow::kAmountLeft, top, mainwindow::kAmountWidth,
                                             mainwindow::kRowHeight));
    }

    // Total line.
    totalCaption = makeLabel(client, QStringLiteral("Label3"), mainwindow::kTotalCaption,
                             twipRect(120, mainwindow::kTotalTop, 1335, 375));
    totalCaption->setFont(uiFont(15.75, true));
    ui::setBackColor(totalCaption, mainwindow::kTotalBack);
    totalLine = makeLabel(client, QStringLiteral("Label4"), mainwindow::kZero,
                          twipRect(1440, mainwindow::kTotalTop, 2775, 375));
    totalLine->setFont(uiFont(14.25, true, true));
    totalLine->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setBackColor(totalLine, mainwindow::kTotalBack);
    ui::setTextColor(totalLine, mainwindow::kBlack);
    totalLine->setAccessibleName(mainwindow::kSpokenTotal + QLatin1Char(' '));

    // The text stays right-aligned in the line's own rectangle, the lean of its last digit
    // inside it.
    totalLine->setIndent(digitOverhang(totalLine->font()));
}

RowLabel* MainWindow::makeRowLabel(int index) {
    auto* label = new RowLabel(index, centralWidget());
    label->setAccessibleDescription(mainwindow::spokenRowCaption(index));
    label->setFont(uiFont(12, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ui::setBackColor(label, mainwindow::kWhite);
    ui::setTextColor(label, mainwindow::kBlack);
    connect(label, &RowLabel::clicked, this, [this](int i) { selectRow(i); });
    connect(label, &RowLabel::captionChanged, this, [this](int i) {
        if (amountBoxes[i] != nullptr) sayRowCategory(i);
    });
    connect(label, &RowLabel::doubleClicked, this, [this](int i) { clearRowCategory(i); });
    return label;
}

QLineEdit* MainWindow::makeAmountBox(int index) {
    QLineEdit* box =
        named(new platform::NumberBox(centralWidget()), QStringLiteral("money(%1)").arg(index));
    platform::setAccessibleName(box, mainwindow::spokenAmount(index));
    box->setFont(uiFont(12, true));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setAcceptDrops(false);  // typing and pasting are limited; dropping is not offered
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, index] { onAmountChanged(index); });
    // What the person changes of the text (typed, deleted, pasted, cut, undone) marks the
    // ledger as changed; the program's own texts do not. textEdited comes before
    // textChanged, so onAmountChanged tells the document of a change already marked.
    connect(box, &QLineEdit::textEdited, this, [this] { state.dataDirty = true; });
    return box;
}

namespace {

// The panels are flat grey frames with their caption in the top border; the toolkit's
// own group box would shade the inside a little darker than the panel grey.
QGroupBox* makePanel(QWidget* parent, const QString& name, const QString& caption) {
    auto* panel = new QGroupBox(caption, parent);
    panel->setObjectName(name);
    ui::setBackColor(panel, mainwindow::kPanelGrey);
    panel->setStyleSheet(
        QStringLiteral(
            "QGroupBox#%1 { background-color: rgb(224, 224, 224); border: 1px solid rgb(160, 160, "
            "160);"
            " margin-top: 0px; padding-top: 0px; }"
            " QGroupBox#%1::title { subcontrol-origin: border; subcontrol-position: top left;"
            " left: 6px; padding: 0px 2px; }")
            .arg(name));
    return panel;
}

}  // namespace

void MainWindow::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!panelsBuilt() && !panelsAsked) {
        panelsAsked = true;
        QTimer::singleShot(0, this, [this] { buildPanels(); });
    }
    if (!calendarAsked) {
        calendarAsked = true;
        QTimer::singleShot(0, this, [this] { prepareMonthCalendar(); });
    }
}

void MainWindow::buildPanels() {
    if (panelsBuilt()) return;
    QWidget* client = centralWidget();

    // fileListPanel: the file list.
    fileListPanel = makePanel(client, QStringLiteral("Frame1"), mainwindow::kFileListTitle);
    fileListPanel->setGeometry(twipRect(mainwindow::kPanelLeft, mainwindow::kPanelTop,
                                        mainwindow::kPanelWidth, mainwindow::kPanelHeight));
    fileList = named(new QListWidget(fileListPanel), QStringLiteral("File1"));
    platform::setAccessibleName(fileList, mainwindow::kSpokenFileList);
    fileList->setGeometry(twipRect(240, 360, 3615, 2115));
    fileList->setFont(uiFont(11.25));
    fileList->setProperty("pattern", mainwindow::kFilePattern);
    fileList->installEventFilter(this);
    readFileButton = makeButton(fileListPanel, QStringLiteral("Command3"), mainwindow::kRead,
                                twipRect(480, 2760, 1335, 495));
    cancelFileListButton = makeButton(fileListPanel, QStringLiteral("Command6"),
                                      mainwindow::kCancel, twipRect(2160, 2760, 1335, 495));
    connect(fileList, &QListWidget::itemClicked, this, [this] { onFileListClicked(); });
    connect(readFileButton, &QPushButton::clicked, this, [this] { readChosenFile(); });
    connect(cancelFileListButton, &QPushButton::clicked, this, [this] { closeFileList(); });
    fileListPanel->hide();

    // favoriteRowsPanel: the favourite rows.
    favoriteRowsPanel = makePanel(client, QStringLiteral("Frame2"), mainwindow::kFavoriteRowsTitle);
    favoriteRowsPanel->setGeometry(twipRect(mainwindow::kPanelLeft, mainwindow::kPanelTop,
                                            mainwindow::kPanelWidth, mainwindow::kPanelHeight));
    for (int k = 0; k < 10; ++k) {
        favoriteChecks[k] =
            named(new WholeAreaCheckBox(favoriteRowsPanel), QStringLiteral("Check(%1)").arg(k));
        favoriteChecks[k]->setAccessibleDescription(mainwindow::spokenFavoriteRow(k + 1));
        favoriteChecks[k]->setGeometry(twipRect(360, 480 + 360 * k, 1935, 255));
        ui::setBackColor(favoriteChecks[k], mainwindow::kPanelGrey);
        favoriteChecks[k]->setEnabled(false);
    }
    favoriteRowsOkButton = makeButton(favoriteRowsPanel, QStringLiteral("Command7"),
                                      mainwindow::kOK, twipRect(2640, 2520, 1335, 495));
    favoriteRowsCancelButton = makeButton(favoriteRowsPanel, QStringLiteral("Command8"),
                                          mainwindow::kCancel, twipRect(2640, 3240, 1335, 495));
    connect(favoriteRowsOkButton, &QPushButton::clicked, this, [this] { confirmFavoriteRows(); });
    connect(favoriteRowsCancelButton, &QPushButton::clicked, this,
            [this] { closeFavoriteRowsPanel(); });
    favoriteRowsPanel->hide();

    // dateRangePanel: the date-range summary (its behaviour belongs to the summaries).
    dateRangePanel = makePanel(client, QStringLiteral("Frame3"), mainwindow::kDateRangeTitle);
    dateRangePanel->setGeometry(twipRect(120, 120, 4095, 1695));
    auto rangeBox = [this](const QString& name, int left, int top) {
        QLineEdit* box = named(new platform::NumberBox(dateRangePanel), name);
        box->setGeometry(twipRect(left, top, 375, 375));
        box->setFont(uiFont(12, true));
        return box;
    };
    auto rangeLabel = [this](const QString& name, const QString& caption, int left, int top,
                             int width) {
        QLabel* label = makeLabel(dateRangePanel, name, caption, twipRect(left, top, width, 375));
        label->setFont(uiFont(9.75, true));
        // The panel's style sheet keeps its palette from its children: the label holds the
        // panel's grey and the black text itself.
        ui::setBackColor(label, mainwindow::kPanelGrey);
        return label;
    };
    rangeStartMonthBox = rangeBox(QStringLiteral("Text3"), 360, 240);
    platform::setAccessibleName(rangeStartMonthBox, mainwindow::kSpokenRangeStartMonth);
    rangeStartMonthUnit = rangeLabel(QStringLiteral("Label9"), mainwindow::kMonth, 780, 240, 375);
    rangeStartDayBox = rangeBox(QStringLiteral("Text4"), 1200, 240);
    platform::setAccessibleName(rangeStartDayBox, mainwindow::kSpokenRangeStartDay);
    rangeStartDayUnit = rangeLabel(QStringLiteral("Label11"), mainwindow::kFromDay, 1620, 240, 855);
    rangeEndMonthBox = rangeBox(QStringLiteral("Text5"), 720, 840);
    platform::setAccessibleName(rangeEndMonthBox, mainwindow::kSpokenRangeEndMonth);
    rangeEndMonthUnit = rangeLabel(QStringLiteral("Label10"), mainwindow::kMonth, 1140, 840, 375);
    rangeEndDayBox = rangeBox(QStringLiteral("Text6"), 1560, 840);
    platform::setAccessibleName(rangeEndDayBox, mainwindow::kSpokenRangeEndDay);
    rangeEndDayUnit = rangeLabel(QStringLiteral("Label12"), mainwindow::kToDay, 1980, 840, 855);
    rangeSumButton = makeButton(dateRangePanel, QStringLiteral("Command9"), mainwindow::kSum,
                                twipRect(3000, 720, 975, 375));
    rangeCloseButton = makeButton(dateRangePanel, QStringLiteral("Command10"), mainwindow::kClose,
                                  twipRect(3000, 1200, 975, 375));
    for (QLineEdit* box :
         {rangeStartMonthBox, rangeStartDayBox, rangeEndMonthBox, rangeEndDayBox}) {
        connect(box, &QLineEdit::returnPressed, this, [this, box] { onRangeBoxEnter(box); });
    }
    connect(rangeSumButton, &QPushButton::clicked, this, [this] { sumDateRange(); });
    connect(rangeCloseButton, &QPushButton::clicked, this, [this] { closeDateRangePanel(); });
    dateRangePanel->hide();
    for (QGroupBox* panel : {fileListPanel, favoriteRowsPanel, dateRangePanel})
        followPanelCover(panel);
}

void MainWindow::buildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menubar"));
    auto menu = [bar](const QString& name, const QString& title) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name + QStringLiteral("Action"));
        return m;
    };
    // Which entries are enabled is the table's (enableCommands, Commands.cpp).
    auto item = [this](QMenu* m, const QString& name, const QString& caption) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        a->setParent(this);  // found by findChild<QAction*> on the window
        return a;
    };
    auto separator = [this](QMenu* m, const QString& name) {
        QAction* a = m->addSeparator();
        a->setObjectName(name);
        a->setParent(this);
        return a;
    };

    fileMenu = menu(QStringLiteral("menu00"), mainwindow::kFileMenu);
    newLedgerAction = item(fileMenu, QStringLiteral("menu1"), mainwindow::kNewLedger);
    openAction = item(fileMenu, QStringLiteral("menu4"), mainwindow::kOpenFromFile);
    separatorBeforeSave = separator(fileMenu, QStringLiteral("haihun1"));
    saveAction = item(fileMenu, QStringLiteral("menu3"), mainwindow::kSaveToFile);
    separatorBeforeQuit = separator(fileMenu, QStringLiteral("haihun2"));
    quitAction = item(fileMenu, QStringLiteral("end"), mainwindow::kQuit);
    yearToolsSeparator = separator(fileMenu, QStringLiteral("yearToolsSeparator"));
    exportCsvAction = item(fileMenu, QStringLiteral("exportCsv"), mainwindow::kExportCsv);
    importStatementAction =
        item(fileMenu, QStringLiteral("importStatement"), mainwindow::kImportStatement);
    nextYearAction = item(fileMenu, QStringLiteral("nextYearLedger"), mainwindow::kNextYear);
    printSeparator = separator(fileMenu, QStringLiteral("printSeparator"));
    printAction = item(fileMenu, QStringLiteral("printMonth"), mainwindow::kPrint);
    exportPdfAction = item(fileMenu, QStringLiteral("exportPdf"), mainwindow::kExportPdf);
    restoreSeparator = separator(fileMenu, QStringLiteral("restoreSeparator"));
    restoreAction = item(fileMenu, QStringLiteral("restoreBackup"), mainwindow::kRestoreBackup);

    settingsMenu = menu(QStringLiteral("menu01"), mainwindow::kSettingsMenu);
    generalSettingsAction =
        item(settingsMenu, QStringLiteral("menu6"), mainwindow::kGeneralSettings);
    favoriteRowsAction = item(settingsMenu, QStringLiteral("menu7"), mainwindow::kFavoriteRows);

    summaryMenu = menu(QStringLiteral("menu02"), mainwindow::kSummaryMenu);
    monthSummaryAction =
        item(summaryMenu, QStringLiteral("menu2"), mainwindow::kMonthSummarySuffix);
    yearSummaryAction = item(summaryMenu, QStringLiteral("menu5"), mainwindow::kYearSummary);
    closingDaySummaryAction =
        item(summaryMenu, QStringLiteral("menu8"), mainwindow::kClosingDaySummary);
    dateRangeSummaryAction =
        item(summaryMenu, QStringLiteral("menu9"), mainwindow::kDateRangeSummary);

    viewMenu = menu(QStringLiteral("viewMenu"), mainwindow::kViewMenu);
    previousDayAction = item(viewMenu, QStringLiteral("previousDay"), mainwindow::kPreviousDay);
    nextDayAction = item(viewMenu, QStringLiteral("nextDay"), mainwindow::kNextDay);
    previousMonthAction =
        item(viewMenu, QStringLiteral("previousMonth"), mainwindow::kPreviousMonth);
    nextMonthAction = item(viewMenu, QStringLiteral("nextMonth"), mainwindow::kNextMonth);
    todayAction = item(viewMenu, QStringLiteral("today"), mainwindow::kToday);
    memoSeparator = separator(viewMenu, QStringLiteral("memoSeparator"));
    memoAction = item(viewMenu, QStringLiteral("writeMemo"), mainwindow::kWriteMemo);

    helpMenu = menu(QStringLiteral("menu03"), mainwindow::kHelpMenu);
    helpFileAction = item(helpMenu, QStringLiteral("menu10"), mainwindow::kHelpFile);
    separatorBeforeVersion = separator(helpMenu, QStringLiteral("haihun3"));
    versionAction = item(helpMenu, QStringLiteral("menu11"), mainwindow::kVersionInfo);

    chartSeparator = separator(summaryMenu, QStringLiteral("chartSeparator"));
    chartAction = item(summaryMenu, QStringLiteral("showChart"), mainwindow::kShowChart);
    calendarAction = item(summaryMenu, QStringLiteral("showCalendar"), mainwindow::kShowCalendar);

    // The desktop's usual keys, shown in the menus beside the captions.
    newLedgerAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    quitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    helpFileAction->setShortcut(QKeySequence(Qt::Key_F1));
    // Those of calendars and spreadsheets for the date arrows; Alt+↑ and Alt+↓ stay the
    // amount boxes' own (Alt+↓ opens the category list).
    previousDayAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    nextDayAction->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    previousMonthAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageUp));
    nextMonthAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_PageDown));
    todayAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Home));
    memoAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    importStatementAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    // F10 opens the first menu, as in the desktop's own programs; a lone Alt puts the focus
    // on the menu bar (its style below).
    firstMenuAction = new QAction(this);
    firstMenuAction->setObjectName(QStringLiteral("openFirstMenu"));
    firstMenuAction->setShortcut(QKeySequence(Qt::Key_F10));
    addAction(firstMenuAction);
    bar->setStyle(new KeyboardMenuBarStyle(bar));
    programKeys = {newLedgerAction, openAction,        saveAction,    quitAction,
                   helpFileAction,  previousDayAction, nextDayAction, previousMonthAction,
                   nextMonthAction, todayAction,       memoAction,    firstMenuAction};

    connect(newLedgerAction, &QAction::triggered, this, [this] { newLedger(); });
    connect(openAction, &QAction::triggered, this, [this] { showFileList(); });
    connect(saveAction, &QAction::triggered, this, [this] { saveLedger(); });
    connect(quitAction, &QAction::triggered, this, [this] { quit(); });
    connect(exportCsvAction, &QAction::triggered, this, [this] { exportYearCsv(); });
    connect(importStatementAction, &QAction::triggered, this, [this] { importStatement(); });
    connect(nextYearAction, &QAction::triggered, this, [this] { startNextYear(); });
    connect(printAction, &QAction::triggered, this, [this] { printMonths(); });
    connect(exportPdfAction, &QAction::triggered, this, [this] { exportMonthPdf(); });
    connect(restoreAction, &QAction::triggered, this, [this] { showRestoreWindow(); });
    connect(generalSettingsAction, &QAction::triggered, this, [this] { openSettings(); });
    connect(favoriteRowsAction, &QAction::triggered, this, [this] { showFavoriteRows(); });
    for (const mainwindow::SummaryKind& kind : mainwindow::summaryKinds()) {
        if (kind.action == nullptr) continue;
        connect(this->*kind.action, &QAction::triggered, this,
                [this, ask = kind.ask] { (this->*ask)(); });
    }
    connect(summaryMenu, &QMenu::aboutToShow, this, [this] { openSummaryMenu(); });
    connect(chartAction, &QAction::triggered, this, [this] { showSummaryChart(); });
    connect(calendarAction, &QAction::triggered, this, [this] { showMonthCalendar(); });
    connect(helpFileAction, &QAction::triggered, this, [this] { openHelpFile(); });
    connect(versionAction, &QAction::triggered, this, [this] { showVersionInfo(); });
    connect(previousDayAction, &QAction::triggered, this, [this] { stepDateByKey(3); });
    connect(nextDayAction, &QAction::triggered, this, [this] { stepDateByKey(4); });
    connect(previousMonthAction, &QAction::triggered, this, [this] { stepDateByKey(1); });
    connect(nextMonthAction, &QAction::triggered, this, [this] { stepDateByKey(2); });
    connect(todayAction, &QAction::triggered, this, [this] { showToday(); });
    connect(memoAction, &QAction::triggered, this, [this] { writeMemo(); });
    connect(firstMenuAction, &QAction::triggered, this, [this] { openFirstMenu(); });
    // The file list opens in this window.
    connect(openAction, &QAction::triggered, this, [this] { comeForward(); });
}

void MainWindow::shareProgramKeys(QWidget* window) { window->addActions(programKeys); }

bool MainWindow::isProgramKey(const QKeyEvent* event) const {
    const QKeySequence pressed(event->keyCombination());
    return std::any_of(programKeys.begin(), programKeys.end(), [&pressed](const QAction* a) {
        return a->isEnabled() && a->shortcut() == pressed;
    });
}

void MainWindow::comeForward() {
    if (isActiveWindow()) return;
    activateWindow();
    raise();
}

void MainWindow::openFirstMenu() {
    comeForward();
    menuBar()->setActiveAction(fileMenu->menuAction());
}

int MainWindow::panelHeight() const {
    return platform::px(mainwindow::kPanelHeight + (state.rowCount - ledger::kMinRows) * rowStep);
}

// The client area is 4335 twips wide and 5430 high with five rows, rowStep higher per
// further row; the window is fixed to it (plus the menu bar).
void MainWindow::resizeForRows() {
    const int step = rowStep != 0 ? rowStep : 480;
    const int extra = state.rowCount > ledger::kMinRows ? (state.rowCount - ledger::kMinRows) : 0;
    QWidget* client = centralWidget();
    const QSize size(px(mainwindow::kClientWidth), px(mainwindow::kClientHeight + extra * step));
    client->setFixedSize(size);
    setFixedSize(size.width(), size.height() + menuBar()->sizeHint().height());
}

void MainWindow::changeEvent(QEvent* event) {
    // Network and FUSE file systems do not always tell of changes: the files are looked at
    // whenever the window is activated.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) document->lookAgainSoon();
    QMainWindow::changeEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // At the end of the session the recovery copy holds what is unsaved; nothing is asked.
    if (document->endingForSession() || mayClose()) {
        event->accept();
    } else {
        event->ignore();
    }
}

int MainWindow::rowOf(QObject* watched) const {
    for (int i = 1; i <= ledger::kMaxRows; ++i) {
        if (amountBoxes[i] != nullptr && amountBoxes[i] == watched) return i;
    }
    return 0;
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool middleRelease = type == QEvent::MouseButtonRelease &&
                               static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    if (type == QEvent::Show || type == QEvent::Hide) {
        for (QGroupBox* panel : {fileListPanel, favoriteRowsPanel, dateRangePanel}) {
            if (watched != panel) continue;
            if (type == QEvent::Show) {
                coverWithPanel(panel);
            } else {
                uncoverPanel(panel);
            }
            followPanelKeys();
        }
    }
    // The program's keys go to the program, not to an amount box that has a use of its own
    // for one (Ctrl+Home, the start of the line).
    if (type == QEvent::ShortcutOverride && rowOf(watched) != 0 &&
        isProgramKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (type != QEvent::KeyPress && type != QEvent::ContextMenu && !middleRelease) {
        return QMainWindow::eventFilter(watched, event);
    }
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter in the file list reads the highlighted file, as 読み出す does.
        if (watched == fileList && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            readChosenFile();
            return true;
        }
        if (watched == categoryBox->view() && key == Qt::Key_Escape) closeCategoryListForRow();
    }
    const int row = rowOf(watched);
    if (row == 0) return QMainWindow::eventFilter(watched, event);
    if (type == QEvent::KeyPress) return amountKeyDown(row, static_cast<QKeyEvent*>(event));
    if (type == QEvent::ContextMenu) {
        showAmountContextMenu(row, static_cast<QContextMenuEvent*>(event));
        return true;
    }
    // The middle button pastes the X11 selection; it is cut to the typing limit like any
    // other paste, and marks the ledger as changed like a typed paste.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return false;
    const QString before = amountBoxes[row]->text();
    amountBoxes[row]->deselect();
    pasteLimited(row, clipboard->text(QClipboard::Selection));
    if (amountBoxes[row]->text() != before) {
        state.dataDirty = true;
        document->noteChange();
    }
    return true;
}
