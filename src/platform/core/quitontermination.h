#pragma once

#include <memory>

class QSocketNotifier;

namespace qz {

// SIGTERM and SIGHUP (the user logging out, the system shutting down) end
// the program as closing its main window does: the application is asked to
// quit (QCoreApplication::quit(), which closes the windows and ends the event
// loop), so that the program ends through its normal path and removes what
// it removes at its end, its job folder. The handler only writes a byte into
// a pipe; the quit is asked from the event loop. One at a time, made just
// before the application's exec(), whose loop the quit ends, and kept until
// what the program removes at its end is gone, so that a second signal as it
// ends is caught too:
//
//     std::optional<qz::QuitOnTermination> quitOnTermination; // before the job folder's owner
//     common::Tdm dm(folders);
//     ...
//     quitOnTermination.emplace();
//     return application.exec();
//
// A signal ignored when the program started (nohup ignores SIGHUP) stays
// ignored. Where the pipe cannot be made the signals keep their earlier
// handling.
class QuitOnTermination {
public:
    QuitOnTermination();
    // Gives the signals back their earlier handling.
    ~QuitOnTermination();
    QuitOnTermination(const QuitOnTermination &) = delete;
    QuitOnTermination &operator=(const QuitOnTermination &) = delete;

private:
    int m_read = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace qz
