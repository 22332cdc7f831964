// Where a window of the program opens beside the main window: inside the screen's
// available area, over neither the main window nor another window of the program that is
// open, and as near as that allows to the place it prefers.
#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace platform {

// What is on the screen where a window opens; every rectangle is a window's frame.
struct WindowRoom {
    QRect available;        // the screen's available area; invalid when no screen is known
    QRect main;             // the main window
    QList<QRect> open;      // the program's other windows that are open
    QList<QRect> keptFree;  // places kept for a window that opens there (the memo window's):
                            // taken only when there is no other free place
};

struct WindowPlace {
    QPoint topLeft;
    bool free = false;  // covers neither the main window nor an open window
};

// The preferred place where it is free; else the free place nearest to it (one beside the
// edges of the windows and of the screen). Where the screen has no free place: the place
// off the main window that covers the least of the open windows; where there is none
// either (a screen too small), the preferred place moved into the screen as far as that
// leaves the main window uncovered.
WindowPlace placeBeside(const QSize& frame, const QPoint& preferred, const WindowRoom& room);

}  // namespace platform
