#include "platform/CommandLine.h"

#include <sys/stat.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <optional>

#include "Version.h"
#include "platform/LedgerFolder.h"

namespace platform {
namespace {

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

constexpr const char* kLedgerFileSuffix = ".kzd";

bool isSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

// The bytes of the last value given to the long option name ("--name VALUE" or
// "--name=VALUE", before a "--"), read as the parser reads the arguments.
std::optional<QByteArray> lastValue(int argc, char** argv, const QByteArray& name) {
    const QByteArray option = "--" + name;
    std::optional<QByteArray> value;
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") break;
        if (argument == option && i + 1 < argc) {
            value = QByteArray(argv[++i]);
        } else if (argument.startsWith(option + '=')) {
            value = argument.mid(option.size() + 1);
        }
    }
    return value;
}

// The bytes of the argument that the parser read as the text positional.
QByteArray argumentBytes(int argc, char** argv, const QString& positional) {
    for (int i = argc - 1; i > 0; --i) {
        if (QString::fromLocal8Bit(argv[i]) == positional) return QByteArray(argv[i]);
    }
    return QFile::encodeName(positional);
}

// Qt's own options that the application object takes out of the arguments, with one
// dash or two; those marked take the next argument as their value (or "=VALUE").
struct QtOption {
    const char* name;
    bool takesValue;
};
constexpr QtOption kQtOptions[] = {
    {"platform", true},        {"platformpluginpath", true},
    {"platformtheme", true},   {"plugin", true},
    {"qwindowgeometry", true}, {"geometry", true},
    {"qwindowtitle", true},    {"title", true},
    {"qwindowicon", true},     {"icon", true},
    {"display", true},         {"name", true},
    {"visual", true},          {"session", true},
    {"style", true},           {"stylesheet", true},
    {"qmljsdebugger", true},   {"reverse", false},
    {"testability", false},    {"widgetcount", false},
    {"nograb", false},         {"dograb", false},
    {"sync", false},
};

// How many arguments from argv[i] on are one of Qt's own options: 0 when it is none.
int qtOptionLength(int argc, char** argv, int i) {
    QByteArray argument(argv[i]);
    if (argument.startsWith("--")) argument.remove(0, 1);
    if (!argument.startsWith('-')) return 0;
    const QByteArray name = argument.mid(1);
    for (const QtOption& option : kQtOptions) {
        if (name == option.name) return option.takesValue && i + 1 < argc ? 2 : 1;
        if (option.takesValue && name.startsWith(QByteArray(option.name) + '=')) return 1;
    }
    return 0;
}

bool isFolder(const QByteArray& path) {
    struct stat info {};
    return ::stat(path.constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether two names are of one folder, also through a link or a relative path.
bool sameFolder(const QByteArray& one, const QByteArray& other) {
    struct stat first {};
    struct stat second {};
    return ::stat(one.constData(), &first) == 0 && ::stat(other.constData(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// A ledger file given as PATH/NAME.kzd: its folder becomes the folder, NAME the ledger.
void takeLedgerFile(const QByteArray& path, CommandLine& result) {
    const qsizetype slash = path.lastIndexOf('/');
    const QByteArray fileName = path.mid(slash + 1);
    const QByteArray folder = slash < 0 ? QByteArray(".") : slash == 0 ? "/" : path.left(slash);
    const QString shown = QFile::decodeName(path);
    if (!fileName.endsWith(kLedgerFileSuffix)) {
        result.fileProblem =
            QStringLiteral(
                "「%1」は家計簿のファイル（名前が .kzd で終わるファイル）ではありません。")
                .arg(shown);
    } else if (!isFolder(folder)) {
        result.fileProblem = QStringLiteral("「%1」が見つかりません。").arg(shown);
    } else {
        result.folder = folder;
        result.ledgerName = fileName.chopped(qsizetype(std::strlen(kLedgerFileSuffix)));
        result.programsOwnFolder = sameFolder(folder, QFile::encodeName(defaultLedgerFolder()));
        return;
    }
    result.folder = QFile::encodeName(defaultLedgerFolder());
}

}  // namespace

CommandLine parseCommandLine(int argc, char** argv) {
    // Qt reads the arguments as text in the locale's encoding; a folder's name is bytes,
    // which that text may have changed (bytes that are not UTF-8 become U+FFFD). The parser
    // works on the text, and the folder is then taken from argv itself.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("ミルテ帳　家計簿"));
    // Qt's own help option has no Japanese text; this one says the same.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("この説明を表示する。"));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption folder(
        QStringLiteral("folder"),
        QStringLiteral("家計簿のフォルダ（なければ作る）。省略時は %1").arg(defaultLedgerFolder()),
        QStringLiteral("DIR"));
    parser.addOption(folder);
    const QCommandLineOption importOption(
        QStringLiteral("import"),
        QStringLiteral("開いた家計簿に明細（CSV、TSV、OFX/QFX、QIF）を取り込む。"),
        QStringLiteral("FILE"));
    parser.addOption(importOption);
    parser.addPositionalArgument(
        QStringLiteral("FILE.kzd"),
        QStringLiteral("開く家計簿のファイル。そのフォルダが家計簿のフォルダになる。"),
        QStringLiteral("[FILE.kzd]"));

    CommandLine result;
    // The usage text only when it is printed: an ordinary start does without it.
    const auto usage = [&parser] { return parser.helpText(); };
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + QLatin1Char('\n') + usage());
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        print(stdout, usage());
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("ミルテ帳 %1\n").arg(QStringLiteral(MIRUTE_VERSION)));
        result.exitCode = 0;
        return result;
    }
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        print(
            stderr,
            QStringLiteral("余分な引数があります: %1\n").arg(files.mid(1).join(QLatin1Char(' '))) +
                usage());
        result.exitCode = 2;
        return result;
    }
    if (!files.isEmpty() && parser.isSet(folder)) {
        print(stderr,
              QStringLiteral("家計簿のファイルと --folder は一緒に指定できません。\n") + usage());
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(importOption)) {
        const std::optional<QByteArray> given = lastValue(argc, argv, "import");
        const QString file = given ? QFile::decodeName(*given) : parser.value(importOption);
        if (file.isEmpty()) {
            print(stderr,
                  QStringLiteral("--import に明細のファイルを指定してください。\n") + usage());
            result.exitCode = 2;
            return result;
        }
        result.importFile = QFileInfo(file).absoluteFilePath();
    }
    if (!files.isEmpty()) {
        takeLedgerFile(argumentBytes(argc, argv, files.first()), result);
    } else if (parser.isSet(folder)) {
        const std::optional<QByteArray> given = lastValue(argc, argv, "folder");
        result.folder = given && QString::fromLocal8Bit(*given) == parser.value(folder)
                            ? *given
                            : QFile::encodeName(parser.value(folder));
    } else {
        result.folder = QFile::encodeName(defaultLedgerFolder());
    }
    if (result.folder.isEmpty()) {
        print(stderr, QStringLiteral("--folder にフォルダを指定してください。\n") + usage());
        result.exitCode = 2;
    }
    return result;
}

