#include "platform/terminal/keying_devices.h"

#include <fcntl.h>
#include <linux/ppdev.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "platform/terminal/keyers.h"

namespace platform {
namespace {

struct Device {
    uint16_t address;  // the register the logic writes
    const char* name;  // as the operator knows it
    const char* fallback;
    bool parallel;
    std::string path = {};  // the device string the backend was given, else the fallback
    int fd = -1;
    bool tried = false;
    uint8_t last = 0;
    std::unique_ptr<Keyer> keyer = nullptr;  // a keyer named by the device string, once reached
    bool rig = false;                        // the radio's own keyer
};

// The registers of COM1..COM4 (modem control) and LPT1, LPT2 (control).
Device devices[] = {
    {0x3FC, "COM1", "/dev/ttyS0", false},    {0x2FC, "COM2", "/dev/ttyS1", false},
    {0x3EC, "COM3", "/dev/ttyS2", false},    {0x2EC, "COM4", "/dev/ttyS3", false},
    {0x37A, "LPT1", "/dev/parport0", true}, {0x27A, "LPT2", "/dev/parport1", true},
};

constexpr int serialLines = TIOCM_DTR | TIOCM_RTS;
constexpr int parallelIdle = 0x08;  // bit 3 alone: neither key nor PTT

std::string unusable(const Device& d, const std::string& reason) {
    return std::string("Keying port ") + d.name + " (" + visibleText(d.path) + "): " + reason +
           "; CW timing and sidetone only";
}

// A port whose device string names a keyer has no lines: the keyer is reached instead.
void reachKeyer(Device& d, std::string& notice) {
    if (d.path == "rig") {
        d.rig = true;  // the backend's radio, opened later
        return;
    }
    std::string error;
    d.keyer = openKeyer(d.path, error);
    if (!d.keyer) notice = unusable(d, error);
}

// The kernel raises DTR and RTS when a tty opens: they are cleared at once, or the
// transmitter would key up.
int openSerial(const char* path) {
    int fd = ::open(path, O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    int lines = serialLines;
    ::ioctl(fd, TIOCMBIC, &lines);
    termios t{};
    if (::tcgetattr(fd, &t) == 0) {
        t.c_cflag |= CLOCAL;
        t.c_cflag &= ~HUPCL;
        ::tcsetattr(fd, TCSANOW, &t);
    }
    return fd;
}

int openParallel(const char* path) {
    int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::ioctl(fd, PPEXCL) != 0 || ::ioctl(fd, PPCLAIM) != 0) {
        int code = errno;
        ::close(fd);
        errno = code;
        return -1;
    }
    return fd;
}

Device* deviceAt(uint16_t address, std::string& notice) {
    for (Device& d : devices) {
        if (d.address != address) continue;
        if (!d.tried) {
            d.tried = true;
            if (namesKeyer(d.path)) {
                reachKeyer(d, notice);
                return nullptr;
            }
            d.fd = d.parallel ? openParallel(d.path.c_str()) : openSerial(d.path.c_str());
            if (d.fd < 0) notice = unusable(d, std::strerror(errno));
        }
        return d.fd >= 0 ? &d : nullptr;
    }
    return nullptr;
}

void idle(Device& d) {
    if (d.fd < 0) return;
    if (d.parallel) {
        int control = parallelIdle;
        ::ioctl(d.fd, PPWCONTROL, &control);
    } else {
        int lines = serialLines;
        ::ioctl(d.fd, TIOCMBIC, &lines);
    }
}

}  // namespace

void idleKeyingLines() {
    for (Device& d : devices) idle(d);
}

KeyingDevices::KeyingDevices(const PortDevices& named) {
    for (Device& d : devices) {
        const auto it = named.find(d.name);
        d.path = it != named.end() && !it->second.empty() ? it->second : d.fallback;
    }
}

KeyingDevices::~KeyingDevices() {
    for (Device& d : devices) {
        d.keyer.reset();
        d.rig = false;
        if (d.fd < 0) {
            d.tried = false;
            continue;
        }
        idle(d);
        if (d.parallel) ::ioctl(d.fd, PPRELEASE);
        ::close(d.fd);
        d.fd = -1;
        d.tried = false;  // a new owner opens it again
    }
}

uint8_t KeyingDevices::read(uint16_t address, std::string& notice) {
    Device* d = deviceAt(address, notice);
    if (!d) return 0;
    if (!d->parallel) return d->last;
    unsigned char control = 0;
    ::ioctl(d->fd, PPRCONTROL, &control);
    return control;
}

void KeyingDevices::write(uint16_t address, uint8_t value, std::string& notice) {
    Device* d = deviceAt(address, notice);
    if (!d) return;
    d->last = value;
    if (d->parallel) {
        int control = value & 0x0F;  // the direction bit stays clear
        ::ioctl(d->fd, PPWCONTROL, &control);
        return;
    }
    int set = ((value & 1) ? TIOCM_DTR : 0) | ((value & 2) ? TIOCM_RTS : 0);
    int clear = serialLines & ~set;
    if (set) ::ioctl(d->fd, TIOCMBIS, &set);
    if (clear) ::ioctl(d->fd, TIOCMBIC, &clear);
}

Keyer* KeyingDevices::keyer(uint16_t address, Radio* radio, std::string& notice) {
    deviceAt(address, notice);
    for (Device& d : devices) {
        if (d.address != address) continue;
        if (d.rig) {
            if (radio) return radio->keyer();
            notice = unusable(d, "TAVRIX_RIG names no radio");
            d.rig = false;
            return nullptr;
        }
        if (d.keyer && !d.keyer->failure().empty()) {
            notice = unusable(d, d.keyer->failure());
            d.keyer.reset();
        }
        return d.keyer.get();
    }
    return nullptr;
}

}  // namespace platform
