#include "settings/SettingsDialog.h"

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
#include "ledger/TargetRule.h"
#include "platform/Accessible.h"
#include "platform/Fonts.h"
#include "platform/InputBoxes.h"
#include "platform/MessageBoxes.h"
#include "platform/Text.h"
#include "platform/Twips.h"
#include "settings/AccessibleNames.h"
#include "ui/Colors.h"
#include "ui/LedgerWords.h"

using platform::fromUtf8;
using platform::toUtf8;
using platform::twipRect;

namespace settings {

QString storableCategoryName(QString name) {
    name.replace(QLatin1Char('"'), QChar(0x201D));
    name.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : name) {
        if (ledger::isControlCharacter(c.unicode())) c = QLatin1Char(' ');
    }
    return name;
}

bool isNameForbidden(QChar c) {
    return c.unicode() < 128 && ledger::kNameForbiddenCharacters.find(
                                    static_cast<char>(c.unicode())) != std::string_view::npos;
}

QString cleanLedgerName(const QString& name) {
    QString out;
    out.reserve(name.size());
    for (QChar c : name) {
        if (c == QLatin1Char('"')) {
            out.append(QChar(0x201D));
        } else if (!isNameForbidden(c) && !ledger::isControlCharacter(c.unicode())) {
            out.append(c);
        }
    }
    return out;
}

}  // namespace settings

namespace {

using namespace settings;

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
        const QString clean = cleanLedgerName(input);
        if (clean != input) {
            pos = std::clamp(pos - static_cast<int>(input.size() - clean.size()), 0,
                             static_cast<int>(clean.size()));
            input = clean;
        }
        return Acceptable;
    }
};

// Turns a double quote that reaches a box by pasting, dropping or the input method into
// ”, as the settings file stores it, and a pasted line break into a space; typed double
// quotes are refused before this.
class DoubleQuoteValidator : public QValidator {
  public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override {
        const QString clean = storableCategoryName(input);
        if (clean != input) {
            pos = std::clamp(pos - static_cast<int>(input.size() - clean.size()), 0,
                             static_cast<int>(clean.size()));
            input = clean;
        }
        return Acceptable;
    }
};

