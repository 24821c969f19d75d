#pragma once
// Catches a read that would hang (a FIFO opened for reading waits for a
// writer): the work runs in a thread, and when it has not ended within the
// limit the test fails and the thread is set free.

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <string>
#include <thread>

namespace qrv::test {

// True when `travail` ended within `limite`. When it did not, `tube` (a FIFO
// the work may be waiting on) is opened for writing and closed, which ends a
// reader blocked on it, so that the thread can be joined.
inline bool FiniAvant(const std::function<void()>& travail, const std::string& tube = {},
                      std::chrono::seconds limite = std::chrono::seconds(5)) {
    std::promise<void> fini;
    std::future<void> attente = fini.get_future();
    std::thread fil([&] {
        travail();
        fini.set_value();
    });
    const bool aTemps = attente.wait_for(limite) == std::future_status::ready;
    if (!aTemps && !tube.empty()) {
        const int fd = ::open(tube.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
    }
    fil.join();
    return aTemps;
}

}  // namespace qrv::test
