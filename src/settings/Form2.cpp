#include "settings/Form2.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTextLayout>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <optional>

#include "ledger/Cp932.h"
#include "ledger/LedgerFiles.h"
#include "ledger/Numbers.h"
#include "mainwindow/Colors.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Texts.h"
#include "platform/Fonts.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"

using platform::Q;
using platform::TwipRect;
using platform::U8;

namespace form2 {

QString StorableCategoryName(QString name) {
    name.replace(QLatin1Char('"'), QChar(0x201D));
    return name;
}

bool IsNameForbidden(QChar c) {
    return c.unicode() < 128 && ledger::kNameForbiddenCharacters.find(
                                    static_cast<char>(c.unicode())) != std::string_view::npos;
}

QString CleanLedgerName(QString name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('"')) {
            out.append(QChar(0x201D));
        } else if (!IsNameForbidden(c) && c.category() != QChar::Other_Control) {
            out.append(c);
        }
    }
    return out;
}

}  // namespace form2

namespace {

using namespace form2;

// A check box whose caption wraps at its width, as the dialog's long captions need.
class WrappingCheckBox : public QCheckBox {
  public:
    using QCheckBox::QCheckBox;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        QStyleOptionButton opt;
        initStyleOption(&opt);
        const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, this);
        QStyleOptionButton box = opt;
        box.rect = indicator;
        box.rect.moveTop((height() - indicator.height()) / 2);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &p, this);
        const int left = indicator.right() + 1 +
                         style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &opt, this);
        const QRect textRect(left, 0, width() - left, height());
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        p.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = p.boundingRect(
                textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
        }
    }
    bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// A label whose caption wraps at its width with the line pitch of the font's pixel size,
// the pitch the designed label heights were laid out for (four lines of the 9 pt font
// fit the instruction label's 735 twips).
class WrappingLabel : public QLabel {
  public:
    using QLabel::QLabel;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const QRect area = contentsRect();
        const int pitch =
            std::min(QFontMetrics(font()).lineSpacing(), QFontInfo(font()).pixelSize());
        QTextLayout layout(text(), font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (int y = 0;; y += pitch) {
            QTextLine line = layout.createLine();
            if (!line.isValid()) break;
            line.setLineWidth(area.width());
            line.setPosition(QPointF(0, y));
        }
        layout.endLayout();
        p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                 QPalette::WindowText));
        layout.draw(&p, area.topLeft());
    }
};

// Takes the characters a ledger name cannot hold out of whatever reaches the file-name
// box by pasting, dropping or the input method; typed keys are refused before this.
class LedgerNameValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const QString clean = CleanLedgerName(input);
        if (clean != input) {
            pos = std::clamp(pos - static_cast<int>(input.size() - clean.size()), 0,
                             static_cast<int>(clean.size()));
            input = clean;
        }
        return Acceptable;
    }
};

template <typename T>
T* Named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption,
                  const QRect& geometry) {
    auto* label = Named(new WrappingLabel(caption, parent), name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QLineEdit* MakeTextBox(QWidget* parent, const QString& name, const QString& text,
                       const QRect& geometry, bool inputMethod) {
    auto* box = Named(new QLineEdit(text, parent), name);
    box->setGeometry(geometry);
    box->setAttribute(Qt::WA_InputMethodEnabled, inputMethod);
    return box;
}

QPushButton* MakeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
    auto* button = Named(new QPushButton(caption, parent), name);
    button->setGeometry(geometry);
    button->setAutoDefault(false);  // Enter in a box does not press a button
    button->setDefault(false);
    return button;
}

QCheckBox* MakeCheckBox(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
    auto* box = Named(new WrappingCheckBox(caption, parent), name);
    box->setGeometry(geometry);
    form1::SetBackColor(box, kGrey);
    return box;
}

// A horizontal line from (left, top) to (right, top), in twips.
QFrame* MakeLine(QWidget* parent, const QString& name, int left, int right, int top) {
    auto* line = Named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, Qt::black);
    line->setPalette(p);
    line->setGeometry(platform::Px(left), platform::Px(top), platform::Px(right - left), 1);
    return line;
}

