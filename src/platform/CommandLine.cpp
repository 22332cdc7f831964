#include "platform/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>
#include <cstring>

#include "Version.h"
#include "platform/LedgerFolder.h"

namespace platform {
namespace {

void print(FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

bool isSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }

}  // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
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

    CommandLine result;
    const QString usage = parser.helpText();
    if (!parser.parse(arguments)) {
        print(stderr, parser.errorText() + QLatin1Char('\n') + usage);
        result.exitCode = 2;
        return result;
    }
    if (parser.isSet(help)) {
        print(stdout, usage);
        result.exitCode = 0;
        return result;
    }
    if (parser.isSet(version)) {
        print(stdout, QStringLiteral("ミルテ帳 %1\n").arg(QStringLiteral(MIRUTE_VERSION)));
        result.exitCode = 0;
        return result;
    }
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("余分な引数があります: %1\n")
                              .arg(parser.positionalArguments().join(QLatin1Char(' '))) +
                          usage);
        result.exitCode = 2;
        return result;
    }
    result.folder = parser.isSet(folder) ? parser.value(folder) : defaultLedgerFolder();
    if (result.folder.isEmpty()) {
        print(stderr, QStringLiteral("--folder にフォルダを指定してください。\n") + usage);
        result.exitCode = 2;
    }
    return result;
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
