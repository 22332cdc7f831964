// The second floor: the program's main window as it is at its first paint, built from
// plain Qt widgets (QLabel, QLineEdit, QPushButton, QComboBox ...) with none of the
// program's logic, ending at its first paint as startup_bare.cpp does.
//
//   bench_startup_replica DESCRIPTION [--stay]
//
// DESCRIPTION is written by bench_describe_window (describe_window.cpp says what its lines
// hold): the window's title, size, flags, icon and menus, and every visible control with
// its geometry, font, alignment, colours and text. The file is read with C stdio before
// QApplication is made; converting its few dozen lines costs nothing worth noting.
// --stay keeps the window open after its first paint (for the end-to-end driver, which
// ends it itself); Qt's own arguments (--folder is none of them and is ignored) are left
// to Qt.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "DescriptionText.h"
#include "FirstPaint.h"

namespace {

using Record = std::vector<std::string>;

std::vector<Record> readDescription(const char* path) {
    std::vector<Record> records;
    std::FILE* in = std::fopen(path, "r");
    if (in == nullptr) return records;
    std::string line;
    int c = 0;
    while ((c = std::fgetc(in)) != EOF) {
        if (c != '\n') {
            line += static_cast<char>(c);
            continue;
        }
        if (!line.empty() && line[0] != '#') records.push_back(description::fields(line));
        line.clear();
    }
    if (!line.empty() && line[0] != '#') records.push_back(description::fields(line));
    std::fclose(in);
    return records;
}

QString text(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

int number(const std::string& s) { return std::atoi(s.c_str()); }

unsigned hexNumber(const std::string& s) {
    return static_cast<unsigned>(std::strtoul(s.c_str(), nullptr, 16));
}

// FAMILIES POINTS BOLD ITALIC at record[at]; false when the font is not set.
bool font(const Record& r, std::size_t at, QFont& f) {
    if (r.size() < at + 4 || r[at].empty()) return false;
    QStringList families;
    for (const std::string& family : description::parts(r[at])) families << text(family);
    f.setFamilies(families);
    f.setPointSizeF(std::atof(r[at + 1].c_str()));
    f.setBold(r[at + 2] == "1");
    f.setItalic(r[at + 3] == "1");
    return true;
}

QPalette::ColorRole role(const std::string& name) {
    bool ok = false;
    const int value = QMetaEnum::fromType<QPalette::ColorRole>().keyToValue(name.c_str(), &ok);
    return ok ? static_cast<QPalette::ColorRole>(value) : QPalette::NoRole;
}

// The widget of a record: ID PARENT KIND X Y WIDTH HEIGHT FAMILIES POINTS BOLD ITALIC
// ALIGNMENT AUTOFILL READONLY ENABLED PALETTE FLAGS TEXT [ENTRY...] after "widget".
QWidget* makeWidget(const Record& r, QWidget* parent) {
    const std::string& kind = r[3];
    const QString caption = text(r[18]);
    const auto alignment = Qt::Alignment::fromInt(static_cast<int>(hexNumber(r[12])));
    std::map<std::string, std::string> flags;
    for (const std::string& f : description::parts(r[17])) {
        const std::size_t eq = f.find('=');
        flags[f.substr(0, eq)] = eq == std::string::npos ? std::string() : f.substr(eq + 1);
    }
    QStringList entries;
    for (std::size_t i = 19; i < r.size(); ++i) entries << text(r[i]);

    QWidget* w = nullptr;
    if (kind == "label") {
        auto* label = new QLabel(caption, parent);
        label->setAlignment(alignment);
        if (flags.count("wordwrap")) label->setWordWrap(true);
        if (flags.count("indent")) label->setIndent(number(flags["indent"]));
        if (flags.count("margin")) label->setMargin(number(flags["margin"]));
        w = label;
    } else if (kind == "lineedit") {
        auto* edit = new QLineEdit(caption, parent);
        edit->setAlignment(alignment);
        edit->setReadOnly(r[14] == "1");
        if (flags.count("noframe")) edit->setFrame(false);
        if (flags.count("cursor")) edit->setCursorPosition(number(flags["cursor"]));
        if (flags.count("selection")) {
            const std::string& s = flags["selection"];
            const std::size_t plus = s.find('+');
            edit->setSelection(number(s.substr(0, plus)), number(s.substr(plus + 1)));
        }
        w = edit;
    } else if (kind == "button") {
        auto* button = new QPushButton(caption, parent);
        button->setAutoDefault(false);
        if (flags.count("flat")) button->setFlat(true);
        w = button;
    } else if (kind == "checkbox" || kind == "radiobutton") {
        QAbstractButton* button =
            kind == "checkbox" ? static_cast<QAbstractButton*>(new QCheckBox(caption, parent))
                               : new QRadioButton(caption, parent);
        button->setChecked(flags.count("checked") != 0);
        w = button;
    } else if (kind == "combobox") {
        auto* combo = new QComboBox(parent);
        if (flags.count("editable")) {
            combo->setEditable(true);
            combo->setInsertPolicy(QComboBox::NoInsert);
        }
        combo->addItems(entries);
        combo->setCurrentIndex(number(flags["current"]));
        if (combo->isEditable()) combo->setEditText(caption);
        w = combo;
    } else if (kind == "groupbox") {
        w = new QGroupBox(caption, parent);
    } else if (kind == "listwidget") {
        auto* list = new QListWidget(parent);
        list->addItems(entries);
        w = list;
    } else {
        w = new QWidget(parent);
    }

    QFont f;
    if (font(r, 8, f)) w->setFont(f);
    if (!r[16].empty()) {
        QPalette p = w->palette();
        for (const std::string& entry : description::parts(r[16])) {
            const std::size_t eq = entry.find('=');
            p.setColor(role(entry.substr(0, eq)), QColor(text(entry.substr(eq + 1))));
        }
        w->setPalette(p);
    }
    if (flags.count("background")) w->setBackgroundRole(role(flags["background"]));
    if (r[13] == "1") w->setAutoFillBackground(true);
    w->setEnabled(r[15] == "1");
    const QRect geometry(number(r[4]), number(r[5]), number(r[6]), number(r[7]));
    if (flags.count("fixed")) {
        w->setFixedSize(geometry.size());
    } else {
        w->setGeometry(geometry);
    }
    if (flags.count("focus")) w->setFocus();
    return w;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup_replica DESCRIPTION [--stay]\n");
        return 2;
    }
    const std::vector<Record> records = readDescription(argv[1]);
    if (records.empty()) {
        std::fprintf(stderr, "bench_startup_replica: cannot read %s\n", argv[1]);
        return 1;
    }
    bool stay = false;
    for (int i = 2; i < argc; ++i) stay = stay || std::strcmp(argv[i], "--stay") == 0;

    QApplication app(argc, argv);
    QMainWindow window;
    QMenu* menu = nullptr;
    std::map<int, QWidget*> widgets;  // by ID; 0 is the window
    widgets[0] = &window;
    QSize fixedSize;
    for (const Record& r : records) {
        const std::string& type = r[0];
        QFont f;
        if (type == "application" && font(r, 1, f)) {
            QApplication::setFont(f);
        } else if (type == "window" && r.size() >= 6) {
            window.setWindowTitle(text(r[1]));
            fixedSize = QSize(number(r[2]), number(r[3]));
            window.setWindowFlags(Qt::WindowFlags::fromInt(static_cast<int>(hexNumber(r[4]))));
            if (!r[5].empty()) window.setWindowIcon(QIcon(text(r[5])));
            if (font(r, 6, f)) window.setFont(f);
        } else if (type == "menu" && r.size() >= 3) {
            menu = window.menuBar()->addMenu(text(r[1]));
            menu->setEnabled(r[2] == "1");
        } else if (type == "action" && menu != nullptr && r.size() >= 4) {
            QAction* action = menu->addAction(text(r[1]));
            action->setEnabled(r[2] == "1");
            if (!r[3].empty()) action->setShortcut(QKeySequence(text(r[3])));
        } else if (type == "separator" && menu != nullptr) {
            menu->addSeparator();
        } else if (type == "widget" && r.size() >= 19) {
            const int parent = number(r[2]);
            if (widgets.count(parent) == 0) continue;
            QWidget* w = makeWidget(r, parent == 0 ? nullptr : widgets[parent]);
            if (parent == 0) window.setCentralWidget(w);
            widgets[number(r[1])] = w;
        }
    }
    window.setFixedSize(fixedSize);
    FirstPaint probe;
    if (!stay) window.installEventFilter(&probe);
    window.show();
    return QApplication::exec();
}
