#include "platform/terminal/rig_link.h"

#include <dlfcn.h>
#include <hamlib/rig.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/run_time_library.h"
#include "platform/terminal/rigctld_client.h"

namespace platform {
namespace {

// Every Hamlib function the link calls. Hamlib is looked up when a radio is first named, so
// a program that names none never loads it and all it pulls in.
#define TAVRIX_HAMLIB_FUNCTIONS(F)                                                            \
    F(rig_set_debug) F(rig_init) F(rig_cleanup) F(rig_token_lookup) F(rig_set_conf)          \
    F(rig_open) F(rig_close) F(rig_get_freq) F(rig_get_mode) F(rig_set_freq) F(rig_set_ptt)  \
    F(rig_send_morse) F(rig_stop_morse) F(rig_set_level)

struct Hamlib {
#define TAVRIX_HAMLIB_POINTER(f) decltype(&::f) f = nullptr;
    TAVRIX_HAMLIB_FUNCTIONS(TAVRIX_HAMLIB_POINTER)
#undef TAVRIX_HAMLIB_POINTER
};

// The names Hamlib's run-time library goes by with the interface of the headers built
// against (Hamlib 4).
constexpr const char* hamlibNames[] = {"libhamlib.so.4"};

// Hamlib, loaded on the first call for the rest of the program's life (never unloaded: a
// thread held up by a radio that does not answer may still be in it); null, with the notice
// to show, when it is not installed or lacks a function.
const Hamlib* loadHamlib(std::string& error) {
    static std::string failure;
    static const Hamlib* const loaded = []() -> const Hamlib* {
        void* library = nullptr;
        std::string why;
        for (const char* name : hamlibNames) {
            library = openLibrary(name);
            if (library) break;
            if (why.empty()) why = dlerror();
        }
        const std::string named = std::string("Hamlib (") + hamlibNames[0] + ")";
        if (!library) {
            failure = named + (why.find("No such file") != std::string::npos
                                   ? " is not installed: no radio"
                                   : " cannot be loaded: no radio");
            return nullptr;
        }
        static Hamlib found;
        const char* missing = nullptr;
#define TAVRIX_HAMLIB_LOOK_UP(f)                                   \
    bindFunction(library, #f, found.f);                            \
    if (!found.f && !missing) missing = #f;
        TAVRIX_HAMLIB_FUNCTIONS(TAVRIX_HAMLIB_LOOK_UP)
#undef TAVRIX_HAMLIB_LOOK_UP
        if (missing) {
            failure = named + " has no " + missing + ": no radio";
            return nullptr;
        }
        return &found;
    }();
    if (!loaded) error = failure;
    return loaded;
}

constexpr auto pollInterval = std::chrono::milliseconds(200);
constexpr auto reopenInterval = std::chrono::seconds(1);

std::vector<std::pair<std::string, std::string>> settingPairs(const std::string& settings) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::istringstream words(settings);
    std::string word;
    while (words >> word) {
        const size_t eq = word.find('=');
        if (eq == std::string::npos || eq == 0) return {};
        std::string name = word.substr(0, eq);
        if (name == "port") name = "rig_pathname";
        if (name == "speed") name = "serial_speed";
        pairs.emplace_back(name, word.substr(eq + 1));
    }
    return pairs;
}

// A rig handle configured from the settings (model left out), or null.
RIG* configuredRig(const Hamlib& h, int model, const std::string& settings) {
    RIG* rig = h.rig_init(model);
    if (!rig) return nullptr;
    h.rig_set_conf(rig, h.rig_token_lookup(rig, "timeout"), "300");
    h.rig_set_conf(rig, h.rig_token_lookup(rig, "retry"), "0");
    for (const auto& [name, value] : settingPairs(settings)) {
        if (name == "model") continue;
        const token_t token = h.rig_token_lookup(rig, name.c_str());
        if (token == RIG_CONF_END || h.rig_set_conf(rig, token, value.c_str()) != RIG_OK) {
            h.rig_cleanup(rig);
            return nullptr;
        }
    }
    return rig;
}

}  // namespace

// What the thread asks of the radio: through Hamlib, or to rigctld in its own protocol.
// Each call waits at most the radio's timeout; false when the radio does not answer.
class RigControl {
  public:
    virtual ~RigControl() = default;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool read(double& frequencyHz, bool& cw) = 0;
    virtual void tune(long frequencyHz) = 0;
    virtual void setPtt(bool on) = 0;
    virtual void sendMorse(const std::string& text) = 0;
    virtual void stopMorse() = 0;
    virtual void setKeySpeed(int wordsPerMinute) = 0;
};

namespace {

class HamlibControl : public RigControl {
  public:
    HamlibControl(const Hamlib& h, int model, std::string settings)
        : h_(h), model_(model), settings_(std::move(settings)) {}
    ~HamlibControl() override { close(); }
    bool open() override {
        rig_ = configuredRig(h_, model_, settings_);
        if (rig_ && h_.rig_open(rig_) == RIG_OK) return true;
        close();
        return false;
    }
    void close() override {
        if (!rig_) return;
        h_.rig_close(rig_);
        h_.rig_cleanup(rig_);
        rig_ = nullptr;
    }
    bool read(double& frequencyHz, bool& cw) override {
        freq_t frequency = 0;
        rmode_t mode = RIG_MODE_NONE;
        pbwidth_t width = 0;
        if (h_.rig_get_freq(rig_, RIG_VFO_CURR, &frequency) != RIG_OK ||
            h_.rig_get_mode(rig_, RIG_VFO_CURR, &mode, &width) != RIG_OK)
            return false;
        frequencyHz = frequency;
        cw = mode == RIG_MODE_CW || mode == RIG_MODE_CWR;
        return true;
    }
    void tune(long frequencyHz) override {
        h_.rig_set_freq(rig_, RIG_VFO_CURR, static_cast<freq_t>(frequencyHz));
    }
    void setPtt(bool on) override { h_.rig_set_ptt(rig_, RIG_VFO_CURR, on ? RIG_PTT_ON : RIG_PTT_OFF); }
    void sendMorse(const std::string& text) override { h_.rig_send_morse(rig_, RIG_VFO_CURR, text.c_str()); }
    void stopMorse() override { h_.rig_stop_morse(rig_, RIG_VFO_CURR); }
    void setKeySpeed(int wordsPerMinute) override {
        value_t speed{};
        speed.i = wordsPerMinute;
        h_.rig_set_level(rig_, RIG_VFO_CURR, RIG_LEVEL_KEYSPD, speed);
    }

