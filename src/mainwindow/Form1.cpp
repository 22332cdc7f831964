// The main window's construction: every control with its name, caption, initial state,
// colours, fonts and geometry; the menus; the hidden panels; and the wiring of the
// controls' events to the event procedures.
#include "mainwindow/Form1.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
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
#include <QPushButton>

#include "mainwindow/Colors.h"
#include "mainwindow/Form1Texts.h"
#include "mainwindow/RowLabel.h"
#include "platform/Fonts.h"
#include "platform/Twips.h"

using platform::Px;
using platform::TwipRect;
using platform::UiFont;

namespace {

template <typename W>
W* Named(W* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    auto* label = Named(new QLabel(caption, parent), name);
    label->setGeometry(twips);
    return label;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption, QRect twips) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(twips);
    button->setAutoDefault(false);
    return button;
}

QLineEdit* MakeDateBox(QWidget* parent, const QString& name, QRect twips) {
    auto* box = Named(new QLineEdit(parent), name);
    box->setGeometry(twips);
    box->setReadOnly(true);
    box->setFont(UiFont(15.75, true));
    box->setAlignment(Qt::AlignCenter);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    return box;
}

}  // namespace

// The icon lives in the gui library's resources, which a static library does not register
// by itself.
static void InitResources() { Q_INIT_RESOURCE(resources); }

Form1::Form1(ledger::Module1& state, QWidget* parent) : QMainWindow(parent), M(state) {
    setObjectName(QStringLiteral("Form1"));
    InitResources();
    setWindowTitle(form1::kProductName);
    setWindowIcon(QIcon(QStringLiteral(":/mirutecho.png")));
    // Fixed single border: minimise button, no maximise button, no resizing.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFont(platform::DefaultFont());
    BuildWindow();
    BuildPanels();
    BuildMenus();
    ResizeForRows();
}

Form1::~Form1() = default;

