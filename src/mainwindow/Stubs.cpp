// Members of the main window that other parts of the program fill in; empty until then.
#include "mainwindow/MainWindow.h"

// Summaries.
void MainWindow::showMonthlySummary() {}
