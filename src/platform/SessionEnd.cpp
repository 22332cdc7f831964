#include "platform/SessionEnd.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>

namespace platform {

namespace {

int signalPipe[2] = {-1, -1};
bool endRequested = false;

// Whoever follows the end (the main window writes its recovery copy) has done so when the
// signal returns; then the loop of every box still open ends, and the main loop with it.
void endProgram(SessionEnd& end) {
    endRequested = true;
    emit end.requested();
    QCoreApplication::exit(0);
}

// Only what is safe in a signal handler: one byte into the pipe.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

}  // namespace

bool SessionEnd::requestedOnce() { return endRequested; }

SessionEnd& SessionEnd::instance() {
    static SessionEnd* one = new SessionEnd;  // lives as long as the process
    return *one;
}

SessionEnd::SessionEnd() {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
        connect(notifier, &QSocketNotifier::activated, this, [this] {
            char bytes[16];
            while (::read(signalPipe[0], bytes, sizeof bytes) > 0) {
            }
            endProgram(*this);
        });
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        for (int signo : {SIGTERM, SIGHUP, SIGINT}) sigaction(signo, &action, nullptr);
    }
    if (auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager& manager) {
            manager.setRestartHint(QSessionManager::RestartNever);
            endProgram(*this);
        });
    }
}

}  // namespace platform
