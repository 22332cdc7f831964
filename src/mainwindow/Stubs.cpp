// Members of the main window that other parts of the program fill in; empty until then.
#include "mainwindow/Form1.h"

// Summaries.
void Form1::menu2_Click() {}

// Memo window.
void Form1::RefreshMemoWindow() {}
void Form1::StoreMemo() {}