bool asksOnlyForText(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const QByteArray argument(argv[i]);
        if (argument == "--") return false;
        if (argument == "-h" || argument == "--help" || argument == "-v" || argument == "--version")
            return true;
        if (argument == "--folder") {
            ++i;  // its value, whatever it reads
        } else if (const int length = qtOptionLength(argc, argv, i); length > 0) {
            i += length - 1;
        }
    }
    return false;
}

std::vector<char*> withoutQtOptions(int argc, char** argv) {
    std::vector<char*> kept;
    if (argc > 0) kept.push_back(argv[0]);
    for (int i = 1; i < argc; ++i) {
        if (QByteArray(argv[i]) == "--") {
            kept.insert(kept.end(), argv + i, argv + argc);
            break;
        }
        if (QByteArray(argv[i]) == "--folder" && i + 1 < argc) {
            kept.push_back(argv[i]);
            kept.push_back(argv[++i]);  // its value, whatever it reads
        } else if (const int length = qtOptionLength(argc, argv, i); length > 0) {
            i += length - 1;
        } else {
            kept.push_back(argv[i]);
        }
    }
    kept.push_back(nullptr);
    return kept;
}

bool hasDisplay(int argc, char** argv) {
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) return true;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0)
            return true;
    }
    return false;
}

QString noDisplayMessage() {
    return QStringLiteral(
        "mirutecho: 画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。"
        "デスクトップのメニューか、デスクトップの端末から起動してください。\n");
}

}  // namespace platform
