#include "calendar/MonthPrint.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageRanges>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTextLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "calendar/CalendarTexts.h"
#include "platform/Fonts.h"

namespace calendar {

namespace {

// --- Geometry, in millimetres ---
constexpr double kMarginMm = 12;
constexpr double kHeadingHeight = 10;
constexpr double kGap = 4;
constexpr double kWeekdayHeight = 7;
constexpr double kCellHeight = 15;
constexpr double kWeekColumn = 26;
constexpr double kCellInset = 1.2;
constexpr double kLineWidth = 0.2;
constexpr double kTotalHeight = 7;
constexpr double kSectionTitleHeight = 7;
constexpr double kTableRowHeight = 5.8;
constexpr double kTableColumns[] = {42, 32, 44};  // 項目, 合計, 目標; 結果 takes the rest
constexpr double kColumnPadding = 1.5;
constexpr double kSmallestPoints = 7;  // holiday names, a week's entries without a category
constexpr int kMostMemoColumns = 2;
constexpr double kMemoColumnGap = 6;
constexpr double kMemoDayWidth = 10;
constexpr double kMemoSpacing = 1;
constexpr double kLargestMemoPoints = 9;
constexpr double kSmallestMemoPoints = 6;
constexpr double kSmallestFullWidthMemoPoints = 7;

constexpr int kPdfDpi = 600;
const QString kCreator = QStringLiteral("ミルテ帳");

// Draws in device pixels with lengths given in millimetres.
struct Sheet {
    QPainter& painter;
    double mm;  // device pixels per millimetre
    QRectF area;