// A printable character typed by the key (not a control key, Enter or Backspace).
bool TypesCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty()) return false;
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// True when the typed key would make the box's text longer than limit characters.
bool ExceedsTypedLimit(const QLineEdit* box, const QKeyEvent* key, int limit) {
    if (!TypesCharacter(key)) return false;
    const qsizetype after = box->text().size() - box->selectedText().size() + key->text().size();
    return after > limit && after > box->text().size();
}

// A name that can name the ledger's files and that the startup file can hold as written
// (a character CP932 cannot hold would come back as "?").
bool IsStorableLedgerName(const QString& name) {
    if (!ledger::IsUsableLedgerName(U8(name))) return false;
    bool replaced = false;
    ledger::Utf8ToCp932(U8(name), &replaced);
    return !replaced;
}

uint8_t ToByte(double value) {
    if (!(value > 0)) return 0;
    return static_cast<uint8_t>(std::min(value, 255.0));
}

}  // namespace

Form2::Form2(Form1& main, ledger::Module1& state, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      Main(main),
      M(state) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(kCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(platform::DefaultFont());
    setFixedSize(platform::Px(6150), platform::Px(5385));
    BuildWindow();
    Form_Load();
}

Form2::~Form2() = default;

QComboBox* Form2::MakeCombo(const QString& name, const QRect& geometry) {
    auto* combo = Named(new QComboBox(this), name);
    combo->setGeometry(geometry);
    // An editable combo picks the entry matching a typed text when the typing ends; here
    // only picking from the list (mouse or arrow keys) is a pick. The flag is raised by a
    // handler that runs before the combo's own and lowered by one that runs after it.
    auto* edit = new QLineEdit(combo);
    connect(edit, &QLineEdit::editingFinished, this, [this] { committingComboText_ = true; });
    combo->setLineEdit(edit);
    connect(edit, &QLineEdit::editingFinished, this, [this] { committingComboText_ = false; });
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setCompleter(nullptr);
    return combo;
}

void Form2::BuildWindow() {
    using platform::UiFont;

    Label1 = MakeLabel(this, QStringLiteral("Label1"), kLabel1, TwipRect(120, 120, 1095, 255));
    form1::SetBackColor(Label1, kGrey);
    Text3 = MakeTextBox(this, QStringLiteral("Text3"), QString(), TwipRect(1560, 120, 2055, 375),
                        false);
    Text3->setFont(UiFont(12));
    Text3->setValidator(new LedgerNameValidator(Text3));
    Check2 = MakeCheckBox(this, QStringLiteral("Check2"), kCheck2, TwipRect(3840, 120, 2175, 495));
    Line1 = MakeLine(this, QStringLiteral("Line1"), 120, 6000, 720);

    Label3 = MakeLabel(this, QStringLiteral("Label3"), kLabel3, TwipRect(120, 840, 1215, 375));
    form1::SetBackColor(Label3, kGrey);
    Text4 =
        MakeTextBox(this, QStringLiteral("Text4"), QString(), TwipRect(1560, 840, 1455, 375), true);
    Text4->setFont(UiFont(12));
    Command3 =
        MakeButton(this, QStringLiteral("Command3"), kCommand3, TwipRect(3120, 840, 975, 375));
    List1 = Named(new QListWidget(this), QStringLiteral("List1"));
    List1->setGeometry(TwipRect(4320, 840, 1695, 1860));
    List1->setSelectionMode(QAbstractItemView::SingleSelection);
    List1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Label2 = MakeLabel(this, QStringLiteral("Label2"), kLabel2, TwipRect(1560, 1440, 2535, 735));
    form1::SetBackColor(Label2, kWhite);
    Command4 =
        MakeButton(this, QStringLiteral("Command4"), kCommand4, TwipRect(3120, 2280, 975, 375));
    Line2 = MakeLine(this, QStringLiteral("Line2"), 120, 6000, 2760);

    Label4 = MakeLabel(this, QStringLiteral("Label4"), kLabel4, TwipRect(120, 2880, 1455, 375));
    form1::SetBackColor(Label4, kGrey);
    Text1 =
        MakeTextBox(this, QStringLiteral("Text1"), kText1, TwipRect(1800, 3000, 375, 270), false);
    Check1 = MakeCheckBox(this, QStringLiteral("Check1"), kCheck1, TwipRect(3960, 3000, 2055, 255));
    Line3 = MakeLine(this, QStringLiteral("Line3"), 120, 6000, 3360);

    Label5 = MakeLabel(this, QStringLiteral("Label5"), kLabel5, TwipRect(120, 3480, 495, 255));
    form1::SetBackColor(Label5, kGrey);
    Label5->setFont(UiFont(9.75));
    Combo1 = MakeCombo(QStringLiteral("Combo1"), TwipRect(180, 3900, 1095, 300));
    Combo1->addItems({kPeriodDay, kPeriodMonth, kPeriodYear});
    Combo1->setCurrentIndex(-1);
    Label6 = MakeLabel(this, QStringLiteral("Label6"), kLabel6, TwipRect(1320, 3960, 255, 255));
    Combo2 = MakeCombo(QStringLiteral("Combo2"), TwipRect(1560, 3900, 1335, 300));
    Label7 = MakeLabel(this, QStringLiteral("Label7"), kLabel7, TwipRect(2940, 3960, 255, 255));
    Text2 = MakeTextBox(this, QStringLiteral("Text2"), QString(), TwipRect(3180, 3840, 1215, 375),
                        false);
    Text2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Text2->setFont(UiFont(12, true));
    Label8 =
        MakeLabel(this, QStringLiteral("Label8"), kYen + kWithin, TwipRect(4440, 3960, 1695, 255));
    Line4 = MakeLine(this, QStringLiteral("Line4"), 120, 6000, 4320);

    Label9 = MakeLabel(this, QStringLiteral("Label9"), kLabel9, TwipRect(120, 4560, 375, 255));
    form1::SetBackColor(Label9, kGrey);
    Text5 =
        MakeTextBox(this, QStringLiteral("Text5"), kText5, TwipRect(720, 4560, 375, 270), false);
    Label10 = MakeLabel(this, QStringLiteral("Label10"), kLabel10, TwipRect(1200, 4680, 255, 255));
    Label11 = MakeLabel(this, QStringLiteral("Label11"), kLabel11, TwipRect(1680, 4560, 375, 255));
    form1::SetBackColor(Label11, kGrey);
    Combo3 = MakeCombo(QStringLiteral("Combo3"), TwipRect(2220, 4560, 675, 300));
    Combo3->addItems({kDollar, kYenSign});
    Combo3->setCurrentIndex(-1);
    Combo3->setEditText(kYen);
    Command1 =
        MakeButton(this, QStringLiteral("Command1"), kCommand1, TwipRect(3240, 4800, 1335, 495));
    Command2 =
        MakeButton(this, QStringLiteral("Command2"), kCommand2, TwipRect(4800, 4800, 1215, 495));

    // The designed contents are in place; from here on changes run the event procedures.
    connect(Combo1, &QComboBox::activated, this, [this](int i) {
        if (!committingComboText_) Combo1_Click(i);
    });
    connect(Combo2, &QComboBox::activated, this, [this](int i) {
        if (!committingComboText_) Combo2_Click(i);
    });
    connect(Combo3, &QComboBox::editTextChanged, this, [this] { Combo3_Change(); });
    connect(Combo3, &QComboBox::activated, this, [this] { Combo3_Click(); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    connect(Text5, &QLineEdit::textChanged, this, [this] { Text5_Change(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(Command2, &QPushButton::clicked, this, [this] { Command2_Click(); });
    connect(Command3, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(Command4, &QPushButton::clicked, this, [this] { Command4_Click(); });
    connect(List1, &QListWidget::itemClicked, this, [this] { List1_Click(); });
    connect(List1, &QListWidget::itemDoubleClicked, this, [this] { List1_DblClick(); });
    for (QLineEdit* box : {Text2, Text3, Text4, Text5}) box->installEventFilter(this);
}

// --- A. Filling the dialog ---

void Form2::Form_Load() {
    if (M.LedgerLoaded == 0) {
        for (const QString& name : {kNewCategory1, kNewCategory2}) {
            List1->addItem(name);
            Combo2->addItem(name);
        }
        Combo2->addItem(kUsedMoney);
        Combo2->setCurrentIndex(-1);
        return;
    }

    Text3->setText(Q(M.LedgerName));
    Text3->setEnabled(false);

    for (int i = 0; i <= M.LastCategoryIndex && i < Main.Combo1->count(); ++i) {
        List1->addItem(Main.Combo1->itemText(i));
        Combo2->addItem(Main.Combo1->itemText(i));
    }
    Combo2->addItem(kUsedMoney);

    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(Combo1->itemText(M.TargetPeriod));  // empty beyond the list
    Combo2->setCurrentIndex(-1);
    Combo2->setEditText(Combo2->itemText(M.TargetItem));

    {
        const QSignalBlocker quiet(Combo3);
        Combo3->setEditText(Q(M.CurrencyUnit));
    }
    UpdateCurrency();

    Text1->setText(QString::number(M.StartRowCount));
    Text2->setText(Q(ledger::NumberText(M.TargetAmount)));
    Text5->setText(QString::number(M.ClosingDay));

    Check1->setChecked(M.LeapYear == 1);

    // The startup file decides the auto-load flag; a missing or unreadable one asks for
    // nothing to be loaded.
    const ledger::StartupReadResult startup = ledger::ReadStartupFile();
    const ledger::StartupFile file = startup.file.value_or(ledger::StartupFile{});
    M.AutoLoad = file.AutoLoad;
    Check2->setChecked(file.LedgerName == M.LedgerName && file.AutoLoad == 1);
}

// --- B. Immediate target fields ---

void Form2::Combo1_Click(int index) {
    if (index >= 0) M.TargetPeriod = static_cast<uint8_t>(index);
}

void Form2::Combo2_Click(int index) {
    if (index >= 0) M.TargetItem = static_cast<uint8_t>(index);
}

void Form2::Text2_LostFocus() {
    M.TargetAmount = ledger::ToSingle(ledger::NumericValue(U8(Text2->text())));
    Text2->setModified(false);
}

void Form2::TakeTypedAmount() {
    if (Text2->hasFocus() || Text2->isModified()) Text2_LostFocus();
}

// --- C. Currency ---

void Form2::Combo3_Change() { UpdateCurrency(); }

void Form2::Combo3_Click() { UpdateCurrency(); }

void Form2::UpdateCurrency() {
    // Every word for yen becomes 円; the main window's total caption follows the word.
    const QString text = Combo3->currentText();
    const QString unit = form1::IsYenWord(text) ? kYen : text;
    Label8->setText(unit + kWithin);
    M.CurrencyUnit = U8(unit);
    Main.UpdateTotalCaption();
}

// --- D. Field guards ---

void Form2::Text1_Change() {
    if (ledger::NumericValue(U8(Text1->text())) > kMaxStartRows)
        Text1->setText(QStringLiteral("10"));
}

void Form2::Text5_Change() {
    const double day = ledger::NumericValue(U8(Text5->text()));
    if (day < kMinClosingDay || day > kMaxClosingDay) Text5->setText(kText5);
}

bool Form2::Text3_KeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Text4->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QString typed = event->text();
    if (std::any_of(typed.begin(), typed.end(), IsNameForbidden)) {
        platform::ShowMessage(kBadNameCharacter, kErrorTitle, platform::Icon::Exclamation,
                              platform::Buttons::OK, false, this);
        return true;  // refused: such a name could not name the ledger's files
    }
    return false;
}

bool Form2::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == Text3) return Text3_KeyPress(key);
        if (watched == Text4) return Text4_KeyPress(key);
        if (watched == Text2) return ExceedsTypedLimit(Text2, key, kAmountTyped);
        if (watched == Text5) return ExceedsTypedLimit(Text5, key, kClosingDayTyped);
    } else if (event->type() == QEvent::FocusOut && watched == Text2) {
        Text2_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// --- E. Confirm ---

// The checks of the confirm, in order; each failure reports and leaves everything as it was.
bool Form2::CheckBeforeConfirm() {
    auto refuse = [this](const QString& text) {
        platform::ShowMessage(text, kErrorTitle, platform::Icon::Exclamation, platform::Buttons::OK,
                              false, this);
        return false;
    };
    if (Text3->text().isEmpty()) return refuse(kNoName);
    if (Combo1->currentText().isEmpty()) return refuse(kNoTarget);
    if (!IsStorableLedgerName(Text3->text())) return refuse(kBadNameCharacter);
    if (List1->count() == 0) return refuse(kNoCategory);
    const std::optional<double> rows = ledger::StrictNumericValue(U8(Text1->text()));
    if (!rows || *rows < 0 || *rows > kMaxStartRows || *rows != std::floor(*rows)) {
        return refuse(kBadStartRows);
    }
    return true;
}

void Form2::Command1_Click() {
    TakeTypedAmount();
    if (!CheckBeforeConfirm()) return;

    // The startup file is written first: when it cannot be, nothing is confirmed.
    const uint8_t autoLoad = Check2->isChecked() ? 1 : 0;
    const ledger::SaveResult written = ledger::WriteStartupFile(autoLoad, U8(Text3->text()));
    if (!written.ok) {
        platform::ShowMessage(
            kStartupNotWritten.arg(Q(ledger::kStartupFileName), Q(written.error.reason)),
            kErrorTitle, platform::Icon::Exclamation, platform::Buttons::OK, false, this);
        return;
    }

    M.StartRowCount = ToByte(std::trunc(ledger::NumericValue(U8(Text1->text()))));
    M.LeapYear = Check1->isChecked() ? 1 : 0;
    M.LedgerName = U8(Text3->text());
    M.ClosingDay = ToByte(ledger::RoundHalfEven(ledger::NumericValue(U8(Text5->text()))));
    if (M.LedgerLoaded == 0) Main.Combo1->setEnabled(true);

    Main.Combo1->clear();
    for (int i = 0; i < List1->count(); ++i) Main.Combo1->addItem(List1->item(i)->text());
    Main.Combo1->setCurrentIndex(-1);
    Main.Combo1->setEditText(kCategoryHint);

    M.AutoLoad = autoLoad;
    // The ledger gets the currency word the dialog shows, also when the box was never
    // changed (a new ledger's dialog shows 円 whatever the previous ledger had).
    UpdateCurrency();
    UpdateTargetLine();
    if (M.LedgerLoaded == 0) {
        for (QAction* entry :
             {Main.menu3, Main.menu6, Main.menu7, Main.menu2, Main.menu5, Main.menu9}) {
            entry->setEnabled(true);
        }
        Main.Command5->setEnabled(true);
    }
    M.LastCategoryIndex = static_cast<uint8_t>(List1->count() - 1);

    close();
    Main.activateWindow();
    Main.money[1]->setFocus(Qt::OtherFocusReason);
    M.LedgerLoaded = 1;
    M.SettingsDirty = ledger::kYes;
}

// --- F. Target line ---

void Form2::UpdateTargetLine() {
    // One past Combo2's last entry means all spending; Combo2's own last entry is
    // 使ったお金 as well; beyond both the item is empty.
    Main.SetTargetLine(M.TargetItem == Combo2->count() ? kUsedMoney
                                                       : Combo2->itemText(M.TargetItem));
}

// --- G. Cancel and closing ---

void Form2::Command2_Click() {
    TakeTypedAmount();
    close();
    Main.activateWindow();
    Main.money[1]->setFocus(Qt::OtherFocusReason);
}

void Form2::closeEvent(QCloseEvent* event) {
    TakeTypedAmount();
    QDialog::closeEvent(event);
}

void Form2::keyPressEvent(QKeyEvent* event) {
    // Escape does not close the dialog: it has no cancel key, only its buttons and close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
