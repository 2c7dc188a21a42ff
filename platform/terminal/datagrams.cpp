#include "platform/terminal/datagrams.h"

#include <netdb.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
#include <utility>

namespace platform {

struct DatagramSender::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::pair<std::string, std::string>> queue;  // destination, bytes
    bool stopping = false;
    bool idle = true;
};

namespace {

constexpr size_t queueLimit = 256;  // beyond it the oldest go: a stuck resolver loses packets, never memory

// The address of "HOST:PORT", resolved once; none when it cannot be.
struct Address {
    sockaddr_storage address{};
    socklen_t length = 0;
};

Address resolve(const std::string& destination) {
    Address a;
    const size_t colon = destination.rfind(':');
    if (colon == std::string::npos) return a;
    std::string host = destination.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), destination.substr(colon + 1).c_str(), &hints, &found) != 0) return a;
    if (found && found->ai_addrlen <= sizeof a.address) {
        std::memcpy(&a.address, found->ai_addr, found->ai_addrlen);
        a.length = found->ai_addrlen;
    }
    ::freeaddrinfo(found);
    return a;
}

void sendLoop(const std::shared_ptr<DatagramSender::Shared>& shared) {
    std::map<std::string, Address> addresses;
    int sockets[2] = {-1, -1};  // IPv4, IPv6
    for (;;) {
        std::pair<std::string, std::string> next;
        {
            std::unique_lock lock(shared->mutex);
            shared->idle = true;
            shared->wake.notify_all();
            shared->wake.wait(lock, [&] { return shared->stopping || !shared->queue.empty(); });
            if (shared->queue.empty()) break;
            next = std::move(shared->queue.front());
            shared->queue.pop_front();
            shared->idle = false;
        }
        auto known = addresses.find(next.first);
        if (known == addresses.end()) known = addresses.emplace(next.first, resolve(next.first)).first;
        const Address& to = known->second;
        if (to.length == 0) continue;
        const int family = to.address.ss_family;
        int& fd = sockets[family == AF_INET6 ? 1 : 0];
        if (fd < 0) fd = ::socket(family, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd < 0) continue;
        int broadcast = 1;  // a subnet's broadcast address is a destination too
        ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &broadcast, sizeof broadcast);
        [[maybe_unused]] ssize_t n = ::sendto(fd, next.second.data(), next.second.size(), MSG_NOSIGNAL,
                                              reinterpret_cast<const sockaddr*>(&to.address), to.length);
    }
    for (int fd : sockets)
        if (fd >= 0) ::close(fd);
}

}  // namespace

DatagramSender::~DatagramSender() {
    if (!shared_) return;
    std::unique_lock lock(shared_->mutex);
    shared_->stopping = true;
    shared_->wake.notify_all();
    // What was queued goes out, unless the thread is held up resolving a name.
    shared_->wake.wait_for(lock, std::chrono::milliseconds(200),
                           [&] { return shared_->idle && shared_->queue.empty(); });
}

void DatagramSender::send(const std::string& destination, const std::string& bytes) {
    if (!shared_) {
        shared_ = std::make_shared<Shared>();
        std::thread(sendLoop, shared_).detach();
    }
    std::lock_guard lock(shared_->mutex);
    if (shared_->queue.size() >= queueLimit) shared_->queue.pop_front();
    shared_->queue.emplace_back(destination, bytes);
    shared_->wake.notify_all();
}

}  // namespace platform
