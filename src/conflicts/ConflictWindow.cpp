#include "conflicts/ConflictWindow.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "conflicts/ConflictTexts.h"
#include "platform/Accessible.h"
#include "platform/Fonts.h"

namespace {

using namespace conflicts;

// --- Look ---
constexpr double kTextPoints = 10.5;
constexpr int kSideMinWidth = 260;           // pixels; a side's text wraps at its width
constexpr int kListMaxWidth = 960;           // the list asks for no more than this ...
constexpr double kListMaxScreenShare = 0.6;  // ... and this share of the screen's height
constexpr int kListFallbackMaxHeight = 480;

QString indexed(const char* name, int i) {
    return QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(i);
}

// A side's text: a click on it chooses the side, as a click on its radio button does.
class SideText : public QLabel {
  public:
    SideText(const QString& text, QRadioButton* choice, QWidget* parent)
        : QLabel(text, parent), button(choice) {}

  protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton) {
            QLabel::mousePressEvent(event);
            return;
        }
        button->setFocus(Qt::MouseFocusReason);
        button->click();
    }

  private:
    QRadioButton* button;
};

// The list asks for the room its rows take, up to a share of the screen; beyond that it
// scrolls.
class ConflictList : public QScrollArea {
  public:
    using QScrollArea::QScrollArea;

    QSize sizeHint() const override {
        if (widget() == nullptr) return QScrollArea::sizeHint();
        const int frame = 2 * frameWidth();
        QSize size = widget()->sizeHint() + QSize(frame, frame);
        size.rwidth() += verticalScrollBar()->sizeHint().width();
        int maxHeight = kListFallbackMaxHeight;
        if (const QScreen* screen = this->screen())
            maxHeight =
                static_cast<int>(screen->availableGeometry().height() * kListMaxScreenShare);
        return size.boundedTo(QSize(kListMaxWidth, maxHeight));
    }
};

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

QString introText(const ledger::MergeResult& result) {
    const bool days = std::any_of(result.conflicts.begin(), result.conflicts.end(),
                                  [](const ledger::MergeConflict& c) { return c.isDay(); });
    const bool settings = std::any_of(result.conflicts.begin(), result.conflicts.end(),
                                      [](const ledger::MergeConflict& c) { return !c.isDay(); });
    return kIntro.arg(days && settings ? kIntroDaysAndSettings
                      : settings       ? kIntroSettings
                                       : kIntroDays);
}

}  // namespace

ConflictWindow::ConflictWindow(const ledger::MergeResult& result,
                               const ledger::LedgerFileContents& mine,
                               const ledger::LedgerFileContents& theirs, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("conflictWindow"));
    setWindowTitle(kTitle);
    setModal(true);
    setFont(platform::defaultFont());

    auto* layout = new QVBoxLayout(this);

    introLabel = plainLabel(introText(result), this);
    introLabel->setObjectName(QStringLiteral("conflictIntro"));
    introLabel->setFont(platform::uiFont(kTextPoints));
    introLabel->setWordWrap(true);
    layout->addWidget(introLabel);

    conflictList = new ConflictList(this);
    conflictList->setObjectName(QStringLiteral("conflictList"));
    platform::setAccessibleName(conflictList, kListName);
    conflictList->setWidgetResizable(true);
    conflictList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    conflictList->setFocusPolicy(Qt::NoFocus);  // the rows' buttons take the focus
    auto* rows = new QWidget(conflictList);
    rows->setObjectName(QStringLiteral("conflictRows"));
    auto* grid = new QGridLayout(rows);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    conflictList->setWidget(rows);
    layout->addWidget(conflictList, 1);

    for (std::size_t i = 0; i < result.conflicts.size(); ++i) {
        const ledger::MergeConflict& c = result.conflicts[i];
        if (c.isDay()) {
            addRow(static_cast<int>(i), dateText(c.month, c.day), dayText(c.mine, mine.categories),
                   dayText(c.theirs, theirs.categories));
        } else {
            addRow(static_cast<int>(i), fieldName(c.field), fieldText(mine, c.field),
                   fieldText(theirs, c.field));
        }
    }
    grid->setRowStretch(grid->rowCount(), 1);

    auto* buttons = new QHBoxLayout();
    allMineButton = new QPushButton(kAllMine, this);
    allMineButton->setObjectName(QStringLiteral("allMine"));
    allTheirsButton = new QPushButton(kAllTheirs, this);
    allTheirsButton->setObjectName(QStringLiteral("allTheirs"));
    okButton = new QPushButton(kOk, this);
    okButton->setObjectName(QStringLiteral("conflictOk"));
    okButton->setDefault(true);
    cancelButton = new QPushButton(kCancel, this);
    cancelButton->setObjectName(QStringLiteral("conflictCancel"));
    buttons->addWidget(allMineButton);
    buttons->addWidget(allTheirsButton);
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(allMineButton, &QPushButton::clicked, this, [this] { chooseAll(false); });
    connect(allTheirsButton, &QPushButton::clicked, this, [this] { chooseAll(true); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    if (!mineButtons.empty()) mineButtons.front()->setFocus(Qt::OtherFocusReason);
    resize(sizeHint());
}

void ConflictWindow::addRow(int row, const QString& caption, const QString& mineText,
                            const QString& theirsText) {
    QWidget* rows = conflictList->widget();
    auto* grid = static_cast<QGridLayout*>(rows->layout());
    const int gridRow = 2 * row;
    if (row > 0) {
        auto* line = new QFrame(rows);
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);
        grid->addWidget(line, gridRow - 1, 0, 1, 3);
    }

    QLabel* label = plainLabel(caption, rows);
    label->setObjectName(indexed("conflict", row));
    label->setFont(platform::uiFont(kTextPoints, true));
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(label, gridRow, 0);
    conflictLabels.push_back(label);

    auto* group = new QButtonGroup(this);
    groups.push_back(group);
    const int indent = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth) +
                       style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing);

    auto addSide = [&](bool theirs, const QString& text) {
        auto* side = new QFrame(rows);
        side->setObjectName(indexed(theirs ? "theirsSide" : "mineSide", row));
        side->setFrameShape(QFrame::StyledPanel);
        auto* sideLayout = new QVBoxLayout(side);
        auto* button = new QRadioButton(theirs ? kTheirs : kMine, side);
        button->setObjectName(indexed(theirs ? "theirs" : "mine", row));
        platform::setAccessibleName(button, caption + QLatin1Char(' ') + button->text());
        button->setAccessibleDescription(text);
        button->installEventFilter(this);
        group->addButton(button, theirs ? 1 : 0);
        auto* textLabel = new SideText(text, button, side);
        textLabel->setObjectName(indexed(theirs ? "theirsText" : "mineText", row));
        textLabel->setTextFormat(Qt::PlainText);
        textLabel->setFont(platform::uiFont(kTextPoints));
        textLabel->setWordWrap(true);
        textLabel->setMinimumWidth(kSideMinWidth);
        textLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        textLabel->setContentsMargins(indent, 0, 0, 0);
        sideLayout->addWidget(button);
        sideLayout->addWidget(textLabel, 1);
        grid->addWidget(side, gridRow, theirs ? 2 : 1);
        (theirs ? theirsButtons : mineButtons).push_back(button);
        (theirs ? theirsTexts : mineTexts).push_back(textLabel);
    };
    addSide(false, mineText);
    addSide(true, theirsText);

    mineButtons.back()->setChecked(true);
    updateTabStop(row);
    connect(group, &QButtonGroup::idToggled, this, [this, row] { updateTabStop(row); });
}

