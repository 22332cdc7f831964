// The amount boxes: Enter and the arrows move between rows, the keypad's plus and minus
// keys add and subtract inside a box, what the person changes of an amount marks the
// ledger as changed, and the total totalLine follows every change of any box.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "document/LedgerDocument.h"
#include "ledger/Numbers.h"
#include "mainwindow/AccessibleNames.h"
#include "mainwindow/BoxValues.h"
#include "mainwindow/MainWindow.h"
#include "mainwindow/MainWindowTexts.h"
#include "mainwindow/RowLabel.h"
#include "mainwindow/SummaryKinds.h"
#include "platform/Accessible.h"
#include "platform/Text.h"
#include "ui/Colors.h"

using platform::fromUtf8;
using platform::toUtf8;

namespace {

// A box whose text does not read as a number (a letter typed by mistake) is marked, in its
// colours and to a screen reader, as counting only its leading number; the box still takes
// the text. overTarget: its row is red for the target.
void showWhetherNumber(QLineEdit* box, bool overTarget) {
    const bool number = mainwindow::readsAsNumber(box->text());
    const bool marked = box->palette().color(QPalette::Base) == mainwindow::kUnreadableBack;
    if (number && marked) ui::clearBoxColors(box);
    if (!number && !marked)
        ui::setBoxColors(box, mainwindow::kUnreadableText, mainwindow::kUnreadableBack);
    const QString description = mainwindow::spokenAmountState(overTarget, !number);
    if (box->accessibleDescription() != description) box->setAccessibleDescription(description);
}

bool isTypedCharacter(const QKeyEvent* e) {
    if (e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

// Alt or Meta with a character is a key for the menus or the desktop, which a line edit
// would otherwise type as the character alone. Ctrl+Alt is AltGr where the desktop sends it
// so, and types its character.
bool isMenuCharacter(const QKeyEvent* e) {
    if (e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    const Qt::KeyboardModifiers mods = e->modifiers();
    return (mods & (Qt::AltModifier | Qt::MetaModifier)) && !(mods & Qt::ControlModifier);
}

}  // namespace

// The total: each partial sum is rounded to 15 significant digits, as the caption it passes
// through would round it; the caption and the daily target check see the last one. The
// colours depend only on the final total and the rows, so one check gives what a check
// after every partial sum would leave.
void MainWindow::onAmountChanged(int index) {
    QString total;
    const int rows = state.rowCount;
    for (int i = 1; i <= rows && i <= ledger::kMaxRows; ++i) {
        if (amountBoxes[i] == nullptr) continue;
        const double sum = mainwindow::valueOf(total) + mainwindow::valueOf(amountBoxes[i]->text());
        total = fromUtf8(ledger::numberText15(sum));
    }
    if (totalLine->text() != total) {
        totalLine->setText(total);
        sayTotal();
    }
    checkDailyTarget();
    if (index >= 1 && index <= state.rowCount && amountBoxes[index] != nullptr)
        showWhetherNumber(amountBoxes[index], rowOverTarget[index]);
    document->noteChange();
}

// The total's spoken name says what it is the total of, and the number.
void MainWindow::sayTotal() {
    const QString of = mainwindow::summaryKind(shownSummary).spokenTotal(*this);
    const QString name = of + QLatin1Char(' ') + totalLine->text();
    if (totalLine->accessibleName() != name) totalLine->setAccessibleName(name);
}

void MainWindow::sayRowCategory(int row) {
    const QString category = rowCaptions[row]->text();
    platform::setAccessibleName(amountBoxes[row], category.isEmpty()
                                                      ? mainwindow::spokenAmount(row)
                                                      : mainwindow::spokenAmountOf(row, category));
}

// The box's text plus the held amount. A box that is no number as a whole (a lone sign,
// letters) counts its leading number, so "+" counts 0.
void MainWindow::completeCalculation(int row) {
    QLineEdit* box = amountBoxes[row];
    const std::string text = ledger::plainNumberText(toUtf8(box->text()));
    const std::optional<double> strict = ledger::strictNumericValue(text);
    const double value = strict ? *strict : ledger::numericValue(text);
    box->setText(fromUtf8(ledger::numberText15(value + static_cast<double>(calcOperand))));
}

void MainWindow::finishCalculation(int row) {
    completeCalculation(row);
    calcPlusPending = false;
    calcMinusPending = false;
}

namespace {

// The keys whose press marks the ledger as changed even where the text stays as it was
// (Delete at the end, Backspace in an empty box, a paste of nothing): Enter, the two
// deleting keys and the paste and cut keys. Any other key marks it only by changing the
// text; a modifier pressed alone, a shortcut of the program, a key moving the cursor and
// Tab change nothing.
bool alwaysMarksChanged(const QKeyEvent* e) {
    switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            return true;
        default:
            return e->matches(QKeySequence::Paste) || e->matches(QKeySequence::Cut);
    }
}

}  // namespace

// A summary's totals are read-only: its boxes move the focus (Enter, the arrows) and can be
// selected and copied, but their keys change no total, run no calculation and mark nothing.
bool MainWindow::amountKeyDown(int index, QKeyEvent* e) {
    const int key = e->key();
    QLineEdit* box = amountBoxes[index];
    const bool editable = !box->isReadOnly();
    const bool pending = (calcPlusPending || calcMinusPending) && editable;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;

    // The keys that open a combo box's list give this row a category from the list, as a
    // click on its caption and a pick from 支出項目 do; Ctrl+Delete clears its category
    // as a double click on the caption does.
    const Qt::KeyboardModifiers mods = e->modifiers() & ~Qt::KeypadModifier;
    if (((key == Qt::Key_Down && mods == Qt::AltModifier) || (key == Qt::Key_F4 && mods == 0)) &&
        categoryBox->isEnabled()) {
        selectRow(index);
        openCategoryListForRow();
        return true;
    }
    if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        clearRowCategory(index);
        return true;
    }

    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int target = key == Qt::Key_Up ? index - 1 : index + 1;
        if (target < 1 || target > state.rowCount) return false;
        if (pending) finishCalculation(index);
        selectAmount(target);
        return false;
    }

    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        if (!editable) return true;
        if (pending) completeCalculation(index);
        calcPlusPending = key == Qt::Key_Plus;
        calcMinusPending = key == Qt::Key_Minus;
        calcOperand = mainwindow::amountOf(box->text());
        // The sign goes into the emptied box as the program's text, not as typing.
        box->setText(e->text());
        return true;
    }

    if (editable && alwaysMarksChanged(e)) {
        state.dataDirty = true;
        document->noteChange();
    }

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (pending) {
            finishCalculation(index);
        } else if (index < state.rowCount) {
            selectAmount(index + 1);
        }
        return true;  // Enter types nothing
    }

    if (isMenuCharacter(e)) return true;

    // At most seven characters can be typed; text set by the program is never cut.
    if (isTypedCharacter(e)) {
        if (!editable) return true;
        const qsizetype after = box->text().size() - box->selectedText().size() + e->text().size();
        return after > mainwindow::kAmountTypingLimit;
    }

    // No paste key types a character, so typing never looks up the paste keys.
    if (e->matches(QKeySequence::Paste)) {
        pasteLimited(index, QGuiApplication::clipboard()->text());
        return true;
    }
    return false;
}

