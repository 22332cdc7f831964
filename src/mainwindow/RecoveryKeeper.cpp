#include "mainwindow/RecoveryKeeper.h"

#include <QCoreApplication>
#include <QEvent>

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
    QCoreApplication::instance()->installEventFilter(this);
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

bool RecoveryKeeper::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonRelease:
        case QEvent::Drop:
        case QEvent::Wheel:
            if (watched->isWidgetType()) noteChange();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}