  private:
    const Hamlib& h_;
    const int model_;
    const std::string settings_;
    RIG* rig_ = nullptr;
};

class RigctldControl : public RigControl {
  public:
    explicit RigctldControl(std::string address) : client_(std::move(address)) {}
    bool open() override { return client_.open(); }
    void close() override { client_.close(); }
    bool read(double& frequencyHz, bool& cw) override { return client_.read(frequencyHz, cw); }
    void tune(long frequencyHz) override { client_.tune(frequencyHz); }
    void setPtt(bool on) override { client_.setPtt(on); }
    void sendMorse(const std::string& text) override { client_.sendMorse(text); }
    void stopMorse() override { client_.stopMorse(); }
    void setKeySpeed(int wordsPerMinute) override { client_.setKeySpeed(wordsPerMinute); }

  private:
    RigctldClient client_;
};

}  // namespace

struct RigLink::Shared {
    Shared(std::unique_ptr<RigControl> c, std::shared_ptr<const News> n)
        : control(std::move(c)), news(std::move(n)) {}
    const std::unique_ptr<RigControl> control;  // used by the thread alone
    const std::shared_ptr<const News> news;     // told when the reading changes
    std::mutex mutex;  // guards reading, wanted, ptt and the keyer's work
    std::condition_variable work;
    std::optional<RadioReading> reading;
    long wanted = 0;          // a frequency to tune to, 0 for none
    std::optional<bool> ptt;  // a PTT change to make
    // The keyer's work in order: a character, or a speed ("0" and the WpM), or a stop.
    struct Morse {
        char c = 0;
        int speed = 0;
        bool stop = false;
    };
    std::deque<Morse> morse;
    bool keying = false;  // the thread is handing work to the radio
    bool pttKeyed = false;  // the thread's own: the radio's PTT was last set on
    std::atomic<bool> stop{false};
    std::atomic<bool> tried{false};
    std::atomic<bool> done{false};
};

namespace {

// The keyer's waiting work goes to the radio: characters in one send_morse each run.
void keyMorse(RigLink::Shared& s, std::unique_lock<std::mutex>& lock) {
    while (!s.morse.empty()) {
        std::string text;
        RigLink::Shared::Morse step = s.morse.front();
        while (!s.morse.empty() && s.morse.front().c) {
            text += s.morse.front().c;
            s.morse.pop_front();
        }
        if (text.empty()) s.morse.pop_front();
        s.keying = true;
        lock.unlock();
        if (!text.empty())
            s.control->sendMorse(text);
        else if (step.stop)
            s.control->stopMorse();
        else
            s.control->setKeySpeed(step.speed);
        lock.lock();
        s.keying = false;
    }
}

// The program's requests go to the radio: the keyer's work, a PTT change and a tuning;
// true when the radio was tuned.
bool carryOutRequests(RigLink::Shared& s) {
    long wanted = 0;
    std::optional<bool> ptt;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        keyMorse(s, lock);
        std::swap(wanted, s.wanted);
        std::swap(ptt, s.ptt);
    }
    if (ptt) {
        s.control->setPtt(*ptt);
        s.pttKeyed = *ptt;
    }
    if (wanted > 0) s.control->tune(wanted);
    return wanted > 0;
}

// Reads the radio's frequency and mode into the shared reading; false when it does not
// answer.
bool readRig(RigLink::Shared& s) {
    double frequency = 0;
    bool cw = false;
    if (!s.control->read(frequency, cw)) return false;
    const auto usable = usableReading(frequency, cw);
    std::lock_guard<std::mutex> lock(s.mutex);
    const bool first = !s.tried.exchange(true);
    // A tuning asked for meanwhile: this reading is from before it. A frequency no radio is
    // tuned to leaves the last reading standing.
    if (s.wanted == 0 && usable) {
        const bool changed = !s.reading || s.reading->frequencyHz != usable->frequencyHz ||
                             s.reading->cw != usable->cw;
        s.reading = usable;
        if (changed) tell(s.news);
    }
    if (first) tell(s.news);
    return true;
}

void runRig(const std::shared_ptr<RigLink::Shared>& shared) {
    RigLink::Shared& s = *shared;
    bool open = false;
    // Waits until the time, or until there is work for the keyer, a PTT change, or the end.
    auto nap = [&s](auto duration) {
        std::unique_lock<std::mutex> lock(s.mutex);
        s.work.wait_for(lock, duration,
                        [&s] { return s.stop || !s.morse.empty() || s.ptt.has_value(); });
    };
    auto lost = [&] {
        if (open) s.control->close();
        open = false;
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.reading || !s.tried) tell(s.news);
        s.reading.reset();
        s.morse.clear();  // a radio that is not there keys nothing
        s.ptt.reset();
        s.tried = true;
    };
    auto nextPoll = std::chrono::steady_clock::now();
    while (!s.stop) {
        if (!open && !(open = s.control->open())) {
            lost();
            nap(reopenInterval);
            continue;
        }
        const bool tuned = carryOutRequests(s);
        if (!tuned && std::chrono::steady_clock::now() < nextPoll) {
            nap(nextPoll - std::chrono::steady_clock::now());
            continue;
        }
        if (!readRig(s)) {
            lost();
            nap(reopenInterval);
            continue;
        }
        nextPoll = std::chrono::steady_clock::now() + pollInterval;
        nap(pollInterval);
    }
    // The transmitter is never left keyed by a program that ends.
    if (open && s.pttKeyed) s.control->setPtt(false);
    lost();
    s.done = true;
}

}  // namespace