    double px(double millimetres) const { return millimetres * mm; }
    void text(const QRectF& rect, int flags, const QString& text, const QFont& font,
              const QColor& color = kBlack) const {
        painter.setFont(font);
        painter.setPen(color);
        painter.drawText(rect, flags, text);
    }
    QString elided(const QString& text, const QFont& font, double width) const {
        return QFontMetricsF(font, painter.device()).elidedText(text, Qt::ElideRight, width);
    }
    void frame(const QRectF& rect, const QColor& fill) const {
        painter.fillRect(rect, fill);
        painter.setPen(QPen(kGridColor, px(kLineWidth)));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect);
    }
};

QFont font(double points, bool bold = false) { return platform::uiFont(points, bold); }

void drawCell(const Sheet& s, const QRectF& rect, const DayView& day) {
    QColor back = kDayBack;
    if (day.day == 0) {
        back = kNoDayBack;
    } else if (day.overTarget) {
        back = kOverTargetBack;
    }
    s.frame(rect, back);
    if (day.day == 0) return;
    const QRectF inner = rect.adjusted(s.px(kCellInset), s.px(kCellInset * 0.6), -s.px(kCellInset),
                                       -s.px(kCellInset * 0.6));
    s.text(inner, Qt::AlignLeft | Qt::AlignTop, QString::number(day.day), font(10, true),
           day.numberColor());
    if (day.memo) {
        s.text(inner, Qt::AlignRight | Qt::AlignTop, kMemoMark, font(7), kMemoMarkColor);
    }
    if (!day.holiday.isEmpty()) {
        const QFont small = font(kSmallestPoints);
        const QRectF below = inner.adjusted(0, s.px(4.6), 0, 0);
        s.text(below, Qt::AlignLeft | Qt::AlignTop, s.elided(day.holiday, small, below.width()),
               small, kHolidayColor);
    }
    if (!day.total.isEmpty()) {
        const QFont bold = font(9, true);
        s.text(inner, Qt::AlignRight | Qt::AlignBottom, s.elided(day.total, bold, inner.width()),
               bold, day.overTarget ? kOverTargetColor : kBlack);
    }
}

double drawCalendar(const Sheet& s, double top, const MonthView& view) {
    const double weekWidth = s.px(kWeekColumn);
    const double dayWidth = (s.area.width() - weekWidth) / 7;
    const double headerHeight = s.px(kWeekdayHeight);
    const double cellHeight = s.px(kCellHeight);
    const double left = s.area.left();
    for (int w = 0; w < 7; ++w) {
        const QRectF rect(left + w * dayWidth, top, dayWidth, headerHeight);
        s.frame(rect, kWeekTotalBack);
        s.text(rect, Qt::AlignCenter, kWeekdays[w], font(10, true), weekdayColor(w));
    }
    const QRectF weekHeader(left + 7 * dayWidth, top, weekWidth, headerHeight);
    s.frame(weekHeader, kWeekTotalBack);
    s.text(weekHeader, Qt::AlignCenter, kWeekTotalHeader, font(9, true));

    const double gridTop = top + headerHeight;
    for (int row = 0; row < view.weeks; ++row) {
        const double y = gridTop + row * cellHeight;
        for (int w = 0; w < 7; ++w)
            drawCell(s, QRectF(left + w * dayWidth, y, dayWidth, cellHeight),
                     view.cells[row * 7 + w]);
        const QRectF week(left + 7 * dayWidth, y, weekWidth, cellHeight);
        s.frame(week, kWeekTotalBack);
        const QRectF inner = week.adjusted(0, 0, -s.px(kColumnPadding), -s.px(kCellInset * 0.6));
        s.text(inner, Qt::AlignRight | Qt::AlignVCenter, view.weekTotals[row], font(9, true));
        if (!view.weekUncategorized[row].isEmpty()) {
            const QFont small = font(kSmallestPoints);
            s.text(inner, Qt::AlignRight | Qt::AlignBottom,
                   s.elided(view.weekUncategorized[row], small, inner.width()), small);
        }
    }
    return gridTop + view.weeks * cellHeight;
}

double drawTotals(const Sheet& s, double top, const MonthView& view) {
    const QRectF total(s.area.left(), top, s.area.width(), s.px(kTotalHeight));
    s.text(total, Qt::AlignLeft | Qt::AlignVCenter, view.monthTotal, font(12, true));
    double bottom = total.bottom();
    if (!view.monthUncategorized.isEmpty()) {
        const QRectF line(s.area.left(), bottom, s.area.width(), s.px(kTableRowHeight));
        s.text(line, Qt::AlignLeft | Qt::AlignVCenter, view.monthUncategorized, font(10));
        bottom = line.bottom();
    }
    if (!view.target.isEmpty()) {
        const QFont targetFont = font(10);
        const QRectF room(s.area.left(), bottom, s.area.width(), s.area.bottom() - bottom);
        const QRectF used =
            QFontMetricsF(targetFont, s.painter.device())
                .boundingRect(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, view.target);
        s.text(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, view.target, targetFont,
               view.targetExceeded ? kOverTargetColor : kBlack);
        bottom = used.bottom();
    }
    return bottom;
}

double drawCategories(const Sheet& s, double top, const MonthPage& page) {
    s.text(QRectF(s.area.left(), top, s.area.width(), s.px(kSectionTitleHeight)),
           Qt::AlignLeft | Qt::AlignVCenter, kCategoryHeading, font(11, true));
    double y = top + s.px(kSectionTitleHeight);
    std::vector<QRectF> columns;
    double x = s.area.left();
    for (double width : kTableColumns) {
        columns.emplace_back(x, 0, s.px(width), 0);
        x += s.px(width);
    }
    columns.emplace_back(x, 0, s.area.right() - x, 0);
    auto row = [&](const QStringList& texts, const QColor& fill, const QFont& f, bool exceeded) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const QRectF cell(columns[c].left(), y, columns[c].width(), s.px(kTableRowHeight));
            s.frame(cell, fill);
            const QRectF inner = cell.adjusted(s.px(kColumnPadding), 0, -s.px(kColumnPadding), 0);
            const int align = (c == 1 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
            const QColor color = exceeded && c == 3 ? kOverTargetColor : kBlack;
            s.text(inner, align, s.elided(texts.value(static_cast<qsizetype>(c)), f, inner.width()),
                   f, color);
        }
        y += s.px(kTableRowHeight);
    };
    row({kCategoryColumn, kTotalColumn, kTargetColumn, kResultColumn}, kWeekTotalBack,
        font(9, true), false);
    for (const CategoryLine& line : page.categories) {
        row({line.name, line.total, line.target, line.result}, kDayBack, font(9, line.isTotal),
            line.exceeded);
    }
    return y;
}

// A text wrapped to a width, at word boundaries where there are any and anywhere else
// (Japanese has no spaces); line breaks kept.
struct Wrapped {
    QTextLayout layout;
    double height = 0;

    Wrapped(const QString& text, const QFont& f, QPaintDevice* device, double width)
        : layout(QString(text).replace(QChar('\n'), QChar::LineSeparator), f, device) {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
    }
};

// The memos at a size in some columns: where each one goes, those that fit in order.
struct MemoLayout {
    std::vector<std::unique_ptr<Wrapped>> memos;
    std::vector<QPointF> places;
    double lineHeight = 0;
    double columnWidth = 0;
    bool allFit = false;
};

// The memos flow down the columns; the last column keeps a line for the note when
// keepNoteLine is set.
MemoLayout layOutMemos(const Sheet& s, QRectF room, const MonthPage& page, const QFont& text,
                       int columns, bool keepNoteLine) {
    MemoLayout out;
    const double gap = s.px(kMemoColumnGap);
    const double dayWidth = s.px(kMemoDayWidth);
    out.columnWidth = (room.width() - gap * (columns - 1)) / columns;
    out.lineHeight = QFontMetricsF(text, s.painter.device()).height();
    int column = 0;
    double y = room.top();
    auto limit = [&] {
        return column == columns - 1 && keepNoteLine ? room.bottom() - out.lineHeight
                                                     : room.bottom();
    };
    for (const MemoLine& memo : page.memos) {
        out.memos.push_back(std::make_unique<Wrapped>(memo.text, text, s.painter.device(),
                                                      out.columnWidth - dayWidth));
        const double height = std::max(out.memos.back()->height, out.lineHeight);
        if (y + height > limit() && y > room.top()) {
            ++column;
            y = room.top();
        }
        if (column >= columns || y + height > limit()) break;
        out.places.emplace_back(room.left() + column * (out.columnWidth + gap), y);
        y += height + s.px(kMemoSpacing);
    }
    out.allFit = out.places.size() == static_cast<std::size_t>(page.memos.size());
    return out;
}

