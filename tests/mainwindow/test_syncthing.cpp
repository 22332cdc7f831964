// One ledger on two computers through a real sync engine: two Syncthing instances on this
// machine, each with its own home and its own ledger folder, share that folder between
// them, and one program runs in each folder. Entries saved on both sides on different days
// end up in both folders; when both save the same file while the two are apart, the
// conflict copy Syncthing leaves is found by the program beside it, merged, and kept among
// the ledger's backups, and after that program's save both folders hold every entry.
//
// The Syncthing instances talk only to each other, on 127.0.0.1: no relays, no global or
// local discovery, no NAT, no usage or crash reports. Their REST API pauses and resumes
// the two devices and tells when a folder is in sync. Where syncthing cannot run the test
// is skipped with the reason; in CI, whose set-up installs it, that is a failure.
#include <sys/prctl.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QUuid>
#include <csignal>
#include <cstring>
#include <functional>
#include <memory>

#include "mainwindow/InstanceProcess.h"
#include "mainwindow/MainWindowFixture.h"

namespace {

const QString kFolderId = QStringLiteral("ledger");
constexpr int kWaitSeconds = 30;  // a limit on each wait, far beyond what a sync takes

bool inCi() {
    const QByteArray ci = qgetenv("CI");
    return !ci.isEmpty() && ci != "false";
}

// Polls until ready() holds, handling events meanwhile; false when the limit came first.
bool waitUntil(const std::function<bool()>& ready, int seconds = kWaitSeconds) {
    const QDeadlineTimer deadline(seconds * 1000);
    while (!ready()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(100);
    }
    return true;
}

// The conflict copies Syncthing left in a folder.
QStringList conflictCopies(const QString& folder) {
    return QDir(folder).entryList({QStringLiteral("*.sync-conflict-*")},
                                  QDir::Files | QDir::Hidden);
}

// Ports on 127.0.0.1 that nothing listens on now, all different.
QList<quint16> freePorts(int count) {
    std::vector<std::unique_ptr<QTcpServer>> servers;
    QList<quint16> ports;
    for (int i = 0; i < count; ++i) {
        servers.push_back(std::make_unique<QTcpServer>());
        if (!servers.back()->listen(QHostAddress::LocalHost, 0)) return {};
        ports << servers.back()->serverPort();
    }
    return ports;
}

// The configuration of one device: the shared folder, the two devices (the other with its
// address, or none), the REST API with its key, and every way out of this machine turned
// off.
const char* const kConfig = R"(<configuration version="36">
    <folder id="ledger" label="ledger" path="%1" type="sendreceive" rescanIntervalS="5"
            fsWatcherEnabled="true" fsWatcherDelayS="1" ignorePerms="false" autoNormalize="true">
        <filesystemType>basic</filesystemType>
        <device id="%2"></device>
        <device id="%3"></device>
        <minDiskFree unit="%">0</minDiskFree>
        <maxConflicts>10</maxConflicts>
        <markerName>.stfolder</markerName>
    </folder>
    <device id="%2" name="%4" compression="metadata">
        <address>dynamic</address>
    </device>
    <device id="%3" name="%5" compression="metadata">
        <address>%6</address>
    </device>
    <gui enabled="true" tls="false">
        <address>127.0.0.1:%7</address>
        <apikey>%8</apikey>
    </gui>
    <options>
        <listenAddress>tcp://127.0.0.1:%9</listenAddress>
        <globalAnnounceEnabled>false</globalAnnounceEnabled>
        <localAnnounceEnabled>false</localAnnounceEnabled>
        <reconnectionIntervalS>1</reconnectionIntervalS>
        <relaysEnabled>false</relaysEnabled>
        <natEnabled>false</natEnabled>
        <startBrowser>false</startBrowser>
        <urAccepted>-1</urAccepted>
        <urSeen>3</urSeen>
        <autoUpgradeIntervalH>0</autoUpgradeIntervalH>
        <crashReportingEnabled>false</crashReportingEnabled>
        <stunKeepaliveStartS>0</stunKeepaliveStartS>
        <stunKeepaliveMinS>0</stunKeepaliveMinS>
        <announceLANAddresses>false</announceLANAddresses>
        <setLowPriority>false</setLowPriority>
        <minHomeDiskFree unit="%">0</minHomeDiskFree>
    </options>
</configuration>
)";

// The program's hidden files of a save in progress stay on each computer.
const char* const kIgnores = ".*.tmp\n.*.journal\n";