void Form1::BuildWindow() {
    auto* client = Named(new QWidget(this), QStringLiteral("client"));
    setCentralWidget(client);

    // Date line: "←", the box, its unit, "→" for the month, and again for the day.
    auto dateHalf = [this, client](int left, int first, const QString& box, const QString& label,
                                   const QString& unit, QLineEdit*& text, QLabel*& unitLabel) {
        Command[first] = MakeButton(client, QStringLiteral("Command(%1)").arg(first), form1::kLeft,
                                    TwipRect(left, 120, 375, 375));
        text = MakeDateBox(client, box, TwipRect(left + 435, 120, 495, 405));
        unitLabel = MakeLabel(client, label, unit, TwipRect(left + 990, 120, 375, 375));
        unitLabel->setFont(UiFont(12, true));
        Command[first + 1] = MakeButton(client, QStringLiteral("Command(%1)").arg(first + 1),
                                        form1::kRight, TwipRect(left + 1380, 120, 375, 375));
    };
    dateHalf(120, 1, QStringLiteral("Text1"), QStringLiteral("Label1"), form1::kMonth, Text1,
             Label1);
    dateHalf(2100, 3, QStringLiteral("Text2"), QStringLiteral("Label2"), form1::kDay, Text2,
             Label2);
    for (int i = 1; i <= 4; ++i) {
        connect(Command[i], &QPushButton::clicked, this, [this, i] { Command_Click(i); });
    }

    // Target line.
    Label7 = MakeLabel(client, QStringLiteral("Label7"), QString(), TwipRect(120, 600, 4095, 255));
    form1::SetBackColor(Label7, form1::kGrey);
    form1::SetTextColor(Label7, form1::kBlack);

    // Hint and memo line.
    Label5 =
        MakeLabel(client, QStringLiteral("Label5"), form1::kHint, TwipRect(120, 960, 2535, 375));
    form1::SetBackColor(Label5, form1::kGrey);
    Command4 = MakeButton(client, QStringLiteral("Command4"), form1::kMemoButton,
                          TwipRect(2760, 960, 1095, 375));
    form1::SetButtonColor(Command4, form1::kMemoBack);
    Label8 = MakeLabel(client, QStringLiteral("Label8"), form1::kMemoMarker,
                       TwipRect(3900, 960, 315, 375));
    Label8->setFont(UiFont(12));
    Label8->setAlignment(Qt::AlignCenter);
    form1::SetBackColor(Label8, form1::kMemoBack);
    form1::SetTextColor(Label8, form1::kRed);
    Label8->hide();

    // Category line.
    Combo1 = Named(new QComboBox(client), QStringLiteral("Combo1"));
    Combo1->setGeometry(TwipRect(120, 1440, 2055, 375));
    Combo1->setEditable(true);
    Combo1->setInsertPolicy(QComboBox::NoInsert);
    Combo1->setEditText(form1::kCategoryHint);
    Combo1->setEnabled(false);
    connect(Combo1, &QComboBox::activated, this, [this](int position) { Combo1_Click(position); });
    Command5 = MakeButton(client, QStringLiteral("Command5"), form1::kSave,
                          TwipRect(2880, 1440, 1335, 375));
    Command5->setEnabled(false);
    connect(Command5, &QPushButton::clicked, this, [this] { Command5_Click(); });

    // Row tools line.
    Label6 = MakeLabel(client, QStringLiteral("Label6"), form1::kRowHint,
                       TwipRect(120, 1920, 2055, 375));
    Label6->setWordWrap(true);
    Label6->setFont(UiFont(8));
    form1::SetBackColor(Label6, form1::kGrey);
    Command1 = MakeButton(client, QStringLiteral("Command1"), form1::kAddRow,
                          TwipRect(2280, 1920, 495, 375));
    Command2 = MakeButton(client, QStringLiteral("Command2"), form1::kRemoveRow,
                          TwipRect(2880, 1920, 495, 375));
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });

    // Entry rows 1..5 (6..10 are made by Command1_Click).
    for (int i = 1; i <= ledger::kMinRows; ++i) {
        const int top = form1::kRowTop + 480 * (i - 1);
        Label[i] = MakeRowLabel(i);
        Label[i]->setGeometry(
            TwipRect(form1::kLabelLeft, top, form1::kLabelWidth, form1::kRowHeight));
        money[i] = MakeAmountBox(i);
        money[i]->setGeometry(
            TwipRect(form1::kMoneyLeft, top, form1::kMoneyWidth, form1::kRowHeight));
    }

    // Total line.
    Label3 = MakeLabel(client, QStringLiteral("Label3"), form1::kTotalCaption,
                       TwipRect(120, form1::kTotalTop, 1335, 375));
    Label3->setFont(UiFont(15.75, true));
    form1::SetBackColor(Label3, form1::kTotalBack);
    Label4 = MakeLabel(client, QStringLiteral("Label4"), form1::kZero,
                       TwipRect(1440, form1::kTotalTop, 2775, 375));
    Label4->setFont(UiFont(14.25, true, true));
    Label4->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    form1::SetBackColor(Label4, form1::kTotalBack);
    form1::SetTextColor(Label4, form1::kBlack);
}

