// The station network's costs. First, the real time from one engine's telling of a contact
// just in its book to another engine's book holding it (both journals written to the
// device, as in a run): on the sim's in-memory stream, and through a real nats-server with
// JetStream on the loopback when one is installed. Then key-to-screen latency of the real
// program on the sim backend while another computer's events arrive at 10 a second, beside
// the latency with the network set and nothing arriving: 300 contacts typed, SSB. Reports
// p50 and p99 of each and the ratio of the key latencies' p99s (goal: at most 1.2).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <signal.h>
#include <sys/wait.h>
#include <thread>

#include "logger/app/tavrix.h"
#include "logger/state/contest_state.h"
#include "logger/station/station_events.h"
#include "logger/station/station_sync.h"
#include "bench/timed_sim.h"
#include "platform/sim/sim_backend.h"
#include "platform/sim/sim_network.h"
#include "platform/terminal/nats_link.h"

namespace {

using Clock = std::chrono::steady_clock;

void freshFolder(const char* name) {
    const auto folder = std::filesystem::temp_directory_path() / name;
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
}

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())))];
}

tavrix::QsoRecord contact(int n) {
    char call[16], sent[8];
    std::snprintf(call, sizeof call, "K%dA%c%c", n % 10, 'A' + n / 26 % 26, 'A' + n % 26);
    std::snprintf(sent, sizeof sent, "%03d", n % 1000);
    return {.date = "2026-05-16", .band = "3.5", .mode = "PH", .time = "1206", .call = call, .sent = sent,
            .received = "005", .points = {}, .mult = {}, .frequency = " 3700"};
}

// Commit to the other computer's book, in microseconds, for each of `count` contacts.
std::vector<double> commitToBook(int count) {
    freshFolder("tavrix-station-bench");
    platform::SimBackend sim;
    platform::installBackend(&sim);
    platform::SimStream stream;
    platform::SimNetwork toRun([] { return 0L; }, stream), toMult([] { return 0L; }, stream);
    tavrix::StationSync run(toRun, "RUN", "BENCH", "RUN.net"), mult(toMult, "MULT", "BENCH", "MULT.net");
    tavrix::LogBook runBook, multBook;
    (void)run.start(runBook);
    (void)mult.start(multBook);
    std::vector<double> us;
    for (int n = 1; n <= count; ++n) {
        runBook.add(contact(n));
        const auto from = Clock::now();
        (void)run.poll(runBook, 2, tavrix::Mode::Ssb);
        const tavrix::StationUpdate update = mult.poll(multBook, 2, tavrix::Mode::Ssb);
        for (const tavrix::StationChange& change : update.changes) multBook.add(change.record);
        mult.applied(multBook);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - from).count());
    }
    platform::installBackend(nullptr);
    if (multBook.count() != count) {
        std::printf("FAILED: %d of %d contacts reached the other book\n", multBook.count(), count);
        std::exit(1);
    }
    return us;
}

// The same through nats-server on the loopback: the run computer's commit until the
// multiplier computer's book holds it. Empty when nats-server is not there.
std::vector<double> commitToBookOnLoopback(int count) {
    freshFolder("tavrix-station-loopback-bench");
    std::filesystem::create_directories("store");
    const std::string port = "14222";
    const char* const arguments[] = {"nats-server", "-js", "-a", "127.0.0.1", "-p", port.c_str(), "-sd", "store", nullptr};
    pid_t server = 0;
    posix_spawn_file_actions_t quiet;
    ::posix_spawn_file_actions_init(&quiet);
    ::posix_spawn_file_actions_addopen(&quiet, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ::posix_spawn_file_actions_addopen(&quiet, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int spawned = ::posix_spawnp(&server, "nats-server", &quiet, nullptr, const_cast<char* const*>(arguments), environ);
    ::posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return {};
    platform::SimBackend sim;
    platform::installBackend(&sim);
    std::vector<double> us;
    {
        std::string error;
        auto link = [&](const char* station) {
            return platform::NatsLink::open({"nats://127.0.0.1:" + port, station, "BENCH", {}, {}, {}, {}}, error);
        };
        auto toRun = link("RUN"), toMult = link("MULT");
        if (!toRun || !toMult) {
            std::printf("no loopback figure: %s\n", error.c_str());
        } else {
            tavrix::StationSync run(*toRun, "RUN", "BENCH", "RUN.net"), mult(*toMult, "MULT", "BENCH", "MULT.net");
            tavrix::LogBook runBook, multBook;
            (void)run.start(runBook);
            (void)mult.start(multBook);
            const auto giveUp = Clock::now() + std::chrono::seconds(60);
            for (int n = 1; n <= count && Clock::now() < giveUp; ++n) {
                runBook.add(contact(n));
                const auto from = Clock::now();
                (void)run.poll(runBook, 2, tavrix::Mode::Ssb);
                while (multBook.count() < n && Clock::now() < giveUp) {
                    const tavrix::StationUpdate update = mult.poll(multBook, 2, tavrix::Mode::Ssb);
                    for (const tavrix::StationChange& change : update.changes) multBook.add(change.record);
                    if (!update.changes.empty()) mult.applied(multBook);
                    (void)run.poll(runBook, 2, tavrix::Mode::Ssb);  // the claims and acknowledgements
                    std::this_thread::sleep_for(std::chrono::microseconds(100));
                }
                us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - from).count());
            }
            if (multBook.count() != count) std::printf("FAILED: %d of %d contacts came through the server\n", multBook.count(), count);
        }
    }
    platform::installBackend(nullptr);
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    return us;
}