// One Syncthing instance: its home (keys, configuration, database, log), its folder and its
// process, ended with the test (and with the test's process, should that die first).
class Syncthing {
  public:
    Syncthing(const QString& syncthing, const QString& root, const QString& instance)
        : program(syncthing),
          name(instance),
          home(root + QStringLiteral("/home-") + instance),
          folder(root + QStringLiteral("/folder-") + instance),
          apiKey(QUuid::createUuid().toString(QUuid::Id128)) {
        network.setProxy(QNetworkProxy::NoProxy);
    }
    ~Syncthing() {
        if (process.state() == QProcess::NotRunning) return;
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    // Makes the keys and the device id; why that failed, empty on success.
    QString generate() {
        QProcess generator;
        generator.setProcessChannelMode(QProcess::MergedChannels);
        generator.start(program, {QStringLiteral("generate"), QStringLiteral("--home=") + home,
                                  QStringLiteral("--no-default-folder"),
                                  QStringLiteral("--skip-port-probing")});
        if (!generator.waitForFinished(30000) || generator.exitStatus() != QProcess::NormalExit ||
            generator.exitCode() != 0)
            return QStringLiteral("syncthing generate failed: ") + generator.errorString() +
                   QLatin1Char('\n') + QString::fromUtf8(generator.readAll());
        const QString said = QString::fromUtf8(generator.readAll());
        const QRegularExpressionMatch id =
            QRegularExpression(QStringLiteral("Device ID: ([A-Z0-9-]+)")).match(said);
        if (!id.hasMatch()) return QStringLiteral("syncthing generate named no device: ") + said;
        deviceId = id.captured(1);
        return {};
    }

    void setPorts(quint16 gui, quint16 listen) {
        guiPort = gui;
        listenPort = listen;
    }
    // Writes the configuration (over the generated one), the folder with its marker and its
    // ignore patterns. A device that dials connects to the other's address; one that does
    // not waits for the other's call.
    bool configure(const Syncthing& other, bool dials) {
        if (!QDir().mkpath(folder + QStringLiteral("/.stfolder"))) return false;
        QFile ignores(folder + QStringLiteral("/.stignore"));
        if (!ignores.open(QIODevice::WriteOnly) || ignores.write(kIgnores) < 0) return false;
        QFile config(home + QStringLiteral("/config.xml"));
        if (!config.open(QIODevice::WriteOnly)) return false;
        const QString text = QString::fromUtf8(kConfig).arg(
            folder, deviceId, other.deviceId, name, other.name,
            dials ? QStringLiteral("tcp://127.0.0.1:%1").arg(other.listenPort)
                  : QStringLiteral("dynamic"),
            QString::number(guiPort), apiKey, QString::number(listenPort));
        return config.write(text.toUtf8()) > 0;
    }

    // Starts it; why it could not start.
    QString start() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // One process, not a monitor restarting a child; no upgrades; straight to 127.0.0.1.
        environment.insert(QStringLiteral("STMONITORED"), QStringLiteral("1"));
        environment.insert(QStringLiteral("STNOUPGRADE"), QStringLiteral("1"));
        // No measuring of the hashing packages at every start.
        environment.insert(QStringLiteral("STHASHING"), QStringLiteral("standard"));
        for (const char* proxy :
             {"all_proxy", "ALL_PROXY", "http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY"})
            environment.remove(QString::fromLatin1(proxy));
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setStandardOutputFile(logFile());
        process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process.start(program, {QStringLiteral("serve"), QStringLiteral("--home=") + home,
                                QStringLiteral("--no-browser"), QStringLiteral("--no-restart"),
                                QStringLiteral("--no-upgrade"), QStringLiteral("--logflags=3")});
        if (!process.waitForStarted()) return QStringLiteral("syncthing: ") + process.errorString();
        return {};
    }
    // Waits for its REST API; why it never answered, empty once it does.
    QString waitForApi() {
        const bool answered = waitUntil([this] {
            return process.state() == QProcess::NotRunning ||
                   get(QStringLiteral("/rest/system/ping")).value(QStringLiteral("ping")) ==
                       QLatin1String("pong");
        });
        if (process.state() == QProcess::NotRunning)
            return QStringLiteral("syncthing stopped at once:\n") + log();
        if (!answered) return QStringLiteral("syncthing's REST API never answered:\n") + log();
        return {};
    }

