// The places of the windows that open beside this one, the memo window, the chart and the
// calendar: each its own, inside the screen's available area, over neither this window nor
// another of them that is open. The memo window's place right of this window is kept free
// for it while it is closed, where the screen has room for that.
#include <QScreen>
#include <initializer_list>

#include "calendar/MonthCalendar.h"
#include "chart/SummaryChartView.h"
#include "mainwindow/MainWindow.h"
#include "memo/MemoWindow.h"

namespace {

// A window's frame as the window system has it once shown; before that, the window's size
// with the decoration this window has (none for a window without a frame).
QSize frameOf(const QWidget* window, const QWidget* main) {
    const QSize frame = window->frameGeometry().size();
    if (frame != window->size() || window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return frame;
    return frame + (main->frameGeometry().size() - main->size());
}

}  // namespace

platform::WindowRoom MainWindow::roomBeside(const QWidget* window,
                                            const QList<const QWidget*>& leftOut) const {
    platform::WindowRoom room;
    if (const QScreen* shownOn = screen()) room.available = shownOn->availableGeometry();
    room.main = frameGeometry();
    const std::initializer_list<const QWidget*> beside{memoWindow, summaryChart, monthCalendar};
    for (const QWidget* other : beside) {
        if (other != nullptr && other != window && !leftOut.contains(other) && other->isVisible())
            room.open.append(other->frameGeometry());
    }
    if (window != memoWindow && !memoOpen) room.keptFree.append(memoPlace());
    return room;
}

// Where the window finds no free place, the memo window gives way when both then have one:
// it has no title bar to be moved by, and is placed anew at each opening anyway. Where that
// is not enough either (a small screen), the window may cover the chart, else the calendar,
// which have title bars, but never the memo window.
void MainWindow::placeBesideThis(QWidget* window, const QPoint& preferred) {
    const QSize frame = frameOf(window, this);
    const std::initializer_list<const QWidget*> coverable{nullptr, summaryChart, monthCalendar};
    for (const QWidget* covered : coverable) {
        if (covered == window || (covered != nullptr && !covered->isVisible())) continue;
        const platform::WindowPlace place =
            platform::placeBeside(frame, preferred, roomBeside(window, {covered}));
        if (place.free) {
            window->move(place.topLeft);
            return;
        }
        if (!memoOpen || window == memoWindow) continue;
        const platform::WindowPlace apart =
            platform::placeBeside(frame, preferred, roomBeside(window, {covered, memoWindow}));
        platform::WindowRoom memoRoom = roomBeside(memoWindow, {window});
        memoRoom.open.append(QRect(apart.topLeft, frame));
        const platform::WindowPlace memo =
            platform::placeBeside(frameOf(memoWindow, this), memoPreferredPlace(), memoRoom);
        if (apart.free && memo.free) {
            memoWindow->move(memo.topLeft);
            window->move(apart.topLeft);
            return;
        }
    }
    window->move(platform::placeBeside(frame, preferred, roomBeside(window, {})).topLeft);
}