std::unique_ptr<RigLink> RigLink::open(const std::string& settings, std::string& error,
                                       std::shared_ptr<const News> news) {
    const auto pairs = settingPairs(settings);
    int model = 0;
    for (const auto& [name, value] : pairs)
        if (name == "model") model = std::atoi(value.c_str());
    if (pairs.empty() || model <= 0) {
        error = "TAVRIX_RIG needs model=N and name=value settings";
        return nullptr;
    }
    // rigctld on the network (Hamlib's model 2) with no setting but its address: spoken to
    // directly, without Hamlib.
    if (model == RIG_MODEL_NETRIGCTL) {
        std::string address = "localhost:4532";
        bool plain = true;
        for (const auto& [name, value] : pairs) {
            if (name == "rig_pathname") address = value;
            else if (name != "model") plain = false;
        }
        if (plain) return start(std::make_unique<RigctldControl>(address), news);
    }
    const Hamlib* hamlib = loadHamlib(error);
    if (!hamlib) return nullptr;
    hamlib->rig_set_debug(RIG_DEBUG_NONE);  // Hamlib's messages would write over the screen
    RIG* probe = configuredRig(*hamlib, model, settings);
    if (!probe) {
        error = "TAVRIX_RIG names an unknown rig model or setting";
        return nullptr;
    }
    hamlib->rig_cleanup(probe);
    return start(std::make_unique<HamlibControl>(*hamlib, model, settings), news);
}

std::unique_ptr<RigLink> RigLink::start(std::unique_ptr<RigControl> control,
                                        std::shared_ptr<const News> news) {
    auto shared = std::make_shared<Shared>(std::move(control), std::move(news));
    std::thread([shared] { runRig(shared); }).detach();
    return std::unique_ptr<RigLink>(new RigLink(shared));
}

RigLink::~RigLink() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->stop = true;
    }
    shared_->work.notify_one();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (!shared_->done && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

std::optional<RadioReading> RigLink::reading() const {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->reading;
}

bool RigLink::tried() const { return shared_->tried; }

void RigLink::tune(long frequencyHz) {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->wanted = frequencyHz;
    if (shared_->reading) shared_->reading->frequencyHz = frequencyHz;
}

void RigLink::setPtt(bool on) {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->ptt = on;
    }
    shared_->work.notify_one();
}

void RigLink::setSpeed(int wordsPerMinute) {
    if (wordsPerMinute == speed_) return;
    speed_ = wordsPerMinute;
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->morse.push_back({0, wordsPerMinute, false});
    }
    shared_->work.notify_one();
}

void RigLink::send(char c) {
    if (c == '"') return;  // radios have no common sign for SN
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->morse.push_back({c, 0, false});
    }
    shared_->work.notify_one();
}

void RigLink::abort() {
    {
        std::lock_guard<std::mutex> lock(shared_->mutex);
        shared_->morse.clear();
        shared_->morse.push_back({0, 0, true});
    }
    shared_->work.notify_one();
}

bool RigLink::busy() {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->keying || !shared_->morse.empty();
}

}  // namespace platform
