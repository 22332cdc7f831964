#include "calendar/MonthCalendar.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "calendar/CalendarTexts.h"
#include "platform/Accessible.h"
#include "platform/Fonts.h"
#include "ui/Colors.h"

using namespace calendar;

namespace {

constexpr int kCellWidth = 82;
constexpr int kCellHeight = 62;
constexpr int kWeekTotalWidth = 96;
constexpr int kTodayFrameWidth = 3;
constexpr int kWeekNoCategoryHeight = 14;

QLabel* namedLabel(QWidget* parent, const QString& name, const QFont& font) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(font);
    return label;
}

void setTextIfChanged(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

// A day cell paints its own background (shaded for the shown day, red over a daily target,
// grey outside the month): its labels draw only their text, on no background of their own.
void setCellTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    if (palette.color(QPalette::WindowText) == color) return;
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

QString spokenDay(const DayView& day, int month) {
    QStringList parts{kSpokenDay.arg(month).arg(day.day).arg(kWeekdays[day.weekday])};
    if (!day.holiday.isEmpty()) parts << day.holiday;
    if (!day.total.isEmpty()) parts << day.total;
    if (day.memo) parts << kSpokenMemo;
    if (day.overTarget) parts << kSpokenOverTarget;
    if (day.today) parts << kSpokenToday;
    return parts.join(QStringLiteral("、"));
}

}  // namespace

DayCell::DayCell(int cellIndex, QWidget* parent) : QWidget(parent), index(cellIndex) {
    setObjectName(QStringLiteral("cell(%1)").arg(cellIndex));
    setFixedSize(kCellWidth, kCellHeight);
    numberLabel = namedLabel(this, QStringLiteral("dayNumber"), platform::uiFont(11, true));
    memoMark = namedLabel(this, QStringLiteral("memoMark"), platform::uiFont(8));
    memoMark->setText(kMemoMark);
    setCellTextColor(memoMark, kMemoMarkColor);
    memoMark->hide();
    holidayLabel = namedLabel(this, QStringLiteral("holidayName"), platform::uiFont(7));
    setCellTextColor(holidayLabel, kHolidayColor);
    totalLabel = namedLabel(this, QStringLiteral("dayTotal"), platform::uiFont(9, true));
    totalLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 3, 5, 3);
    layout->setSpacing(0);
    auto* top = new QHBoxLayout();
    top->addWidget(numberLabel);
    top->addStretch();
    top->addWidget(memoMark);
    layout->addLayout(top);
    layout->addWidget(holidayLabel);
    layout->addStretch();
    layout->addWidget(totalLabel);
    setFocusPolicy(Qt::NoFocus);
}

void DayCell::showDay(const DayView& day, int month) {
    if (!first && day == shown && month == shownMonth) return;
    first = false;
    shown = day;
    shownMonth = month;
    const bool hasDay = day.day > 0;
    setTextIfChanged(numberLabel, hasDay ? QString::number(day.day) : QString());
    setCellTextColor(numberLabel, day.numberColor());
    // The name is shown whole to a screen reader and as a tip; the cell shows what fits.
    const QString holiday =
        holidayLabel->fontMetrics().elidedText(day.holiday, Qt::ElideRight, kCellWidth - 10);
    setTextIfChanged(holidayLabel, holiday);
    holidayLabel->setToolTip(day.holiday);
    setTextIfChanged(totalLabel, day.total);
    setCellTextColor(totalLabel, day.overTarget ? kOverTargetColor : kBlack);
    memoMark->setVisible(day.memo);
    setFocusPolicy(hasDay ? Qt::StrongFocus : Qt::NoFocus);
    setAccessibleName(hasDay ? spokenDay(day, month) : QString());
    update();
}

