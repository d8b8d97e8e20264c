/*
 * Collects every byte written to a FIFO on a background thread and lets tests wait until a given
 * number of NUL-ended messages has arrived. The read end is opened first without blocking, which
 * lets the following write-only open succeed. The thread polls in 20 ms steps so that the
 * destructor's stop flag is seen soon. It appends under the mutex and wakes waitForMessages.
 */
#include "fifo_reader.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace ipctest {

FifoReader::FifoReader(const std::string &path)
{
    readFd_ = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (readFd_ < 0)
        throw std::runtime_error("opening " + path + ": " + std::strerror(errno));
    // A non-blocking write-only open of a FIFO fails unless a reader exists, so this open must
    // follow the read open.
    keepFd_ = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    thread_ = std::thread([this] { run(); });
}

FifoReader::~FifoReader()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stop_ = true;
    }
    thread_.join();
    close(keepFd_);
    close(readFd_);
}

void FifoReader::run()
{
    char buffer[4096];
    for (;;) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stop_)
                return;
        }
        pollfd readable{readFd_, POLLIN, 0};
        if (poll(&readable, 1, 20) <= 0)
            continue;
        ssize_t n = read(readFd_, buffer, sizeof buffer);
        if (n > 0) {
            std::lock_guard<std::mutex> lock(mutex_);
            bytes_.append(buffer, static_cast<size_t>(n));
            changed_.notify_all();
        }
    }
}

std::string FifoReader::waitForMessages(size_t count, std::chrono::milliseconds timeout)
{
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait_for(lock, timeout, [&] { return static_cast<size_t>(std::count(bytes_.begin(), bytes_.end(), '\0')) >= count; });
    return bytes_;
}

std::string FifoReader::bytes()
{
    std::lock_guard<std::mutex> lock(mutex_);
    return bytes_;
}

} // namespace ipctest
