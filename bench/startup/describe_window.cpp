// Writes what the program's main window shows at its first paint, for the replica
// (startup_replica.cpp) that builds the same window from plain Qt widgets:
//
//   bench_describe_window [--folder DIR] [--places FILE] OUT
//
// The window is built as src/main.cpp builds it, in the ledger folder DIR (the current
// directory without --folder; its M_sys names the ledger loaded at start), shown, and
// described at its first paint into OUT; its icon goes to OUT.png. With --places, where a
// person clicks in it goes to FILE as well (e2e/Places.h), for bench/e2e.sh.
//
// OUT is UTF-8 text, one record a line, fields separated by tabs, every field escaped
// (\\ \t \n \r: DescriptionText.h); lines starting with # are comments. Lists inside a
// field are separated by commas. Booleans are 0 or 1. The records, in this order:
//
//   application  FAMILIES  POINTS  BOLD  ITALIC       the application's font
//   window  TITLE  WIDTH  HEIGHT  FLAGS  ICON  FAMILIES  POINTS  BOLD  ITALIC
//       the main window: its fixed size, Qt::WindowFlags in hex, the icon's PNG file
//       (empty: none), its own font (FAMILIES empty: the font is not set on it)
//   menu  TITLE  ENABLED                              a menu of the menu bar, in order
//   action  TEXT  ENABLED  SHORTCUT                   an entry of the menu above
//   separator                                         a separator of the menu above
//   widget  ID  PARENT  KIND  X  Y  WIDTH  HEIGHT  FAMILIES  POINTS  BOLD  ITALIC
//          ALIGNMENT  AUTOFILL  READONLY  ENABLED  PALETTE  FLAGS  TEXT  [ENTRY...]
//       a visible control or container, parents before children, siblings bottom to top
//       (their stacking order). ID numbers the widgets from 1; PARENT 0 is the window, and
//       the one widget there is its central widget. KIND is widget (a plain container),
//       label, lineedit, button, checkbox, radiobutton, combobox, groupbox or listwidget.
//       X Y WIDTH HEIGHT: the geometry in the parent. FAMILIES ...: as for the window.
//       ALIGNMENT: Qt::Alignment in hex of a label or line edit, else 0. PALETTE: the
//       colours set on the widget itself as ROLE=#rrggbb (or #aarrggbb), in every colour
//       group alike. FLAGS: fixed (a fixed size), focus (the window's focus widget),
//       wordwrap, indent=N, margin=N, noframe, cursor=N, selection=START+LENGTH,
//       editable, current=N, checked, flat, background=ROLE. TEXT: the caption, the line
//       edit's text, a combo box's shown text, a group box's title. ENTRY: a combo box's
//       or list's entries.
//
// Only what is visible is described: hidden panels, the combo box's inner line edit and
// popup, and other windows are left out.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <string>

#include "DescriptionText.h"
#include "e2e/Places.h"
#include "ledger/LedgerState.h"
#include "mainwindow/MainWindow.h"
#include "platform/Desktop.h"
#include "platform/Fonts.h"
#include "platform/LedgerFolder.h"

namespace {

std::string field(const QString& text) { return description::escape(text.toStdString()); }

std::string flag(bool on) { return on ? "1" : "0"; }

std::string hex(unsigned value) { return QString::number(value, 16).toStdString(); }

// FAMILIES POINTS BOLD ITALIC of a font.
std::string fontOf(const QFont& f) {
    return field(f.families().join(QLatin1Char(','))) + '\t' +
           QString::number(f.pointSizeF()).toStdString() + '\t' + flag(f.bold()) + '\t' +
           flag(f.italic());
}

// The same of a widget's font, the families empty when the font is the inherited one.
std::string fontFields(const QWidget* w) {
    return w->testAttribute(Qt::WA_SetFont) ? fontOf(w->font()) : "\t0\t0\t0";
}

std::string roleName(QPalette::ColorRole role) {
    return QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role);
}