    QJsonObject get(const QString& path) { return call("GET", path).object(); }
    bool post(const QString& path) {
        bool ok = false;
        call("POST", path, &ok);
        return ok;
    }

    bool connectedTo(const Syncthing& other) {
        return get(QStringLiteral("/rest/system/connections"))
            .value(QStringLiteral("connections"))
            .toObject()
            .value(other.deviceId)
            .toObject()
            .value(QStringLiteral("connected"))
            .toBool();
    }
    // Nothing to pull here, and the other has everything of this one's.
    bool inSyncWith(const Syncthing& other) {
        const QJsonObject status = get(QStringLiteral("/rest/db/status?folder=") + kFolderId);
        const QJsonObject completion = get(QStringLiteral("/rest/db/completion?folder=%1&device=%2")
                                               .arg(kFolderId, other.deviceId));
        return status.value(QStringLiteral("state")) == QLatin1String("idle") &&
               status.value(QStringLiteral("needTotalItems")).toInt(-1) == 0 &&
               completion.value(QStringLiteral("completion")).toDouble() == 100.0;
    }
    // The number of this device's changes to the folder so far.
    int sequence() {
        return get(QStringLiteral("/rest/db/status?folder=") + kFolderId)
            .value(QStringLiteral("sequence"))
            .toInt(-1);
    }
    bool scan() { return post(QStringLiteral("/rest/db/scan?folder=") + kFolderId); }
    bool pause(const Syncthing& other) {
        return post(QStringLiteral("/rest/system/pause?device=") + other.deviceId);
    }
    bool resume(const Syncthing& other) {
        return post(QStringLiteral("/rest/system/resume?device=") + other.deviceId);
    }

    QString logFile() const { return home + QStringLiteral("/syncthing.log"); }
    QString log() const {
        const QList<QByteArray> lines = fileBytes(logFile()).split('\n');
        return QString::fromUtf8(lines.mid(std::max<qsizetype>(0, lines.size() - 40)).join('\n'));
    }

    const QString program;
    const QString name;
    const QString home;
    const QString folder;
    QString deviceId;

  private:
    QJsonDocument call(const QByteArray& verb, const QString& path, bool* ok = nullptr) {
        QNetworkRequest request(
            QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(guiPort).arg(path)));
        request.setRawHeader("X-API-Key", apiKey.toUtf8());
        request.setTransferTimeout(10000);
        QNetworkReply* reply = network.sendCustomRequest(request, verb);
        if (!reply->isFinished()) {
            QEventLoop loop;
            QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
            loop.exec();
        }
        reply->deleteLater();
        if (ok != nullptr) *ok = reply->error() == QNetworkReply::NoError;
        return QJsonDocument::fromJson(reply->readAll());
    }

    QString apiKey;
    quint16 guiPort = 0;
    quint16 listenPort = 0;
    QProcess process;
    QNetworkAccessManager network;
};

const QString kData = QStringLiteral("household.kzd");
const QString kSettings = QStringLiteral("household_L");

}  // namespace

// Where syncthing cannot run, the test is skipped with the reason (and the binary exits with
// 77, CTest's skip), except in CI.
#define CANNOT_RUN(reason)                        \
    do {                                          \
        const QByteArray why = (reason).toUtf8(); \
        if (inCi()) QFAIL(why.constData());       \
        skipped = true;                           \
        QSKIP(why.constData());                   \
    } while (false)

class TestSyncthing : public QObject {
    Q_OBJECT

  public:
    bool skipped = false;

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void entriesOfBothSidesReachBothFolders();
    void conflictCopyOfSyncthingIsMerged();

  private:
    // Both folders hold the same ledger files and both devices say they are in sync.
    bool synced() {
        for (const QString& file : {kData, kSettings}) {
            if (fileBytes(a->folder + QLatin1Char('/') + file) !=
                fileBytes(b->folder + QLatin1Char('/') + file))
                return false;
        }
        return a->inSyncWith(*b) && b->inSyncWith(*a);
    }
    // Waits as waitUntil does; when the limit comes first, tells what each folder holds and
    // what each Syncthing said last.
    bool waitOrTell(const std::function<bool()>& ready) {
        if (waitUntil(ready)) return true;
        for (Syncthing* device : {a.get(), b.get()}) {
            const QStringList files =
                QDir(device->folder)
                    .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
            qWarning("%s holds %s; its log ends:\n%s", qPrintable(device->name),
                     qPrintable(files.join(QLatin1Char(' '))), qPrintable(device->log()));
        }
        return false;
    }
    bool waitForSync() {
        return waitOrTell([this] { return synced(); });
    }
    // Waits until the window shows row 1 as expected.
    bool shows(Instance& window, const QString& expected) {
        return waitOrTell(
            [&] { return window.send(QStringLiteral("get 1")) == QStringList{expected}; });
    }
    static bool unsaved(Instance& window) {
        return window.send(QStringLiteral("get 1")).value(0).endsWith(QLatin1String(" unsaved"));
    }

