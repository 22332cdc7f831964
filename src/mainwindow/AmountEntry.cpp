// The amount boxes: Enter and the arrows move between rows, the keypad's plus and minus
// keys add and subtract inside a box, every other key marks the ledger as changed, and
// the total Label4 follows every change of any box.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "ledger/Numbers.h"
#include "mainwindow/Form1.h"
#include "mainwindow/Form1Texts.h"
#include "platform/Text.h"

using platform::Q;
using platform::U8;

namespace {

double ValueOf(const QString& text) { return ledger::NumericValue(U8(text)); }

bool IsTypedCharacter(const QKeyEvent* e) {
    if (e->text().isEmpty() || !e->text().at(0).isPrint()) return false;
    return !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

}  // namespace

// The total: each partial sum passes through Label4's caption (and so through the
// daily target check), rounded to 15 significant digits on the way.
void Form1::money_Change(int index) {
    (void)index;
    SetLabel4(QString());
    const int rows = M.RowCount;
    for (int i = 1; i <= rows && i <= ledger::kMaxRows; ++i) {
        if (money[i] == nullptr) continue;
        const double sum = ValueOf(Label4->text()) + ValueOf(money[i]->text());
        SetLabel4(Q(ledger::NumberText15(sum)));
    }
}

void Form1::SetLabel4(const QString& caption) {
    if (Label4->text() == caption) return;
    Label4->setText(caption);
    Label4_Change();
}

// The box's text plus the held amount. A box that is no number as a whole (a lone sign,
// letters) counts its leading number, so "+" counts 0.
void Form1::CompleteCalculation(int row) {
    QLineEdit* box = money[row];
    const std::string text = U8(box->text());
    const std::optional<double> strict = ledger::StrictNumericValue(text);
    const double value = strict ? *strict : ledger::NumericValue(text);
    box->setText(Q(ledger::NumberText15(value + static_cast<double>(CalcOperand))));
}

void Form1::FinishCalculation(int row) {
    CompleteCalculation(row);
    CalcPlusPending = ledger::kNo;
    CalcMinusPending = ledger::kNo;
}

bool Form1::money_KeyDown(int index, QKeyEvent* e) {
    const int key = e->key();
    const bool pending = CalcPlusPending != 0 || CalcMinusPending != 0;
    const bool keypad = e->modifiers() & Qt::KeypadModifier;

    if (key == Qt::Key_Up || key == Qt::Key_Down) {
        const int target = key == Qt::Key_Up ? index - 1 : index + 1;
        if (target < 1 || target > M.RowCount) return false;
        if (pending) FinishCalculation(index);
        SelectAmount(target);
        return false;
    }

    if (keypad && (key == Qt::Key_Plus || key == Qt::Key_Minus)) {
        if (pending) CompleteCalculation(index);
        CalcPlusPending = key == Qt::Key_Plus ? ledger::kYes : ledger::kNo;
        CalcMinusPending = key == Qt::Key_Minus ? ledger::kYes : ledger::kNo;
        CalcOperand = ledger::ToSingle(ValueOf(money[index]->text()));
        money[index]->clear();
        return false;  // the sign is typed into the emptied box
    }

    // Tab moves the focus away before the box sees a key.
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) return false;

    M.DataDirty = ledger::kYes;

    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (pending) {
            FinishCalculation(index);
        } else if (index < M.RowCount) {
            SelectAmount(index + 1);
        }
        return true;  // Enter types nothing
    }

    // At most seven characters can be typed; text set by the program is never cut.
    if (IsTypedCharacter(e)) {
        const QLineEdit* box = money[index];
        const qsizetype after = box->text().size() - box->selectedText().size() + e->text().size();
        return after > form1::kAmountTypingLimit;
    }

    // No paste key types a character, so typing never looks up the paste keys.
    if (e->matches(QKeySequence::Paste)) {
        PasteLimited(index, QGuiApplication::clipboard()->text());
        return true;
    }
    return false;
}

void Form1::PasteLimited(int row, const QString& text) {
    QLineEdit* box = money[row];
    QString piece = text;
    piece.remove(QLatin1Char('\r'));
    piece.remove(QLatin1Char('\n'));
    const qsizetype room =
        form1::kAmountTypingLimit - (box->text().size() - box->selectedText().size());
    if (room <= 0 || piece.isEmpty()) return;
    box->insert(piece.left(room));
}

// The box's own menu, with its paste cut to the typing limit like a typed paste.
void Form1::ShowAmountContextMenu(int row, QContextMenuEvent* event) {
    QLineEdit* box = money[row];
    QMenu* menu = box->createStandardContextMenu();
    if (QAction* paste = menu->findChild<QAction*>(QStringLiteral("edit-paste"))) {
        QObject::disconnect(paste, nullptr, box, nullptr);
        connect(paste, &QAction::triggered, this, [this, box] {
            const int r = RowOf(box);
            if (r != 0) PasteLimited(r, QGuiApplication::clipboard()->text());
        });
    }
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}
