// The document's keeper of recovery copies: the timers that write a copy a short while
// after the last change (and at least every so often during long typing), the thread that
// makes and writes it, and the copies already named as damaged. Owned by the document
// once it keeps copies; made, it clears the recovery folder of what killed writes left.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>
#include <functional>

#include "platform/BackgroundWriter.h"

class RecoveryKeeper : public QObject {
    Q_OBJECT

  public:
    // write runs when the quiet or the longest wait is over.
    RecoveryKeeper(QObject* parent, const std::function<void()>& write);

    // A change was made: the quiet wait starts again, the longest one goes on.
    void noteChange();
    void stopWaiting();

    // How long a copy waits for quiet, and at most, in milliseconds.
    static inline int quietMs = 2000;
    static inline int longestMs = 30000;

    // Makes each copy's bytes from the snapshot it was given, compares them with what it
    // wrote last and writes them, all on its own thread.
    platform::BackgroundWriter writer;
    QSet<QString> reportedDamaged;  // copies already named in a message

  private:
    QTimer quiet;
    QTimer longest;
};