using bench::TimedSim;

constexpr int typedContacts = 300;

std::vector<double> keyLatencies(bool othersBusy) {
    freshFolder("tavrix-station-key-bench");
    std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/DXCC.lst", "DXCC.lst");
    std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/Texts.lst", "Texts.lst");
    {
        std::ofstream conf("tavrix.conf");
        conf << "network = nats://localhost:4222\nstation = RUN\n";
    }
    tavrix::resetContestState();
    TimedSim sim;
    platform::SimStream stream;
    platform::SimNetwork network(sim, stream);
    sim.setNetwork(&network);
    sim.type(" dl1abc\ry\rJo\r\rStreet\r\r\r\rn").after(100).keys("Alt+M");
    long ms = 2000;
    for (int i = 0; i < typedContacts; ++i) {
        char typed[32];
        std::snprintf(typed, sizeof typed, "K%dA%c%c %d+", i % 10, 'A' + i / 26 % 26, 'A' + i % 26, i % 90 + 1);
        for (const char* c = typed; *c; ++c, ms += 100) sim.at(ms).type(std::string(1, *c));
    }
    int arrived = 0;
    if (othersBusy)
        for (long t = 1000; t < ms; t += 100) {
            tavrix::StationEvent e;
            e.kind = tavrix::StationEvent::Kind::Add;
            e.station = "MULT";
            e.sequence = static_cast<uint64_t>(++arrived);
            e.contact = e.id();
            e.contest = "TAVRIX_INTERNATIONAL_CONTEST";
            e.band = 2;
            e.mode = tavrix::Mode::Ssb;
            e.record = contact(5000 + arrived);
            e.record.call = "W" + std::to_string(arrived) + "X";
            e.record.sent = std::to_string(5000 + arrived);
            network.claimAt(t, 5000 + arrived);
            network.publishAt(t, e.id(), tavrix::encodeEvent(e));
        }
    try {
        platform::runProgram(sim, "tavrix", tavrix::runTavrix);
    } catch (const platform::ScriptEnd&) {
    }
    if (tavrix::logBook().count() < typedContacts) {
        std::printf("FAILED: %d of %d contacts logged\n", tavrix::logBook().count(), typedContacts);
        std::exit(1);
    }
    return sim.latenciesUs;
}

}  // namespace

int main() {
    const std::vector<double> commits = commitToBook(1000);
    std::printf("commit to the other book  p50 %8.1f us  p99 %8.1f us  (%zu contacts)\n", percentile(commits, 0.5),
                percentile(commits, 0.99), commits.size());
    const std::vector<double> loopback = commitToBookOnLoopback(200);
    if (!loopback.empty())
        std::printf("the same on the loopback p50 %8.1f us  p99 %8.1f us  (%zu contacts, nats-server)\n",
                    percentile(loopback, 0.5), percentile(loopback, 0.99), loopback.size());
    const std::vector<double> quiet = keyLatencies(false);
    const std::vector<double> busy = keyLatencies(true);
    std::printf("keys, nothing arriving    p50 %8.1f us  p99 %8.1f us  (%zu keys)\n", percentile(quiet, 0.5),
                percentile(quiet, 0.99), quiet.size());
    std::printf("keys, 10 events a second  p50 %8.1f us  p99 %8.1f us  (%zu keys)\n", percentile(busy, 0.5),
                percentile(busy, 0.99), busy.size());
    const double ratio = percentile(busy, 0.99) / percentile(quiet, 0.99);
    std::printf("p99 while events arrive: %.2f times the p99 with none\n", ratio);
    return 0;
}
