// Stands in for the Server-Sent Events server: reads the FIFO and keeps every byte, in order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace ipctest {

class FifoReader {
public:
    // Opens the FIFO for reading (it must exist) and reads on a thread of its own.
    explicit FifoReader(const std::string &path);
    ~FifoReader();
    FifoReader(const FifoReader &) = delete;
    FifoReader &operator=(const FifoReader &) = delete;

    // Everything read so far once it holds `count` complete (NUL-ended) messages, or at the time-out.
    std::string waitForMessages(size_t count, std::chrono::milliseconds timeout);
    std::string bytes();

private:
    void run();

    int readFd_ = -1;
    // Held open so that a writer closing never shows as end of file to the reading thread.
    int keepFd_ = -1;
    bool stop_ = false;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::string bytes_;
    std::thread thread_;
};

} // namespace ipctest