std::vector<ledger::Choice> ConflictWindow::choices() const {
    std::vector<ledger::Choice> out;
    out.reserve(theirsButtons.size());
    for (const QRadioButton* button : theirsButtons)
        out.push_back(button->isChecked() ? ledger::Choice::Theirs : ledger::Choice::Mine);
    return out;
}

void ConflictWindow::chooseAll(bool theirs) {
    for (QRadioButton* button : theirs ? theirsButtons : mineButtons) button->setChecked(true);
}

void ConflictWindow::updateTabStop(int row) {
    QRadioButton* mine = mineButtons[static_cast<std::size_t>(row)];
    QRadioButton* theirs = theirsButtons[static_cast<std::size_t>(row)];
    mine->setFocusPolicy(mine->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    theirs->setFocusPolicy(theirs->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void ConflictWindow::focusRow(int row, bool theirs) {
    const int last = static_cast<int>(mineButtons.size()) - 1;
    row = std::clamp(row, 0, last);
    (theirs ? theirsButtons : mineButtons)[static_cast<std::size_t>(row)]->setFocus(
        Qt::OtherFocusReason);
}

bool ConflictWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* button = qobject_cast<QRadioButton*>(watched);
    if (button == nullptr) return QDialog::eventFilter(watched, event);
    const bool theirs =
        std::find(theirsButtons.begin(), theirsButtons.end(), button) != theirsButtons.end();
    const auto& side = theirs ? theirsButtons : mineButtons;
    const int row = static_cast<int>(std::find(side.begin(), side.end(), button) - side.begin());

    if (event->type() == QEvent::FocusIn) {
        conflictList->ensureWidgetVisible(button->parentWidget(), 0, 0);
        return false;
    }
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->modifiers() & ~(Qt::KeypadModifier)) return false;
    switch (key->key()) {
        case Qt::Key_Up:
            focusRow(row - 1, theirs);
            return true;
        case Qt::Key_Down:
            focusRow(row + 1, theirs);
            return true;
        case Qt::Key_Home:
            focusRow(0, theirs);
            return true;
        case Qt::Key_End:
            focusRow(static_cast<int>(side.size()) - 1, theirs);
            return true;
        case Qt::Key_Left:
        case Qt::Key_Right: {
            QRadioButton* chosen =
                (key->key() == Qt::Key_Right ? theirsButtons
                                             : mineButtons)[static_cast<std::size_t>(row)];
            chosen->setFocus(Qt::OtherFocusReason);
            chosen->setChecked(true);
            return true;
        }
        default:
            return false;
    }
}
