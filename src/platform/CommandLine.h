// The program's command line, `mirutecho [--folder DIR]` or `mirutecho PATH/NAME.kzd` (as
// the desktop opens a ledger file), either with `--import FILE` (a statement imported into
// the ledger the start opens), and the check that there is a display to show the
// window on.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

struct CommandLine {
    // --folder as the bytes given (a folder's name need not be text), the folder of the
    // ledger file given, or the default ledger folder
    QByteArray folder;
    // The ledger file given, by its ledger name (the file's name less ".kzd", as bytes):
    // opened in its folder instead of the automatic load.
    std::optional<QByteArray> ledgerName;
    // When the file given cannot be a ledger (its name does not end in ".kzd", or its folder
    // does not exist): what to tell the user. The program then starts as without it.
    QString fileProblem;
    // False when the folder is that of a ledger file given, other than the default ledger
    // folder: a folder of the user's documents, which gets no help file.
    bool programsOwnFolder = true;
    // --import: the statement file to import once the start's ledger is open, made absolute
    // against the folder the program was started in (it then moves to the ledger folder).
    std::optional<QString> importFile;
    int exitCode = -1;  // 0 or more: the program ends with it (help, version, usage error)
};

// Reads argv[1..argc), as the application object left them (Qt's own options taken out).
// --help and --version print to standard output and give exit code 0; an unknown option,
// a second file or a file with --folder prints the error and the usage to standard error
// and gives exit code 2.
CommandLine parseCommandLine(int argc, char** argv);

// True when the arguments ask for --help or --version (-h, -v), read as the parser reads
// them: before a "--", and not as the value of an option. The program then prints without
// opening a display, which may be unreachable (over ssh, QT_QPA_PLATFORM set by the desktop
// and no X server to connect to).
bool asksOnlyForText(int argc, char** argv);

// The arguments without Qt's own options (-platform NAME, -style NAME, -reverse, ...), as
// the application object takes them out where it opens a display; argv[0] stays, and the
// list ends with a null pointer, as argv does.
std::vector<char*> withoutQtOptions(int argc, char** argv);

// True when Qt has somewhere to show windows: DISPLAY, WAYLAND_DISPLAY or QT_QPA_PLATFORM
// is set, or the arguments name a platform (-platform).
bool hasDisplay(int argc, char** argv);

// The line printed when there is no display.
QString noDisplayMessage();

}  // namespace platform