RowLabel* Form1::MakeRowLabel(int index) {
    auto* label = new RowLabel(index, centralWidget());
    label->setFont(UiFont(12, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    form1::SetBackColor(label, form1::kWhite);
    form1::SetTextColor(label, form1::kBlack);
    connect(label, &RowLabel::clicked, this, [this](int i) { Label_Click(i); });
    connect(label, &RowLabel::doubleClicked, this, [this](int i) { Label_DblClick(i); });
    return label;
}

QLineEdit* Form1::MakeAmountBox(int index) {
    auto* box = Named(new QLineEdit(centralWidget()), QStringLiteral("money(%1)").arg(index));
    box->setFont(UiFont(12, true));
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    box->setAttribute(Qt::WA_InputMethodEnabled, false);
    box->setAcceptDrops(false);  // typing and pasting are limited; dropping is not offered
    box->installEventFilter(this);
    connect(box, &QLineEdit::textChanged, this, [this, index] { money_Change(index); });
    return box;
}

namespace {

// The panels are flat grey frames with their caption in the top border; the toolkit's
// own group box would shade the inside a little darker than the panel grey.
QGroupBox* MakePanel(QWidget* parent, const QString& name, const QString& caption) {
    auto* panel = new QGroupBox(caption, parent);
    panel->setObjectName(name);
    form1::SetBackColor(panel, form1::kGrey);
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

void Form1::BuildPanels() {
    QWidget* client = centralWidget();

    // Frame1: the file list.
    Frame1 = MakePanel(client, QStringLiteral("Frame1"), form1::kFrame1);
    Frame1->setGeometry(
        TwipRect(form1::kPanelLeft, form1::kPanelTop, form1::kPanelWidth, form1::kPanelHeight));
    File1 = Named(new QListWidget(Frame1), QStringLiteral("File1"));
    File1->setGeometry(TwipRect(240, 360, 3615, 2115));
    File1->setFont(UiFont(11.25));
    File1->setProperty("pattern", form1::kFilePattern);
    Command3 = MakeButton(Frame1, QStringLiteral("Command3"), form1::kRead,
                          TwipRect(480, 2760, 1335, 495));
    Command6 = MakeButton(Frame1, QStringLiteral("Command6"), form1::kCancel,
                          TwipRect(2160, 2760, 1335, 495));
    connect(File1, &QListWidget::itemClicked, this, [this] { File1_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command6, &QPushButton::clicked, this, [this] { Command6_Click(); });
    Frame1->hide();

    // Frame2: the favourite rows.
    Frame2 = MakePanel(client, QStringLiteral("Frame2"), form1::kFrame2);
    Frame2->setGeometry(
        TwipRect(form1::kPanelLeft, form1::kPanelTop, form1::kPanelWidth, form1::kPanelHeight));
    for (int k = 0; k < 10; ++k) {
        Check[k] = Named(new QCheckBox(Frame2), QStringLiteral("Check(%1)").arg(k));
        Check[k]->setGeometry(TwipRect(360, 480 + 360 * k, 1935, 255));
        Check[k]->setBackgroundRole(QPalette::Window);  // a check box fills from Button otherwise
        form1::SetBackColor(Check[k], form1::kGrey);
        Check[k]->setEnabled(false);
    }
    Command7 =
        MakeButton(Frame2, QStringLiteral("Command7"), form1::kOK, TwipRect(2640, 2520, 1335, 495));
    Command8 = MakeButton(Frame2, QStringLiteral("Command8"), form1::kCancel,
                          TwipRect(2640, 3240, 1335, 495));
    connect(Command7, &QPushButton::clicked, this, [this] { Command7_Click(); });
    connect(Command8, &QPushButton::clicked, this, [this] { Command8_Click(); });
    Frame2->hide();

    // Frame3: the date-range summary (its behaviour belongs to the summaries).
    Frame3 = MakePanel(client, QStringLiteral("Frame3"), form1::kFrame3);
    Frame3->setGeometry(TwipRect(120, 120, 4095, 1695));
    auto rangeBox = [this](const QString& name, int left, int top) {
        auto* box = Named(new QLineEdit(Frame3), name);
        box->setGeometry(TwipRect(left, top, 375, 375));
        box->setFont(UiFont(12, true));
        box->setAttribute(Qt::WA_InputMethodEnabled, false);
        return box;
    };
    auto rangeLabel = [this](const QString& name, const QString& caption, int left, int top,
                             int width) {
        QLabel* label = MakeLabel(Frame3, name, caption, TwipRect(left, top, width, 375));
        label->setFont(UiFont(9.75, true));
        return label;
    };
    Text3 = rangeBox(QStringLiteral("Text3"), 360, 240);
    Label9 = rangeLabel(QStringLiteral("Label9"), form1::kMonth, 780, 240, 375);
    Text4 = rangeBox(QStringLiteral("Text4"), 1200, 240);
    Label11 = rangeLabel(QStringLiteral("Label11"), form1::kFromDay, 1620, 240, 855);
    Text5 = rangeBox(QStringLiteral("Text5"), 720, 840);
    Label10 = rangeLabel(QStringLiteral("Label10"), form1::kMonth, 1140, 840, 375);
    Text6 = rangeBox(QStringLiteral("Text6"), 1560, 840);
    Label12 = rangeLabel(QStringLiteral("Label12"), form1::kToDay, 1980, 840, 855);
    Command9 =
        MakeButton(Frame3, QStringLiteral("Command9"), form1::kSum, TwipRect(3000, 720, 975, 375));
    Command10 = MakeButton(Frame3, QStringLiteral("Command10"), form1::kClose,
                           TwipRect(3000, 1200, 975, 375));
    Frame3->hide();
}

void Form1::BuildMenus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("menubar"));
    auto menu = [bar](const QString& name, const QString& title) {
        QMenu* m = bar->addMenu(title);
        m->setObjectName(name);
        m->menuAction()->setObjectName(name + QStringLiteral("Action"));
        return m;
    };
    auto item = [this](QMenu* m, const QString& name, const QString& caption, bool enabled) {
        QAction* a = m->addAction(caption);
        a->setObjectName(name);
        a->setParent(this);  // found by findChild<QAction*> on the window
        a->setEnabled(enabled);
        return a;
    };
    auto separator = [this](QMenu* m, const QString& name) {
        QAction* a = m->addSeparator();
        a->setObjectName(name);
        a->setParent(this);
        return a;
    };

    menu00 = menu(QStringLiteral("menu00"), form1::kMenu00);
    menu1 = item(menu00, QStringLiteral("menu1"), form1::kMenu1, true);
    menu4 = item(menu00, QStringLiteral("menu4"), form1::kMenu4, true);
    haihun1 = separator(menu00, QStringLiteral("haihun1"));
    menu3 = item(menu00, QStringLiteral("menu3"), form1::kMenu3, false);
    haihun2 = separator(menu00, QStringLiteral("haihun2"));
    end = item(menu00, QStringLiteral("end"), form1::kEnd, true);

    menu01 = menu(QStringLiteral("menu01"), form1::kMenu01);
    menu6 = item(menu01, QStringLiteral("menu6"), form1::kMenu6, false);
    menu7 = item(menu01, QStringLiteral("menu7"), form1::kMenu7, false);

    menu02 = menu(QStringLiteral("menu02"), form1::kMenu02);
    menu2 = item(menu02, QStringLiteral("menu2"), form1::kMenu2, false);
    menu5 = item(menu02, QStringLiteral("menu5"), form1::kMenu5, false);
    menu8 = item(menu02, QStringLiteral("menu8"), form1::kMenu8, false);
    menu9 = item(menu02, QStringLiteral("menu9"), form1::kMenu9, false);

    menu03 = menu(QStringLiteral("menu03"), form1::kMenu03);
    menu10 = item(menu03, QStringLiteral("menu10"), form1::kMenu10, true);
    haihun3 = separator(menu03, QStringLiteral("haihun3"));
    menu11 = item(menu03, QStringLiteral("menu11"), form1::kMenu11, true);

    connect(menu1, &QAction::triggered, this, [this] { menu1_Click(); });
    connect(menu4, &QAction::triggered, this, [this] { menu4_Click(); });
    connect(menu3, &QAction::triggered, this, [this] { menu3_Click(); });
    connect(end, &QAction::triggered, this, [this] { end_Click(); });
    connect(menu6, &QAction::triggered, this, [this] { menu6_Click(); });
    connect(menu7, &QAction::triggered, this, [this] { menu7_Click(); });
    connect(menu2, &QAction::triggered, this, [this] { menu2_Click(); });
}

int Form1::PanelHeight() const {
    return platform::Px(form1::kPanelHeight + (M.RowCount - ledger::kMinRows) * RowStep);
}

// The client area is 4335 twips wide and 5430 high with five rows, RowStep higher per
// further row; the window is fixed to it (plus the menu bar).
void Form1::ResizeForRows() {
    const int step = RowStep != 0 ? RowStep : 480;
    const int extra = M.RowCount > ledger::kMinRows ? (M.RowCount - ledger::kMinRows) : 0;
    QWidget* client = centralWidget();
    const QSize size(Px(form1::kClientWidth), Px(form1::kClientHeight + extra * step));
    client->setFixedSize(size);
    setFixedSize(size.width(), size.height() + menuBar()->sizeHint().height());
}

void Form1::closeEvent(QCloseEvent* event) {
    if (Form_QueryUnload()) {
        event->accept();
    } else {
        event->ignore();
    }
}

int Form1::RowOf(QObject* watched) const {
    for (int i = 1; i <= ledger::kMaxRows; ++i) {
        if (money[i] != nullptr && money[i] == watched) return i;
    }
    return 0;
}

bool Form1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool middleRelease = type == QEvent::MouseButtonRelease &&
                               static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton;
    if (type != QEvent::KeyPress && type != QEvent::ContextMenu && !middleRelease) {
        return QMainWindow::eventFilter(watched, event);
    }
    const int row = RowOf(watched);
    if (row == 0) return QMainWindow::eventFilter(watched, event);
    if (type == QEvent::KeyPress) return money_KeyDown(row, static_cast<QKeyEvent*>(event));
    if (type == QEvent::ContextMenu) {
        ShowAmountContextMenu(row, static_cast<QContextMenuEvent*>(event));
        return true;
    }
    // The middle button pastes the X11 selection; it is cut to the typing limit like any
    // other paste.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard->supportsSelection()) return false;
    money[row]->deselect();
    PasteLimited(row, clipboard->text(QClipboard::Selection));
    return true;
}
