// What the file tests share: a fresh temporary working folder for each test, and the bytes
// of the files in it.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

#include "SampleLedgers.h"

struct WorkingFolder {
    QTemporaryDir dir;
    QString previous = QDir::currentPath();

    WorkingFolder() { QDir::setCurrent(dir.path()); }
    ~WorkingFolder() { QDir::setCurrent(previous); }
};

using samples::fileBytes;

inline void writeBytes(const QString& name, const QByteArray& bytes) {
    QFile file(name);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Sets a file's modification time to this many seconds ago.
inline void makeOlder(const QString& name, long long seconds) {
    const timespec at{static_cast<time_t>(std::time(nullptr) - seconds), 0};
    const timespec times[2] = {at, at};
    QCOMPARE(utimensat(AT_FDCWD, QFile::encodeName(name).constData(), times, 0), 0);
}
