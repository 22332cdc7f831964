// Where a person clicks in a window, for the end-to-end driver (e2e_driver.cpp): written
// by bench_describe_window for the program's window and by e2e_bare for the bare one, one
// record a line, fields separated by tabs, coordinates in pixels:
//
//   menu  TITLE  X  Y         a title of the menu bar, in the window
//   entry  TITLE  TEXT  X  Y  an entry of that menu, in the menu's popup
//   box  X  Y                 the box the digits are typed into, in the window
//   save  X  Y                the button 保存, in the window
//
// An entry's point lies near its left end, where it stays however wide the popup is drawn.
#pragma once

#include <QAction>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>
#include <algorithm>
#include <cstdio>

namespace e2e {

inline bool writePlaces(QMainWindow& window, const QString& path, QWidget* box, QWidget* save) {
    std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "w");
    if (out == nullptr) return false;
    QMenuBar* bar = window.menuBar();
    for (QAction* title : bar->actions()) {
        if (!title->isVisible()) continue;
        const QString name = title->text();
        const QPoint at = bar->mapTo(&window, bar->actionGeometry(title).center());
        std::fprintf(out, "menu\t%s\t%d\t%d\n", qPrintable(name), at.x(), at.y());
        QMenu* menu = title->menu();
        if (menu == nullptr) continue;
        menu->ensurePolished();
        (void)menu->sizeHint();  // lays out the entries
        for (QAction* a : menu->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            const QRect r = menu->actionGeometry(a);
            std::fprintf(out, "entry\t%s\t%s\t%d\t%d\n", qPrintable(name), qPrintable(a->text()),
                         r.left() + std::min(20, r.width() / 2), r.center().y());
        }
    }
    for (auto [kind, w] : {std::pair{"box", box}, std::pair{"save", save}}) {
        if (w == nullptr) continue;
        const QPoint at = w->mapTo(&window, w->rect().center());
        std::fprintf(out, "%s\t%d\t%d\n", kind, at.x(), at.y());
    }
    return std::fclose(out) == 0;
}

}  // namespace e2e