void DayCell::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QColor back = kDayBack;
    if (shown.day == 0) {
        back = kNoDayBack;
    } else if (shown.shown) {
        back = kShownDayBack;
    } else if (shown.overTarget) {
        back = kOverTargetBack;
    }
    painter.fillRect(rect(), back);
    painter.setPen(kGridColor);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (shown.today) {
        QPen frame(kTodayFrame, kTodayFrameWidth);
        frame.setJoinStyle(Qt::MiterJoin);
        painter.setPen(frame);
        const int inset = kTodayFrameWidth / 2 + 1;
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
    if (hasFocus()) {
        QPen focus(kBlack, 1, Qt::DotLine);
        painter.setPen(focus);
        painter.drawRect(rect().adjusted(5, 5, -6, -6));
    }
}

void DayCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && shown.day > 0) {
        emit chosen(shown.day);
        return;
    }
    QWidget::mousePressEvent(event);
}

void DayCell::keyPressEvent(QKeyEvent* event) {
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (shown.day > 0) emit chosen(shown.day);
            return;
        case Qt::Key_Left:
            emit moveRequested(index, -1);
            return;
        case Qt::Key_Right:
            emit moveRequested(index, 1);
            return;
        case Qt::Key_Up:
            emit moveRequested(index, -7);
            return;
        case Qt::Key_Down:
            emit moveRequested(index, 7);
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

MonthCalendar::MonthCalendar(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("monthCalendar"));
    setWindowTitle(kWindowTitle);
    setFont(platform::defaultFont());
    ui::setBackColor(this, ui::kWhite);

    monthBackButton = new QPushButton(kMonthBack, this);
    monthBackButton->setObjectName(QStringLiteral("calendarMonthBack"));
    platform::setAccessibleName(monthBackButton, kSpokenMonthBack);
    monthForwardButton = new QPushButton(kMonthForward, this);
    monthForwardButton->setObjectName(QStringLiteral("calendarMonthForward"));
    platform::setAccessibleName(monthForwardButton, kSpokenMonthForward);
    for (QPushButton* button : {monthBackButton, monthForwardButton}) {
        button->setFixedSize(32, 28);
        button->setAutoDefault(false);
    }
    titleLabel = namedLabel(this, QStringLiteral("calendarTitle"), platform::uiFont(14, true));
    titleLabel->setAlignment(Qt::AlignCenter);
    connect(monthBackButton, &QPushButton::clicked, this, [this] { emit monthStepped(1); });
    connect(monthForwardButton, &QPushButton::clicked, this, [this] { emit monthStepped(2); });

    auto* header = new QHBoxLayout();
    header->addWidget(monthBackButton);
    header->addWidget(titleLabel, 1);
    header->addWidget(monthForwardButton);

    auto* grid = new QGridLayout();
    grid->setSpacing(0);
    for (int w = 0; w < 7; ++w) {
        weekdayLabels[w] =
            namedLabel(this, QStringLiteral("weekday(%1)").arg(w), platform::uiFont(10, true));
        weekdayLabels[w]->setText(kWeekdays[w]);
        weekdayLabels[w]->setAlignment(Qt::AlignCenter);
        ui::setTextColor(weekdayLabels[w], weekdayColor(w));
        grid->addWidget(weekdayLabels[w], 0, w);
    }
    weekTotalHeader =
        namedLabel(this, QStringLiteral("weekTotalHeader"), platform::uiFont(9, true));
    weekTotalHeader->setText(kWeekTotalHeader);
    weekTotalHeader->setAlignment(Qt::AlignCenter);
    grid->addWidget(weekTotalHeader, 0, 7);
    for (int i = 0; i < kCells; ++i) {
        cells[i] = new DayCell(i, this);
        connect(cells[i], &DayCell::chosen, this, &MonthCalendar::dayChosen);
        connect(cells[i], &DayCell::moveRequested, this, &MonthCalendar::moveFocus);
        grid->addWidget(cells[i], 1 + i / 7, i % 7);
    }
    for (int w = 0; w < kWeekRows; ++w) {
        weekTotals[w] =
            namedLabel(this, QStringLiteral("weekTotal(%1)").arg(w + 1), platform::uiFont(9, true));
        weekTotals[w]->setFixedSize(kWeekTotalWidth, kCellHeight);
        weekTotals[w]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        weekTotals[w]->setContentsMargins(0, 0, 6, 0);
        weekTotals[w]->setAccessibleDescription(kSpokenWeekTotal.arg(w + 1));
        ui::setBackColor(weekTotals[w], kWeekTotalBack);
        grid->addWidget(weekTotals[w], 1 + w, 7);
        // Below the week's total, inside its cell.
        weekUncategorized[w] = namedLabel(
            weekTotals[w], QStringLiteral("weekNoCategory(%1)").arg(w + 1), platform::uiFont(7));
        weekUncategorized[w]->setGeometry(0, kCellHeight - kWeekNoCategoryHeight - 3,
                                          kWeekTotalWidth - 6, kWeekNoCategoryHeight);
        weekUncategorized[w]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        weekUncategorized[w]->hide();
    }

    monthTotalLabel = namedLabel(this, QStringLiteral("monthTotal"), platform::uiFont(12, true));
    monthUncategorizedLabel =
        namedLabel(this, QStringLiteral("monthNoCategory"), platform::uiFont(10));
    monthUncategorizedLabel->hide();
    targetLabel = namedLabel(this, QStringLiteral("monthTarget"), platform::uiFont(10));
    targetLabel->setWordWrap(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 10);
    layout->setSpacing(6);
    layout->addLayout(header);
    layout->addLayout(grid);
    layout->addWidget(monthTotalLabel);
    layout->addWidget(monthUncategorizedLabel);
    layout->addWidget(targetLabel);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void MonthCalendar::showMonth(const MonthView& month) {
    shown = month;
    setTextIfChanged(titleLabel, month.title);
    for (int i = 0; i < kCells; ++i) cells[i]->showDay(month.cells[i], month.month);
    for (int w = 0; w < kWeekRows; ++w) {
        setTextIfChanged(weekTotals[w], w < month.weeks ? month.weekTotals[w] : QString());
        const QString uncategorized = w < month.weeks ? month.weekUncategorized[w] : QString();
        setTextIfChanged(weekUncategorized[w], uncategorized);
        weekUncategorized[w]->setVisible(!uncategorized.isEmpty());
    }
    setTextIfChanged(monthTotalLabel, month.monthTotal);
    setTextIfChanged(monthUncategorizedLabel, month.monthUncategorized);
    monthUncategorizedLabel->setVisible(!month.monthUncategorized.isEmpty());
    setTextIfChanged(targetLabel, month.target);
    targetLabel->setVisible(!month.target.isEmpty());
    ui::setTextColor(targetLabel, month.targetExceeded ? kOverTargetColor : kBlack);
    // A focus left on a cell that has no day any more goes to the first or the last day.
    auto* focused = qobject_cast<DayCell*>(focusWidget());
    if (focused != nullptr && focused->day().day == 0) {
        int lastDay = 0;
        for (const DayView& day : month.cells) lastDay = std::max(lastDay, day.day);
        if (DayCell* nearest = cellOfDay(focused->index < 7 ? 1 : lastDay))
            nearest->setFocus(Qt::OtherFocusReason);
    }
    // As many week rows as the month has.
    for (int w = 0; w < kWeekRows; ++w) {
        const bool used = w < month.weeks;
        for (int d = 0; d < 7; ++d) cells[w * 7 + d]->setVisible(used);
        weekTotals[w]->setVisible(used);
    }
}

DayCell* MonthCalendar::cellOfDay(int day) const {
    for (DayCell* cell : cells) {
        if (day > 0 && cell->day().day == day) return cell;
    }
    return nullptr;
}

void MonthCalendar::moveFocus(int index, int step) {
    const int target = index + step;
    if (target < 0 || target >= kCells || cells[target]->day().day == 0) return;
    cells[target]->setFocus(Qt::TabFocusReason);
}

void MonthCalendar::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
    } else if (event->key() == Qt::Key_PageUp) {
        emit monthStepped(1);
    } else if (event->key() == Qt::Key_PageDown) {
        emit monthStepped(2);
    } else {
        QWidget::keyPressEvent(event);
    }
}
