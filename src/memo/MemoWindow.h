// The memo window: one multi-line box with the memo of the day the main window shows.
// It has no frame and no title bar, stays out of the task bar and cannot be moved,
// resized or closed by the user; the main window's memo button shows and hides it.
// Created at its first opening, it is only hidden afterwards.
//
// The ledger holds a memo's line breaks as CR LF; the box shows them as line breaks.
// Every change of the box's text, typed or set here, marks the ledger as changed. Esc
// leads back to the main window; the window stays open.
#pragma once

#include <QString>
#include <QWidget>
#include <string>

#include "ledger/LedgerState.h"

class QPlainTextEdit;

namespace memo {

// --- Texts ---
// The warning for a double quote; it always shows the ordinary one.
inline const QString kQuoteWarning = QStringLiteral("「\"」は使わないようにしてください");
inline const QString kQuoteWarningTitle = QStringLiteral("注意");
inline constexpr char16_t kRightDoubleQuote = u'\u201D';  // ”, which a memo may hold

// The title, shown only where the window has a title bar (native Wayland).
inline const QString kWindowTitle = QStringLiteral("一口メモ");

// --- Geometry (twips) ---
inline constexpr int kWidth = 3510;
inline constexpr int kHeight = 3165;
inline constexpr int kBoxLeft = 120;
inline constexpr int kBoxTop = 120;
inline constexpr int kBoxWidth = 3255;
inline constexpr int kBoxHeight = 2895;
inline constexpr double kFontPoints = 12;

// A memo as the box shows it (line breaks as LF) and as the ledger holds it (CR LF).
QString boxText(const std::string& memo);
std::string memoText(const QString& box);

}  // namespace memo

class MemoWindow : public QWidget {
    Q_OBJECT

  public:
    MemoWindow(ledger::LedgerState& state, QWidget* parent);

    ledger::LedgerState& state;  // its dataDirty is set by every change of the text

    // --- Controls, each with its objectName ---
    QPlainTextEdit* memoBox = nullptr;  // "Text1"

    // Shows this memo; the text changes (and the ledger counts as changed) only when
    // it differs from what the box holds.
    void showMemo(const std::string& memo);
    // Stores the box's text into memo. A memo the box shows unchanged keeps its bytes,
    // whatever line breaks it was read with.
    void storeMemo(std::string& memo) const;

  signals:
    void memoChanged();      // the box's text changed, typed or set
    void returnRequested();  // Esc: back to the main window

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void onTextChanged();

    QString heldText;  // the box's text after its last change
};
