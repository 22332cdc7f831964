// One language whatever the environment says: Qt's file dialog shows sizes, types and dates
// in Japanese, in columns wide enough for them, Qt's print dialog has no English left, and
// the numbers and dates Qt formats for the program are Japanese too, while the environment
// handed on to other programs stays the user's. Each case starts this test program again
// as the program starts, before its application object, under that environment.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>
#include <cstdio>

#include "platform/Desktop.h"

namespace {

const QByteArray kChildOption = "--show-dialog";
const QString kFileName = QStringLiteral("家計簿2026.kzd");
const QDateTime kModified(QDate(2026, 12, 25), QTime(1, 52));
// A month written as PDF and a folder beside the ledger: what the PDF export's dialog lists.
const QString kPdfName = QStringLiteral("家計簿2027　1月.pdf");
const qint64 kPdfSize = 22000;  // 21.48 KiB
const QDateTime kPdfModified(QDate(2027, 1, 5), QTime(15, 48));
const QString kFolderName = QStringLiteral("サブフォルダ");
const QStringList kVariables{"LANG", "LC_ALL", "LANGUAGE", "LC_TIME", "LC_NUMERIC", "LC_MESSAGES"};

void print(const char* key, const QString& value) {
    std::printf("%s=%s\n", key, value.toUtf8().constData());
}

// The child: starts as the program does, opens Qt's own file dialog (as the program's
// "save as" does where the desktop has no dialog of its own) on folder in the detail view
// and prints what it shows for the file, then what Qt formats for the program, then the
// environment.
int showDialog(int argc, char** argv, const QString& folder) {
    platform::useJapaneseSystemLocale();
    QApplication app(argc, argv);
    platform::prepareApplication(app);
    QFileDialog dialog(nullptr, QStringLiteral("年間の記録をCSVで保存"), folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (view == nullptr) return 3;
    QModelIndex row;
    const bool listed = QTest::qWaitFor(
        [&] {
            const QAbstractItemModel* model = view->model();
            for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
                const QModelIndex name = model->index(r, 0, view->rootIndex());
                if (name.data().toString() == kFileName &&
                    !name.siblingAtColumn(1).data().toString().isEmpty()) {
                    row = name;
                    return true;
                }
            }
            return false;
        },
        10000);
    if (!listed) return 4;
    print("size", row.siblingAtColumn(1).data().toString());
    print("modified", row.siblingAtColumn(3).data().toString());
    // Every cell shown whole: as wide as its text needs, and within the view.
    const auto shownWhole = [view](const QString& name) {
        const QAbstractItemModel* model = view->model();
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
            const QModelIndex first = model->index(r, 0, view->rootIndex());
            if (first.data().toString() != name) continue;
            for (int column = 0; column < 4; ++column) {
                const QModelIndex cell = first.siblingAtColumn(column);
                const QRect rect = view->visualRect(cell);
                if (rect.width() < view->sizeHintForIndex(cell).width() ||
                    rect.right() >= view->viewport()->width())
                    return false;
            }
            return true;
        }
        return false;
    };
    const bool whole = QTest::qWaitFor(
        [&] { return shownWhole(kPdfName) && shownWhole(kFolderName) && shownWhole(kFileName); },
        5000);
    print("cellsShownWhole", whole ? QStringLiteral("yes") : QStringLiteral("no"));
    for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r) {
        const QModelIndex name = view->model()->index(r, 0, view->rootIndex());
        if (name.data().toString() == kFolderName)
            print("folderType", name.siblingAtColumn(2).data().toString());
    }
    QPrinter printer;
    const QPrintDialog printDialog(&printer);
    const auto* pages = printDialog.findChild<QRadioButton*>(QStringLiteral("pagesRadioButton"));
    const auto* duplex = printDialog.findChild<QGroupBox*>(QStringLiteral("duplex"));
    print("pages", pages != nullptr ? pages->text() : QStringLiteral("(none)"));
    print("duplex", duplex != nullptr ? duplex->title() : QStringLiteral("(none)"));
    const QLocale locale;
    print("dataSize", locale.formattedDataSize(72));
    print("date", locale.toString(QDate(2026, 12, 25), QLocale::LongFormat));
    print("number", locale.toString(1234567.5, 'f', 1));
    for (const QString& name : kVariables) {
        const QByteArray variable = name.toLatin1();
        print(variable.constData(), qEnvironmentVariableIsSet(variable.constData())
                                        ? qEnvironmentVariable(variable.constData())
                                        : QStringLiteral("(unset)"));
    }
    return 0;
}

}  // namespace

