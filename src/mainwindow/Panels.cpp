// The three panels (the file list, the favourite rows, the date range) lie over other
// controls while they are shown. The controls they cover take no focus and so no keys:
// typing goes into the panel, whose first control has the focus, never into a box that
// cannot be seen. Hiding a panel gives the covered controls their focus back; where the
// focus then goes is the hiding command's. The keys of the controls they cover (the date
// arrows, the memo button) wait meanwhile.
#include <QEvent>
#include <QGroupBox>
#include <QListWidget>

#include "mainwindow/MainWindow.h"

namespace {

// The first control of the panel that takes the focus by Tab, in the focus chain.
QWidget* firstControl(QGroupBox* panel) {
    for (QWidget* w = panel->nextInFocusChain(); w != panel && panel->isAncestorOf(w);
         w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(panel)) return w;
    }
    return nullptr;
}

}  // namespace

void MainWindow::followPanelCover(QGroupBox* panel) { panel->installEventFilter(this); }

void MainWindow::coverWithPanel(QGroupBox* panel) {
    uncoverPanel(panel);
    const QRect area = panel->geometry();
    for (QWidget* control : panel->parentWidget()->findChildren<QWidget*>()) {
        if (control == panel || panel->isAncestorOf(control) || control->isWindow()) continue;
        if (control->focusPolicy() == Qt::NoFocus) continue;
        const QRect where(control->mapTo(panel->parentWidget(), QPoint(0, 0)), control->size());
        if (!area.intersects(where)) continue;
        coveredControls[panel].append({control, control->focusPolicy()});
        control->setFocusPolicy(Qt::NoFocus);
    }
    if (QWidget* first = firstControl(panel)) first->setFocus(Qt::OtherFocusReason);
}

void MainWindow::uncoverPanel(QGroupBox* panel) {
    for (const CoveredControl& covered : coveredControls.take(panel)) {
        if (covered.control) covered.control->setFocusPolicy(covered.policy);
    }
    // A closed file list keeps no entries, which a screen reader would still hear, the
    // highlighted one as focused and showing; the list is read afresh when it opens. A
    // window minimised with the list open hides it only for the while.
    if (panel == fileListPanel && panel->isHidden()) fileList->clear();
}

void MainWindow::followPanelKeys() {
    bool covered = false;
    for (QGroupBox* panel : {fileListPanel, favoriteRowsPanel, dateRangePanel})
        covered = covered || (panel != nullptr && !panel->isHidden());
    dateLineCovered = covered;
    enableCommands();
}
