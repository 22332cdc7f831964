// The background writer leaves out a write only when the file holds those very bytes:
// what it was told a file holds is checked against the file itself.
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "SampleLedgers.h"
#include "platform/BackgroundWriter.h"

using samples::fileBytes;

namespace {

void overwrite(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

}  // namespace

class TestBackgroundWriter : public QObject {
    Q_OBJECT

  private slots:
    void sameBytesAreWrittenOnce();
    void toldBytesTheFileNoLongerHolds();
};

void TestBackgroundWriter::sameBytesAreWrittenOnce() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sub/copy"));
    platform::BackgroundWriter writer;
    writer.write(path.toStdString(), [] { return std::string("first"); });
    QCOMPARE(writer.waitUntilDone(), std::string());
    QCOMPARE(fileBytes(path), QByteArray("first"));
    // Changed behind the writer's back: the writer's own last bytes are not written again.
    overwrite(path, "other");
    writer.write(path.toStdString(), [] { return std::string("first"); });
    writer.waitUntilDone();
    QCOMPARE(fileBytes(path), QByteArray("other"));
}

// Told that the file holds bytes it was read with, while another write replaced it since:
// the next write of those bytes still reaches the file.
void TestBackgroundWriter::toldBytesTheFileNoLongerHolds() {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("copy"));
    overwrite(path, "written meanwhile");
    platform::BackgroundWriter writer;
    writer.holds(path.toStdString(), "read before");
    writer.waitUntilDone();  // a later wish for the path would take the waiting one's place
    writer.write(path.toStdString(), [] { return std::string("read before"); });
    QCOMPARE(writer.waitUntilDone(), std::string());
    QCOMPARE(fileBytes(path), QByteArray("read before"));

    // Told what the file does hold, the same bytes are left out.
    writer.holds(path.toStdString(), "read before");
    writer.waitUntilDone();
    overwrite(path, "changed after");
    writer.write(path.toStdString(), [] { return std::string("read before"); });
    writer.waitUntilDone();
    QCOMPARE(fileBytes(path), QByteArray("changed after"));
}

QTEST_GUILESS_MAIN(TestBackgroundWriter)
#include "test_backgroundwriter.moc"