    QTemporaryDir root;
    std::unique_ptr<Syncthing> a;
    std::unique_ptr<Syncthing> b;
    std::unique_ptr<Instance> programA;
    std::unique_ptr<Instance> programB;
};

void TestSyncthing::initTestCase() {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("syncthing"));
    if (program.isEmpty())
        CANNOT_RUN(QStringLiteral("syncthing is not installed (scripts/setup.sh installs it)"));
    QVERIFY(root.isValid());
    a = std::make_unique<Syncthing>(program, root.path(), QStringLiteral("computer-a"));
    b = std::make_unique<Syncthing>(program, root.path(), QStringLiteral("computer-b"));
    for (Syncthing* device : {a.get(), b.get()}) {
        const QString failure = device->generate();
        if (!failure.isEmpty()) CANNOT_RUN(failure);
    }
    const QList<quint16> ports = freePorts(4);
    QCOMPARE(ports.size(), 4);
    a->setPorts(ports[0], ports[1]);
    b->setPorts(ports[2], ports[3]);
    // Only A dials. Two devices dialing each other at the same moment can each drop the
    // other's connection in favour of its own, and then wait some twenty seconds before
    // trying again; with one side calling, the two connect at once, at every start and
    // resume.
    QVERIFY(a->configure(*b, true));
    QVERIFY(b->configure(*a, false));

    // The ledger is made on A and comes to B through the sync.
    const QString previous = QDir::currentPath();
    QDir::setCurrent(a->folder);
    ledger::LedgerState start = household();
    MainWindowFixture::writeLedger(start, {"食費", "光熱費"});
    QDir::setCurrent(previous);

    // B listens before A calls.
    for (Syncthing* device : {b.get(), a.get()}) {
        QString failure = device->start();
        if (failure.isEmpty()) failure = device->waitForApi();
        if (!failure.isEmpty()) CANNOT_RUN(failure);
    }
    QVERIFY2(waitOrTell([this] { return a->connectedTo(*b) && b->connectedTo(*a); }),
             "the two devices never connected");
    QVERIFY2(waitForSync(), "the ledger never reached B");
    programA = std::make_unique<Instance>(a->folder);
    programB = std::make_unique<Instance>(b->folder);
}

void TestSyncthing::cleanupTestCase() {
    // The windows first, then the sync engines.
    programA.reset();
    programB.reset();
    a.reset();
    b.reset();
}

void TestSyncthing::entriesOfBothSidesReachBothFolders() {
    // B has an entry on 5 March unsaved while A's save of 3 March comes through the sync.
    programB->enter(3, 5, 1, "500");
    programA->enter(3, 3, 0, "300");
    QCOMPARE(programA->send(QStringLiteral("save")), QStringList{QStringLiteral("shown 保存完了")});
    QVERIFY2(waitForSync(), "A's save never reached B");
    QCOMPARE(programB->send(QStringLiteral("save")), QStringList{QStringLiteral("shown 保存完了")});
    QVERIFY2(waitForSync(), "B's save never reached A");

    for (const QString& folder : {a->folder, b->folder}) {
        QVERIFY2(dayLine(3, 3, folder).startsWith("1,300,"), qPrintable(folder));
        QVERIFY2(dayLine(3, 5, folder).startsWith("2,500,"), qPrintable(folder));
        QVERIFY2(conflictCopies(folder).isEmpty(), qPrintable(conflictCopies(folder).join(' ')));
    }
    // A, with nothing unsaved, read B's save in place; B kept A's entry.
    programA->send(QStringLiteral("show 3 5"));
    QVERIFY(shows(*programA, QStringLiteral("amount 500 saved")));
    programB->send(QStringLiteral("show 3 3"));
    QVERIFY(shows(*programB, QStringLiteral("amount 300 saved")));
}