std::string paletteField(const QWidget* w) {
    if (!w->testAttribute(Qt::WA_SetPalette)) return {};
    std::string out;
    const QPalette& p = w->palette();
    for (int r = 0; r < QPalette::NColorRoles; ++r) {
        const auto role = static_cast<QPalette::ColorRole>(r);
        if (!p.isBrushSet(QPalette::Active, role)) continue;
        const QColor c = p.color(QPalette::Active, role);
        if (!out.empty()) out += ',';
        out += roleName(role) + '=' +
               c.name(c.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toStdString();
    }
    return out;
}

class Describer {
  public:
    explicit Describer(std::FILE* file) : out(file) {}

    void window(QMainWindow& window, const QString& iconPath) {
        std::fprintf(out, "application\t%s\n", fontOf(QApplication::font()).c_str());
        std::fprintf(out, "window\t%s\t%d\t%d\t%s\t%s\t%s\n", field(window.windowTitle()).c_str(),
                     window.width(), window.height(),
                     hex(static_cast<unsigned>(window.windowFlags().toInt())).c_str(),
                     field(iconPath).c_str(), fontFields(&window).c_str());
        for (QAction* menuAction : window.menuBar()->actions()) {
            if (!menuAction->isVisible()) continue;
            std::fprintf(out, "menu\t%s\t%s\n", field(menuAction->text()).c_str(),
                         flag(menuAction->isEnabled()).c_str());
            if (QMenu* menu = menuAction->menu()) {
                for (QAction* a : menu->actions()) {
                    if (!a->isVisible()) continue;
                    if (a->isSeparator()) {
                        std::fprintf(out, "separator\n");
                    } else {
                        std::fprintf(out, "action\t%s\t%s\t%s\n", field(a->text()).c_str(),
                                     flag(a->isEnabled()).c_str(),
                                     field(a->shortcut().toString()).c_str());
                    }
                }
            }
        }
        focus = window.focusWidget();
        widget(window.centralWidget(), 0);
    }

  private:
    void widget(QWidget* w, int parent) {
        const int id = ++count;
        std::string kind = "widget";
        std::string text;
        std::string entries;
        unsigned alignment = 0;
        bool readOnly = false;
        bool container = false;
        QStringList flags;
        if (w->minimumSize() == w->maximumSize()) flags << QStringLiteral("fixed");
        if (w == focus) flags << QStringLiteral("focus");
        if (auto* combo = qobject_cast<QComboBox*>(w)) {
            kind = "combobox";
            text = field(combo->currentText());
            if (combo->isEditable()) flags << QStringLiteral("editable");
            flags << QStringLiteral("current=%1").arg(combo->currentIndex());
            for (int i = 0; i < combo->count(); ++i) entries += '\t' + field(combo->itemText(i));
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            kind = qobject_cast<QCheckBox*>(w)      ? "checkbox"
                   : qobject_cast<QRadioButton*>(w) ? "radiobutton"
                   : qobject_cast<QPushButton*>(w)  ? "button"
                                                    : unknown(w);
            text = field(button->text());
            if (button->isChecked()) flags << QStringLiteral("checked");
            if (auto* push = qobject_cast<QPushButton*>(w); push != nullptr && push->isFlat())
                flags << QStringLiteral("flat");
        } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            kind = "lineedit";
            text = field(edit->text());
            alignment = edit->alignment().toInt();
            readOnly = edit->isReadOnly();
            if (!edit->hasFrame()) flags << QStringLiteral("noframe");
            flags << QStringLiteral("cursor=%1").arg(edit->cursorPosition());
            if (edit->hasSelectedText())
                flags << QStringLiteral("selection=%1+%2")
                             .arg(edit->selectionStart())
                             .arg(edit->selectionLength());
        } else if (auto* label = qobject_cast<QLabel*>(w)) {
            kind = "label";
            text = field(label->text());
            alignment = label->alignment().toInt();
            if (label->wordWrap()) flags << QStringLiteral("wordwrap");
            if (label->indent() >= 0) flags << QStringLiteral("indent=%1").arg(label->indent());
            if (label->margin() != 0) flags << QStringLiteral("margin=%1").arg(label->margin());
        } else if (auto* group = qobject_cast<QGroupBox*>(w)) {
            kind = "groupbox";
            text = field(group->title());
            container = true;
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            kind = "listwidget";
            for (int i = 0; i < list->count(); ++i) entries += '\t' + field(list->item(i)->text());
        } else {
            if (QString::fromLatin1(w->metaObject()->className()) != QStringLiteral("QWidget"))
                unknown(w);
            container = true;
        }
        if (w->autoFillBackground())
            flags << QStringLiteral("background=%1")
                         .arg(QString::fromStdString(roleName(w->backgroundRole())));
        if (!w->styleSheet().isEmpty())
            std::fprintf(stderr, "describe_window: the style sheet of %s is not described\n",
                         qPrintable(w->objectName()));
        const QRect g = w->geometry();
        std::fprintf(
            out, "widget\t%d\t%d\t%s\t%d\t%d\t%d\t%d\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s%s\n", id,
            parent, kind.c_str(), g.x(), g.y(), g.width(), g.height(), fontFields(w).c_str(),
            hex(alignment).c_str(), flag(w->autoFillBackground()).c_str(), flag(readOnly).c_str(),
            flag(w->isEnabled()).c_str(), field(QString::fromStdString(paletteField(w))).c_str(),
            field(flags.join(QLatin1Char(','))).c_str(), text.c_str(), entries.c_str());
        if (!container) return;
        for (QObject* child : w->children()) {
            auto* c = qobject_cast<QWidget*>(child);
            if (c != nullptr && !c->isWindow() && c->isVisible()) widget(c, id);
        }
    }

    static const char* unknown(const QWidget* w) {
        std::fprintf(stderr, "describe_window: %s (%s) is described as a plain widget\n",
                     w->metaObject()->className(), qPrintable(w->objectName()));
        return "widget";
    }

    std::FILE* out;
    QWidget* focus = nullptr;
    int count = 0;
};