// The memos run across the page, the font shrinking down to 7 pt until all of them fit;
// only when they do not fit so do they flow down two columns, shrinking further, and at
// the smallest size those that still do not fit are left out with a note saying so.
void drawMemos(const Sheet& s, double top, const MonthPage& page) {
    s.text(QRectF(s.area.left(), top, s.area.width(), s.px(kSectionTitleHeight)),
           Qt::AlignLeft | Qt::AlignVCenter, kMemoHeading, font(11, true));
    top += s.px(kSectionTitleHeight);
    const QRectF room(s.area.left(), top, s.area.width(), s.area.bottom() - top);
    if (page.memos.isEmpty()) {
        s.text(QRectF(room.left(), top, room.width(), s.px(kTableRowHeight)),
               Qt::AlignLeft | Qt::AlignVCenter, kNoMemo, font(kLargestMemoPoints));
        return;
    }
    for (int columns = 1; columns <= kMostMemoColumns; ++columns) {
        const bool last = columns == kMostMemoColumns;
        const double smallest = last ? kSmallestMemoPoints : kSmallestFullWidthMemoPoints;
        for (double points = kLargestMemoPoints; points >= smallest; points -= 0.5) {
            const bool final = last && points - 0.5 < smallest;
            const QFont text = font(points);
            const MemoLayout memos = layOutMemos(s, room, page, text, columns, final);
            if (!memos.allFit && !final) continue;
            const QFont day = font(points, true);
            for (std::size_t i = 0; i < memos.places.size(); ++i) {
                const QPointF at = memos.places[i];
                s.text(QRectF(at.x(), at.y(), s.px(kMemoDayWidth), memos.lineHeight),
                       Qt::AlignLeft | Qt::AlignTop,
                       kMemoDay.arg(page.memos.at(static_cast<qsizetype>(i)).day), day);
                s.painter.setPen(kBlack);
                memos.memos[i]->layout.draw(&s.painter, at + QPointF(s.px(kMemoDayWidth), 0));
            }
            if (!memos.allFit) {
                const double x =
                    room.left() + (columns - 1) * (memos.columnWidth + s.px(kMemoColumnGap));
                s.text(QRectF(x, room.bottom() - memos.lineHeight, memos.columnWidth,
                              memos.lineHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, kMemosCut, text);
            }
            return;
        }
    }
}

}  // namespace

void paintMonthPage(QPainter& painter, const QRectF& area, double dpi, const MonthPage& page) {
    painter.save();
    const Sheet s{painter, dpi / 25.4, area};
    double y = area.top();
    s.text(QRectF(area.left(), y, area.width(), s.px(kHeadingHeight)),
           Qt::AlignLeft | Qt::AlignVCenter, page.heading, font(16, true));
    y += s.px(kHeadingHeight + kGap * 0.5);
    y = drawCalendar(s, y, page.view) + s.px(kGap * 0.5);
    y = drawTotals(s, y, page.view) + s.px(kGap);
    y = drawCategories(s, y, page) + s.px(kGap);
    drawMemos(s, y, page);
    painter.restore();
}

bool paintMonthPages(QPagedPaintDevice& device, int dpi, const QList<MonthPage>& pages) {
    if (pages.isEmpty()) return false;
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const QRect paint = device.pageLayout().paintRectPixels(dpi);
    const QRectF area(0, 0, paint.width(), paint.height());
    for (qsizetype i = 0; i < pages.size(); ++i) {
        if (i > 0) device.newPage();
        paintMonthPage(painter, area, dpi, pages.at(i));
    }
    return painter.end();
}

QByteArray monthsPdf(const QList<MonthPage>& pages, const QString& title) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(kPdfDpi);
        setUpMonthPages(writer);
        writer.setTitle(title);
        writer.setCreator(kCreator);
        paintMonthPages(writer, writer.resolution(), pages);
    }
    return bytes;
}

QList<int> monthsToPrint(const QPrinter& printer) {
    const QPageRanges ranges = printer.pageRanges();
    const bool all = printer.printRange() != QPrinter::PageRange || ranges.isEmpty();
    QList<int> months;
    for (int m = 1; m <= 12; ++m) {
        if (all || ranges.contains(m)) months << m;
    }
    return months;
}

void setUpMonthPages(QPagedPaintDevice& device) {
    device.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(kMarginMm, kMarginMm, kMarginMm, kMarginMm),
                                     QPageLayout::Millimeter));
}

}  // namespace calendar
