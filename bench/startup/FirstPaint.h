// Prints the wall-clock time (nanoseconds since the epoch) of a window's first paint, and
// the CPU time (user and system, every thread, microseconds) and the page faults (minor
// and major) of the process until then, and then ends the program, so that a script can
// time process start to window shown.
#pragma once

#include <sys/resource.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>
#include <cstdio>
#include <ctime>

class FirstPaint : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && !seen) {
            seen = true;
            QTimer::singleShot(0, [] {
                timespec now{};
                clock_gettime(CLOCK_REALTIME, &now);
                rusage usage{};
                getrusage(RUSAGE_SELF, &usage);
                const auto micro = [](const timeval& t) {
                    return static_cast<long long>(t.tv_sec) * 1000000LL + t.tv_usec;
                };
                std::printf("shown %lld\ncpu %lld\nfaults %ld\n",
                            static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                            micro(usage.ru_utime) + micro(usage.ru_stime),
                            usage.ru_minflt + usage.ru_majflt);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    bool seen = false;
};