void TestSyncthing::conflictCopyOfSyncthingIsMerged() {
    // The two apart, each saves a day of its own into the same file.
    QVERIFY(a->pause(*b));
    QVERIFY(b->pause(*a));
    QVERIFY(waitOrTell([this] { return !a->connectedTo(*b) && !b->connectedTo(*a); }));
    const int sequenceA = a->sequence();
    const int sequenceB = b->sequence();
    programA->enter(4, 10, 0, "1000");
    QCOMPARE(programA->send(QStringLiteral("save")), QStringList{QStringLiteral("shown 保存完了")});
    programB->enter(4, 12, 1, "1200");
    QCOMPARE(programB->send(QStringLiteral("save")), QStringList{QStringLiteral("shown 保存完了")});
    // Each save is in its own device's index before the two meet again.
    QVERIFY(a->scan() && b->scan());
    QVERIFY(waitOrTell([&] { return a->sequence() > sequenceA && b->sequence() > sequenceB; }));
    // B first, so that A's call finds it listening.
    QVERIFY(b->resume(*a));
    QVERIFY(a->resume(*b));

    // Syncthing keeps one of the two files and leaves the other beside it as a conflict
    // copy. The program there reads the file kept and merges the copy: its own day is back,
    // unsaved. Which side that is, the files' times decide.
    Instance* merged = nullptr;
    Syncthing* copied = nullptr;
    QVERIFY2(waitOrTell([&] {
                 if (unsaved(*programA)) {
                     merged = programA.get();
                     copied = a.get();
                 } else if (unsaved(*programB)) {
                     merged = programB.get();
                     copied = b.get();
                 }
                 return merged != nullptr;
             }),
             "no program merged a conflict copy");
    const QString kept = copied->folder + QStringLiteral("/backups/household");
    QVERIFY2(waitOrTell([&] { return !conflictCopies(kept).isEmpty(); }),
             "the copy never came among the backups");
    const QStringList said = merged->send(QStringLiteral("save"));
    QVERIFY2(said.contains(QStringLiteral("shown 同期ツールのコピー")), qPrintable(said.join(' ')));
    QCOMPARE(said.last(), QStringLiteral("shown 保存完了"));
    QVERIFY2(waitForSync(), "the merged save never reached the other");
    // Should the copy have reached the other program before it was moved, that one merged
    // it too, and saves the same year.
    for (Instance* program : {programA.get(), programB.get()}) {
        if (unsaved(*program)) {
            QVERIFY(
                program->send(QStringLiteral("save")).contains(QStringLiteral("shown 保存完了")));
            QVERIFY(waitForSync());
        }
    }

    for (const QString& folder : {a->folder, b->folder}) {
        QVERIFY2(dayLine(4, 10, folder).startsWith("1,1000,"), qPrintable(folder));
        QVERIFY2(dayLine(4, 12, folder).startsWith("2,1200,"), qPrintable(folder));
        QVERIFY2(dayLine(3, 3, folder).startsWith("1,300,"), qPrintable(folder));
        QVERIFY2(dayLine(3, 5, folder).startsWith("2,500,"), qPrintable(folder));
        // No copy is left beside the ledger to be offered again.
        QVERIFY2(conflictCopies(folder).isEmpty(), qPrintable(conflictCopies(folder).join(' ')));
    }
    // The copy among the backups is the save that lost: the other day is not in it.
    const QStringList copies = conflictCopies(kept).filter(QStringLiteral(".kzd"));
    QVERIFY(!copies.isEmpty());
    const QString copy = kept + QLatin1Char('/') + copies.first();
    const bool fromA = merged == programA.get();
    QVERIFY(dayLineOf(copy, 4, 10).startsWith(fromA ? "1,1000," : "0,"));
    QVERIFY(dayLineOf(copy, 4, 12).startsWith(fromA ? "0," : "2,1200,"));

    // Both windows show both days.
    programA->send(QStringLiteral("show 4 12"));
    QVERIFY(shows(*programA, QStringLiteral("amount 1200 saved")));
    programB->send(QStringLiteral("show 4 10"));
    QVERIFY(shows(*programB, QStringLiteral("amount 1000 saved")));
}

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--instance") == 0) return runInstance(argc, argv);
    QApplication app(argc, argv);
    TestSyncthing test;
    const int failed = QTest::qExec(&test, argc, argv);
    return failed == 0 && test.skipped ? 77 : failed;
}

#include "test_syncthing.moc"
