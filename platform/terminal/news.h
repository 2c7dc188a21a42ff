#pragma once
// Word from the services' threads (the radio, the cluster node) that they have something
// new, so that the program waiting for a key looks at once instead of on a timer: an
// eventfd the keyboard's wait polls beside standard input. The backend and each thread hold
// it; the descriptor is closed when the last of them lets go.
#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <memory>

namespace platform {

class News {
  public:
    News() : fd_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}
    ~News() {
        if (fd_ >= 0) ::close(fd_);
    }
    News(const News&) = delete;
    News& operator=(const News&) = delete;

    void tell() const {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(fd_, &one, sizeof one);
    }
    // Readable while something was told and not yet taken; -1 when there is no eventfd.
    int fd() const { return fd_; }
    void take() const {
        uint64_t count = 0;
        [[maybe_unused]] ssize_t n = ::read(fd_, &count, sizeof count);
    }

  private:
    int fd_;
};

// Tells when there is anyone to tell.
inline void tell(const std::shared_ptr<const News>& news) {
    if (news) news->tell();
}

}  // namespace platform
