#pragma once
// UDP datagrams to "HOST:PORT" destinations, sent by a thread of their own: the caller
// only queues them, names are resolved off its path, and a destination that is not there
// costs nothing (no reply is awaited, an error is dropped).
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

class DatagramSender {
  public:
    DatagramSender() = default;
    DatagramSender(const DatagramSender&) = delete;
    DatagramSender& operator=(const DatagramSender&) = delete;
    // Sends what is queued, for a moment, then leaves the thread to end with the program.
    ~DatagramSender();

    void send(const std::string& destination, const std::string& bytes);

    struct Shared;  // the queue, shared with the thread

  private:
    std::shared_ptr<Shared> shared_;
};

}  // namespace platform