void MainWindow::pasteLimited(int row, const QString& text) {
    QLineEdit* box = amountBoxes[row];
    if (box->isReadOnly()) return;
    QString piece = text;
    piece.remove(QLatin1Char('\r'));
    piece.remove(QLatin1Char('\n'));
    const qsizetype room =
        mainwindow::kAmountTypingLimit - (box->text().size() - box->selectedText().size());
    if (room <= 0 || piece.isEmpty()) return;
    QString cut = piece.left(room);
    if (cut.back().isHighSurrogate()) cut.chop(1);  // never half of a character
    if (!cut.isEmpty()) box->insert(cut);
}

namespace {

// The paste entry of a line edit's own menu. Qt 6.4 names its entries only by their
// texts, which end in a tab and the entry's shortcut.
QAction* findPasteEntry(const QMenu* menu) {
    const QString shortcut =
        QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* action : menu->actions()) {
        if (action->objectName() == QLatin1String("edit-paste") ||
            action->text().endsWith(shortcut)) {
            return action;
        }
    }
    return nullptr;
}

}  // namespace

// The box's own menu, with its paste cut to the typing limit like a typed paste. Its
// entries change the amount without a key; each change they make marks the ledger as
// changed as every edit of an amount does (makeAmountBox).
void MainWindow::showAmountContextMenu(int row, QContextMenuEvent* event) {
    QLineEdit* box = amountBoxes[row];
    QMenu* menu = box->createStandardContextMenu();
    if (QAction* paste = findPasteEntry(menu)) {
        QObject::disconnect(paste, nullptr, box, nullptr);
        connect(paste, &QAction::triggered, this, [this, box] {
            const int r = rowOf(box);
            if (r != 0) pasteLimited(r, QGuiApplication::clipboard()->text());
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
