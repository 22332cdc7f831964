#include "document/RecoveryKeeper.h"

#include "platform/RecoveryFiles.h"

RecoveryKeeper::RecoveryKeeper(QObject* parent, const std::function<void()>& write)
    : QObject(parent) {
    quiet.setSingleShot(true);
    longest.setSingleShot(true);
    auto due = [this, write] {
        quiet.stop();
        longest.stop();
        write();
    };
    connect(&quiet, &QTimer::timeout, this, due);
    connect(&longest, &QTimer::timeout, this, due);
    // What writes of copies left when they were killed, here or in an earlier run.
    platform::removeRecoveryLeftovers();
}

void RecoveryKeeper::noteChange() {
    quiet.start(quietMs);
    if (!longest.isActive()) longest.start(longestMs);
}

void RecoveryKeeper::stopWaiting() {
    quiet.stop();
    longest.stop();
}