template <typename T>
T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption,
                  const QRect& geometry) {
    auto* label = named(new WrappingLabel(caption, parent), name);
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

// What a text box takes: numbers only (no input method), text that starts in Latin input,
// or Japanese text.
enum class Input { Numbers, LatinFirst, Japanese };

QLineEdit* makeTextBox(QWidget* parent, const QString& name, const QString& text,
                       const QRect& geometry, Input input) {
    QLineEdit* box =
        input == Input::Numbers ? new platform::NumberBox(parent) : new QLineEdit(parent);
    named(box, name);
    box->setText(text);
    box->setGeometry(geometry);
    if (input == Input::LatinFirst) platform::preferLatinInput(box);
    return box;
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
    auto* button = named(new QPushButton(caption, parent), name);
    button->setGeometry(geometry);
    button->setAutoDefault(true);  // Enter on the focused button presses it, as Space does
    return button;
}

QCheckBox* makeCheckBox(QWidget* parent, const QString& name, const QString& caption,
                        const QRect& geometry) {
    auto* box = named(new WrappingCheckBox(caption, parent), name);
    box->setGeometry(geometry);
    ui::setBackColor(box, kPanelGrey);
    return box;
}

// A horizontal line from (left, top) to (right, top), in twips, in the text colour of the
// theme (black under a light one), so that it shows on the dialog's background.
QFrame* makeLine(QWidget* parent, const QString& name, int left, int right, int top) {
    auto* line = named(new QFrame(parent), name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setLineWidth(1);
    line->setGeometry(platform::px(left), platform::px(top), platform::px(right - left), 1);
    return line;
}

// A printable character typed by the key (not a control key, Enter or Backspace).
bool typesCharacter(const QKeyEvent* key) {
    const QString text = key->text();
    if (text.isEmpty()) return false;
    return std::none_of(text.begin(), text.end(),
                        [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

// True when the typed key would make the box's text longer than limit characters.
bool exceedsTypedLimit(const QLineEdit* box, const QKeyEvent* key, int limit) {
    if (!typesCharacter(key)) return false;
    const qsizetype after = box->text().size() - box->selectedText().size() + key->text().size();
    return after > limit && after > box->text().size();
}

uint8_t toByte(double value) {
    if (!(value > 0)) return 0;
    return static_cast<uint8_t>(std::min(value, 255.0));
}

}  // namespace

SettingsDialog::SettingsDialog(ledger::LedgerState& ledgerState, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      state(ledgerState) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(kTitle);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    setFont(platform::defaultFont());
    setFixedSize(platform::px(6150), platform::px(5385));
    buildWindow();
    fillFromLedger();
}

SettingsDialog::~SettingsDialog() {
    // The controls are destroyed after this body, by QWidget's destructor; a box losing
    // the focus then still signals, and no handler may reach the half-destroyed dialog.
    for (QObject* child : findChildren<QObject*>()) disconnect(child, nullptr, this, nullptr);
}

QComboBox* SettingsDialog::makeCombo(const QString& name, const QRect& geometry,
                                     std::function<void(int)> pick) {
    auto* combo = named(new QComboBox(this), name);
    combo->setGeometry(geometry);
    // Only a pick from the list (mouse or keys) is a pick, not the match of a typed text.
    platform::connectListPicks(combo, this, std::move(pick));
    combo->setInsertPolicy(QComboBox::NoInsert);
    return combo;
}

void SettingsDialog::buildWindow() {
    using platform::uiFont;

    ledgerNameCaption =
        makeLabel(this, QStringLiteral("Label1"), kFileNameCaption, twipRect(120, 120, 1095, 255));
    ui::setBackColor(ledgerNameCaption, kPanelGrey);
    ledgerNameBox = makeTextBox(this, QStringLiteral("Text3"), QString(),
                                twipRect(1560, 120, 2055, 375), Input::LatinFirst);
    ledgerNameBox->setFont(uiFont(12));
    ledgerNameBox->setValidator(new LedgerNameValidator(ledgerNameBox));
    platform::setAccessibleName(ledgerNameBox, kSpokenLedgerName);
    autoLoadCheck = makeCheckBox(this, QStringLiteral("Check2"), kAutoLoadCaption,
                                 twipRect(3840, 120, 2175, 495));
    lineBelowName = makeLine(this, QStringLiteral("Line1"), 120, 6000, 720);

    categoryNameCaption = makeLabel(this, QStringLiteral("Label3"), kCategoryBoxContents,
                                    twipRect(120, 840, 1215, 375));
    ui::setBackColor(categoryNameCaption, kPanelGrey);
    categoryNameBox = makeTextBox(this, QStringLiteral("Text4"), QString(),
                                  twipRect(1560, 840, 1455, 375), Input::Japanese);
    categoryNameBox->setFont(uiFont(12));
    categoryNameBox->setValidator(new DoubleQuoteValidator(categoryNameBox));
    platform::setAccessibleName(categoryNameBox, kSpokenCategoryName);
    addCategoryButton =
        makeButton(this, QStringLiteral("Command3"), kWrite, twipRect(3120, 840, 975, 375));
    categoryList = named(new QListWidget(this), QStringLiteral("List1"));
    categoryList->setGeometry(twipRect(4320, 840, 1695, 1860));
    categoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    categoryList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    platform::setAccessibleName(categoryList, kSpokenCategoryList);
    categoryInstruction = makeLabel(this, QStringLiteral("Label2"), kCategoryInstruction,
                                    twipRect(1560, 1440, 2535, 735));
    ui::setBackColor(categoryInstruction, kWhite);
    clearCategoriesButton =
        makeButton(this, QStringLiteral("Command4"), kDeleteAll, twipRect(3120, 2280, 975, 375));
    lineBelowCategories = makeLine(this, QStringLiteral("Line2"), 120, 6000, 2760);

    startRowsCaption = makeLabel(this, QStringLiteral("Label4"), kStartRowsCaption,
                                 twipRect(120, 2880, 1455, 375));
    ui::setBackColor(startRowsCaption, kPanelGrey);
    startRowsBox = makeTextBox(this, QStringLiteral("Text1"), kDefaultStartRows,
                               twipRect(1800, 3000, 375, 270), Input::Numbers);
    platform::setAccessibleName(startRowsBox, kSpokenStartRows);
    leapYearCheck = makeCheckBox(this, QStringLiteral("Check1"), kLeapYearCaption,
                                 twipRect(3960, 3000, 2055, 255));
    lineBelowStartRows = makeLine(this, QStringLiteral("Line3"), 120, 6000, 3360);

    targetCaption =
        makeLabel(this, QStringLiteral("Label5"), kTargetCaption, twipRect(120, 3480, 495, 255));
    ui::setBackColor(targetCaption, kPanelGrey);
    targetCaption->setFont(uiFont(9.75));
    targetPeriodBox = makeCombo(QStringLiteral("Combo1"), twipRect(180, 3900, 1095, 300),
                                [this](int i) { chooseTargetPeriod(i); });
    targetPeriodBox->addItems({kPeriodDay, kPeriodMonth, kPeriodYear});
    targetPeriodBox->setCurrentIndex(-1);
    platform::setAccessibleName(targetPeriodBox, kSpokenTargetPeriod);
    targetOfLabel =
        makeLabel(this, QStringLiteral("Label6"), kTargetOf, twipRect(1320, 3960, 255, 255));
    targetItemBox = makeCombo(QStringLiteral("Combo2"), twipRect(1560, 3900, 1335, 300),
                              [this](int i) { chooseTargetItem(i); });
    platform::setAccessibleName(targetItemBox, kSpokenTargetItem);
    targetIsLabel =
        makeLabel(this, QStringLiteral("Label7"), kTargetIs, twipRect(2940, 3960, 255, 255));
    targetAmountBox = makeTextBox(this, QStringLiteral("Text2"), QString(),
                                  twipRect(3180, 3840, 1215, 375), Input::Numbers);
    targetAmountBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    targetAmountBox->setFont(uiFont(12, true));
    platform::setAccessibleName(targetAmountBox, kSpokenTargetAmount);
    targetEndLabel =
        makeLabel(this, QStringLiteral("Label8"), kYen + kWithin, twipRect(4440, 3960, 1695, 255));
    lineBelowTarget = makeLine(this, QStringLiteral("Line4"), 120, 6000, 4320);

    closingDayCaption = makeLabel(this, QStringLiteral("Label9"), kClosingDayCaption,
                                  twipRect(120, 4560, 375, 255));
    ui::setBackColor(closingDayCaption, kPanelGrey);
    closingDayBox = makeTextBox(this, QStringLiteral("Text5"), kDefaultClosingDay,
                                twipRect(720, 4560, 375, 270), Input::Numbers);
    platform::setAccessibleName(closingDayBox, kSpokenClosingDay);
    closingDayUnit =
        makeLabel(this, QStringLiteral("Label10"), kDayUnit, twipRect(1200, 4680, 255, 255));
    currencyCaption = makeLabel(this, QStringLiteral("Label11"), kCurrencyCaption,
                                twipRect(1680, 4560, 375, 255));
    ui::setBackColor(currencyCaption, kPanelGrey);
    currencyBox = makeCombo(QStringLiteral("Combo3"), twipRect(2220, 4560, 675, 300),
                            [this](int) { chooseCurrency(); });
    currencyBox->addItems({kDollar, kYenSign});
    currencyBox->setCurrentIndex(-1);
    currencyBox->setEditText(kYen);
    currencyBox->setValidator(new DoubleQuoteValidator(currencyBox));
    platform::setAccessibleName(currencyBox, kSpokenCurrency);
    okButton =
        makeButton(this, QStringLiteral("Command1"), kUpdateAndOk, twipRect(3240, 4800, 1335, 495));
    cancelButton =
        makeButton(this, QStringLiteral("Command2"), kCancel, twipRect(4800, 4800, 1215, 495));
    okButton->setDefault(true);  // framed as the button that Enter in a box presses

    // The designed contents are in place; from here on changes run the event procedures.
    connect(currencyBox, &QComboBox::editTextChanged, this, [this] { onCurrencyTextChanged(); });
    connect(startRowsBox, &QLineEdit::textChanged, this, [this] { onStartRowsChanged(); });
    connect(closingDayBox, &QLineEdit::textChanged, this, [this] { onClosingDayChanged(); });
    connect(okButton, &QPushButton::clicked, this, [this] { confirm(); });
    connect(cancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(addCategoryButton, &QPushButton::clicked, this, [this] { addCategory(); });
    connect(clearCategoriesButton, &QPushButton::clicked, this, [this] { clearCategories(); });
    connect(categoryList, &QListWidget::itemClicked, this, [this] { onCategoryListClicked(); });
    connect(categoryList, &QListWidget::itemDoubleClicked, this, [this] { removeCategory(); });
    for (QLineEdit* box :
         {targetAmountBox, ledgerNameBox, categoryNameBox, closingDayBox, currencyBox->lineEdit()})
        box->installEventFilter(this);
    categoryList->installEventFilter(this);  // Delete removes the selected category
    // A key typed into the currency word goes to the focused combo box, which hands it to
    // its edit field by a direct call that passes by the field's filters.
    currencyBox->installEventFilter(this);
}

// --- A. Filling the dialog ---

void SettingsDialog::fillFromLedger() {
    if (!state.ledgerLoaded) {
        for (const QString& name : {kNewCategory1, kNewCategory2}) {
            categoryList->addItem(name);
            targetItemBox->addItem(name);
        }
        targetItemBox->addItem(kUsedMoney);
        targetItemBox->setCurrentIndex(-1);
        return;
    }

    ledgerNameBox->setText(fromUtf8(state.ledgerName));
    ledgerNameBox->setEnabled(false);

    const int categories = static_cast<int>(state.categoryNames.size());
    for (int i = 0; i <= state.lastCategoryIndex && i < categories; ++i) {
        const QString name = fromUtf8(state.categoryNames[static_cast<std::size_t>(i)]);
        categoryList->addItem(name);
        targetItemBox->addItem(name);
    }
    targetItemBox->addItem(kUsedMoney);

    targetPeriodBox->setCurrentIndex(-1);
    targetPeriodBox->setEditText(
        targetPeriodBox->itemText(static_cast<int>(state.targetPeriod)));  // empty beyond the list
    targetItemBox->setCurrentIndex(-1);
    targetItemBox->setEditText(ui::targetItemWord(state));
    targetForAllSpending = ledger::targetApplies(state).kind == ledger::TargetKind::AllSpending;

    {
        const QSignalBlocker quiet(currencyBox);
        currencyBox->setEditText(fromUtf8(state.currencyUnit));
    }
    updateCurrency();

    startRowsBox->setText(QString::number(state.startRowCount));
    targetAmountBox->setText(fromUtf8(ledger::numberText(state.targetAmount)));
    closingDayBox->setText(QString::number(state.closingDay));

    leapYearCheck->setChecked(state.leapYear == 1);

    // The startup file decides the auto-load flag; a missing or unreadable one asks for
    // nothing to be loaded.
    const ledger::StartupReadResult startup = ledger::readStartupFile();
    const ledger::StartupFile file = startup.file.value_or(ledger::StartupFile{});
    state.autoLoad = file.autoLoad;
    autoLoadCheck->setChecked(file.ledgerName == state.ledgerName && file.autoLoad == 1);
}

// --- B. Immediate target fields ---

void SettingsDialog::chooseTargetPeriod(int index) {
    if (index >= 0) state.targetPeriod = static_cast<ledger::TargetPeriod>(index);
}

void SettingsDialog::chooseTargetItem(int index) {
    if (index < 0) return;
    state.targetItem = static_cast<uint8_t>(index);
    targetForAllSpending =
        ledger::targetApplies(index, categoryList->count()).kind == ledger::TargetKind::AllSpending;
}

void SettingsDialog::onTargetAmountFocusLost() {
    state.targetAmount = ledger::toSingle(
        ledger::numericValue(ledger::plainNumberText(toUtf8(targetAmountBox->text()))));
    targetAmountBox->setModified(false);
}

void SettingsDialog::takeTypedAmount() {
    if (targetAmountBox->hasFocus() || targetAmountBox->isModified()) onTargetAmountFocusLost();
}

// --- C. Currency ---

void SettingsDialog::onCurrencyTextChanged() { updateCurrency(); }

void SettingsDialog::chooseCurrency() { updateCurrency(); }

void SettingsDialog::updateCurrency() {
    // Every word for yen becomes 円; the owner's total caption follows the word.
    const QString text = currencyBox->currentText();
    const QString unit = ui::isYenWord(text) ? kYen : text;
    targetEndLabel->setText(unit + kWithin);
    state.currencyUnit = toUtf8(unit);
    emit currencyChanged();
}

// --- D. Field guards ---

void SettingsDialog::onStartRowsChanged() {
    if (ledger::numericValue(toUtf8(startRowsBox->text())) > kMaxStartRows)
        startRowsBox->setText(QStringLiteral("10"));
}

void SettingsDialog::onClosingDayChanged() {
    const double day = ledger::numericValue(toUtf8(closingDayBox->text()));
    if (day < kMinClosingDay || day > kMaxClosingDay) closingDayBox->setText(kDefaultClosingDay);
}

bool SettingsDialog::ledgerNameKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        categoryNameBox->setFocus(Qt::TabFocusReason);
        return true;
    }
    const QString typed = event->text();
    if (std::any_of(typed.begin(), typed.end(), isNameForbidden)) {
        platform::showMessage(kBadNameCharacter, kErrorTitle, platform::Icon::Exclamation,
                              platform::Buttons::OK, false, this);
        return true;  // refused: such a name could not name the ledger's files
    }
    return false;
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (watched == ledgerNameBox) return ledgerNameKeyPress(key);
        if (watched == categoryNameBox) return categoryNameKeyPress(key);
        if (watched == categoryList && key->key() == Qt::Key_Delete &&
            key->modifiers() == Qt::NoModifier) {
            removeCategory();  // as a double click on the entry does
            return true;
        }
        if (watched == currencyBox || watched == currencyBox->lineEdit())
            return refuseDoubleQuote(key);
        if (watched == targetAmountBox)
            return exceedsTypedLimit(targetAmountBox, key, kAmountTyped);
        if (watched == closingDayBox)
            return exceedsTypedLimit(closingDayBox, key, kClosingDayTyped);
    } else if (event->type() == QEvent::FocusOut && watched == targetAmountBox) {
        onTargetAmountFocusLost();
    }
    return QDialog::eventFilter(watched, event);
}

// --- E. Confirm ---

// The checks of the confirm, in order; each failure reports and leaves everything as it was.
bool SettingsDialog::checkBeforeConfirm() {
    auto refuse = [this](const QString& text) {
        platform::showMessage(text, kErrorTitle, platform::Icon::Exclamation, platform::Buttons::OK,
                              false, this);
        return false;
    };
    // Every save of a name the file system cannot hold would fail; a ledger that has its
    // files keeps its name.
    const ledger::LedgerNameProblem nameProblem =
        ledger::ledgerNameProblem(toUtf8(ledgerNameBox->text()), !state.ledgerLoaded);
    if (nameProblem == ledger::LedgerNameProblem::Empty) return refuse(kNoName);
    if (targetPeriodBox->currentText().isEmpty()) return refuse(kNoTarget);
    if (nameProblem != ledger::LedgerNameProblem::None)
        return refuse(ui::ledgerNameMessage(nameProblem));
    if (categoryList->count() == 0) return refuse(kNoCategory);
    const std::optional<double> rows = ledger::strictNumericValue(toUtf8(startRowsBox->text()));
    if (!rows || *rows < 0 || *rows > kMaxStartRows || *rows != std::floor(*rows)) {
        return refuse(kBadStartRows);
    }
    return true;
}

void SettingsDialog::confirm() {
    takeTypedAmount();
    if (!checkBeforeConfirm()) return;
    // A new ledger would replace the other ledger's files at its first save.
    if (!state.ledgerLoaded && ledger::ledgerFilesExist(toUtf8(ledgerNameBox->text())) &&
        platform::showMessage(kNameTaken.arg(ledgerNameBox->text()), kNameTakenTitle,
                              platform::Icon::Question, platform::Buttons::YesNo, false,
                              this) != platform::Answer::Yes) {
        ledgerNameBox->setFocus(Qt::OtherFocusReason);
        ledgerNameBox->selectAll();
        return;
    }

    // The startup file is written first: when it cannot be, nothing is confirmed.
    const uint8_t autoLoad = autoLoadCheck->isChecked() ? 1 : 0;
    const ledger::SaveResult written =
        ledger::writeStartupFile(autoLoad, toUtf8(ledgerNameBox->text()));
    if (!written.ok) {
        platform::showMessage(kStartupNotWritten.arg(fromUtf8(ledger::kStartupFileName),
                                                     fromUtf8(written.error.reason)),
                              kErrorTitle, platform::Icon::Exclamation, platform::Buttons::OK,
                              false, this);
        return;
    }

    state.startRowCount = toByte(std::trunc(ledger::numericValue(toUtf8(startRowsBox->text()))));
    state.leapYear = leapYearCheck->isChecked() ? 1 : 0;
    state.ledgerName = toUtf8(ledgerNameBox->text());
    state.closingDay =
        toByte(ledger::roundHalfEven(ledger::numericValue(toUtf8(closingDayBox->text()))));
    state.categoryNames.clear();
    for (int i = 0; i < categoryList->count(); ++i)
        state.categoryNames.push_back(toUtf8(categoryList->item(i)->text()));

    state.autoLoad = autoLoad;
    // Category numbers are positions and are not renumbered, but all spending is one past
    // the last category, wherever that now is.
    if (targetForAllSpending) state.targetItem = ledger::allSpendingItem(categoryList->count());
    // The ledger gets the currency word the dialog shows, also when the box was never
    // changed (a new ledger's dialog shows 円 whatever the previous ledger had).
    updateCurrency();
    state.lastCategoryIndex = static_cast<uint8_t>(categoryList->count() - 1);

    close();
    const bool newLedger = !state.ledgerLoaded;
    state.ledgerLoaded = true;
    state.settingsDirty = true;
    emit confirmed(newLedger);
}

// --- G. Cancel and closing ---

void SettingsDialog::cancel() {
    takeTypedAmount();
    close();
    emit cancelled();
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
    takeTypedAmount();
    QDialog::closeEvent(event);
}

// The keys that reach the dialog itself, which its controls left to it: Enter in a box
// (a text box, a combo box's text, a check box, the category list) is 更新＆ＯＫ and Esc is
// キャンセル. The name box and the category name box keep their own Enter, and a focused
// button takes Enter itself.
void SettingsDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            okButton->click();
            return;
        case Qt::Key_Escape:
            event->accept();
            cancelButton->click();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}