// Describes the window at its first paint, then ends the program.
class AtFirstPaint : public QObject {
  public:
    AtFirstPaint(MainWindow& watched, QString picturePath, QString placesPath)
        : window(watched), path(std::move(picturePath)), places(std::move(placesPath)) {}

    int result = 1;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, this, [this] {
                result = write() ? 0 : 1;
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool write() {
        const QString iconPath = path + QStringLiteral(".png");
        const QIcon icon = window.windowIcon();
        const bool hasIcon = !icon.isNull() && !icon.availableSizes().isEmpty();
        if (hasIcon && !icon.pixmap(icon.availableSizes().constLast()).save(iconPath, "PNG")) {
            std::fprintf(stderr, "describe_window: cannot write %s\n", qPrintable(iconPath));
            return false;
        }
        std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "w");
        if (out == nullptr) {
            std::fprintf(stderr, "describe_window: cannot write %s\n", qPrintable(path));
            return false;
        }
        std::fprintf(out,
                     "# The main window at its first paint (bench/startup/describe_window.cpp)\n");
        Describer(out).window(window, hasIcon ? iconPath : QString());
        if (std::fclose(out) != 0) return false;
        if (!places.isEmpty() &&
            !e2e::writePlaces(window, places, window.amountBoxes[1], window.saveButton)) {
            std::fprintf(stderr, "describe_window: cannot write %s\n", qPrintable(places));
            return false;
        }
        return true;
    }

    MainWindow& window;
    QString path;
    QString places;
    bool seen = false;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::prepareApplication(app);
    QStringList arguments = QCoreApplication::arguments().mid(1);
    QString folder = QDir::currentPath();
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--folder"));
        at >= 0 && at + 1 < arguments.size()) {
        folder = arguments.at(at + 1);
        arguments.remove(at, 2);
    }
    QString places;
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--places"));
        at >= 0 && at + 1 < arguments.size()) {
        places = QFileInfo(arguments.at(at + 1)).absoluteFilePath();
        arguments.remove(at, 2);
    }
    if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: bench_describe_window [--folder DIR] [--places FILE] OUT\n");
        return 2;
    }
    const QString out = QFileInfo(arguments.first()).absoluteFilePath();
    const platform::LedgerFolder entered = platform::enterLedgerFolder(folder);
    if (!entered.lock) {
        std::fprintf(stderr, "describe_window: %s\n", qPrintable(entered.error));
        return 1;
    }
    ledger::LedgerState state;
    MainWindow window(state);
    window.keepRecoveryCopies();
    window.followDiskChanges();
    window.startUp();
    AtFirstPaint probe(window, out, places);
    window.installEventFilter(&probe);
    window.show();
    QApplication::exec();
    return probe.result;
}
