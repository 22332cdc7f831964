// The ways a desktop ends a program without asking it: SIGTERM (logout, shutdown, kill),
// SIGHUP (the terminal or session went away), SIGINT (Ctrl+C) and the session manager's
// request to save. All become one Qt signal on the window's thread; once it has been
// delivered every event loop ends (QCoreApplication::exit(0)): the open boxes and windows
// of the start as well as the main window's loop, so that the program goes at once.
#pragma once

#include <QObject>

namespace platform {

class SessionEnd : public QObject {
    Q_OBJECT

  public:
    // The one instance; the signal handlers are installed at its first use, which the
    // program makes at once after creating its application object.
    static SessionEnd& instance();
    // True once the end was asked for; the program then ends with 0.
    static bool requestedOnce();

  signals:
    void requested();

  private:
    SessionEnd();
};

}  // namespace platform