class TestLocale : public QObject {
    Q_OBJECT

  private slots:
    void japaneseWhateverTheEnvironment_data() {
        QTest::addColumn<QStringList>("environment");  // NAME=VALUE; the others unset
        QTest::newRow("LANG=C LC_ALL=C") << QStringList{"LANG=C", "LC_ALL=C"};
        QTest::newRow("en_US with LANGUAGE")
            << QStringList{"LANG=en_US.UTF-8", "LANGUAGE=en_US:en"};
        QTest::newRow("de_DE in LC_ALL") << QStringList{"LANG=de_DE.UTF-8", "LC_ALL=de_DE.UTF-8"};
        QTest::newRow("English dates and numbers only")
            << QStringList{"LANG=C.UTF-8", "LC_TIME=en_US.UTF-8", "LC_NUMERIC=en_US.UTF-8"};
        QTest::newRow("ja_JP already") << QStringList{"LANG=ja_JP.UTF-8"};
    }
    void japaneseWhateverTheEnvironment() {
        QFETCH(QStringList, environment);
        QTemporaryDir folder;
        QFile file(folder.filePath(kFileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(72, 'x'));
        QVERIFY(file.flush());  // before the time is set: writing would change it
        QVERIFY(file.setFileTime(kModified, QFileDevice::FileModificationTime));
        file.close();
        QFile pdf(folder.filePath(kPdfName));
        QVERIFY(pdf.open(QIODevice::WriteOnly));
        pdf.write(QByteArray(kPdfSize, '%'));
        QVERIFY(pdf.flush());
        QVERIFY(pdf.setFileTime(kPdfModified, QFileDevice::FileModificationTime));
        pdf.close();
        QVERIFY(QDir(folder.path()).mkdir(kFolderName));

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& name : kVariables) env.remove(name);
        QMap<QString, QString> expected;
        for (const QString& name : kVariables) expected[name] = QStringLiteral("(unset)");
        for (const QString& entry : environment) {
            const QString name = entry.section(QLatin1Char('='), 0, 0);
            const QString value = entry.section(QLatin1Char('='), 1);
            env.insert(name, value);
            expected[name] = value;  // handed on as it was
        }
        expected[QStringLiteral("size")] = QStringLiteral("72 バイト");
        expected[QStringLiteral("modified")] = QStringLiteral("2026/12/25 1:52");
        expected[QStringLiteral("dataSize")] = QStringLiteral("72 バイト");
        expected[QStringLiteral("date")] = QStringLiteral("2026年12月25日金曜日");
        expected[QStringLiteral("number")] = QStringLiteral("1,234,567.5");
        expected[QStringLiteral("cellsShownWhole")] = QStringLiteral("yes");
        expected[QStringLiteral("folderType")] = QStringLiteral("フォルダ");
        expected[QStringLiteral("pages")] = QStringLiteral("ページ指定");
        expected[QStringLiteral("duplex")] = QStringLiteral("両面印刷");

        // Qt's file dialog keeps its columns' widths in the user's configuration: a folder of
        // the test's own, so that neither an earlier run nor the user's widths decide.
        QTemporaryDir config;
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildOption), folder.path()});
        QVERIFY(child.waitForFinished(20000));
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0,
                 child.readAllStandardError().constData());
        QMap<QString, QString> shown;
        for (const QString& line : QString::fromUtf8(child.readAllStandardOutput()).split('\n')) {
            if (!line.isEmpty()) shown[line.section('=', 0, 0)] = line.section('=', 1);
        }
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            QVERIFY2(shown.contains(it.key()), qPrintable(it.key()));
            QCOMPARE(shown[it.key()], it.value());
        }
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && QByteArray(argv[1]) == kChildOption) {
        return showDialog(argc, argv, QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    TestLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_locale.moc"
