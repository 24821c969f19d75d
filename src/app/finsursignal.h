#pragma once
// SIGTERM and SIGHUP (a logout, a shutdown, a closed terminal) reach the
// program as a call on its event loop, not in a signal handler: the handler
// only writes a byte into a socket pair that the loop watches.

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace qrv {

class TFinSurSignal : public QObject {
public:
    // `fin` runs on the event loop once either signal arrived. One at a time:
    // a new one takes the signals over.
    explicit TFinSurSignal(std::function<void()> fin, QObject* parent = nullptr);
    ~TFinSurSignal() override;

private:
    std::function<void()> fin_;
    QSocketNotifier* notificateur_ = nullptr;
};

}  // namespace qrv
