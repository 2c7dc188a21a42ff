// Key-to-screen latency while a DX cluster node floods spots (1000 a minute), beside the
// latency with no node, in the same run: the real program on the sim backend, SSB (nothing
// keyed), 600 contacts typed. A key's latency is the real time from the program's reading
// it to its next wait for a key, when the screen is up to date. Reports p50 and p99 of each
// and the ratio of the p99s (goal: at most 1.2).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "logger/app/tavrix.h"
#include "logger/state/contest_state.h"
#include "bench/timed_sim.h"
#include "platform/sim/sim_backend.h"
#include "platform/sim/sim_cluster.h"

namespace {

using Clock = std::chrono::steady_clock;

using bench::TimedSim;

constexpr int contacts = 600;

std::vector<double> run(bool flood) {
    const auto folder = std::filesystem::temp_directory_path() / "tavrix-cluster-bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);
    std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/DXCC.lst", "DXCC.lst");
    std::filesystem::copy_file(std::string(TAVRIX_DATA_DIR) + "/Texts.lst", "Texts.lst");
    if (flood) std::ofstream("tavrix.conf") << "cluster = node.example:7300\n";
    tavrix::resetContestState();
    TimedSim sim;
    platform::SimCluster node(sim);
    sim.setCluster(&node);
    sim.type(" dl1abc\ry\rJo\r\rStreet\r\r\r\rn").after(100).keys("Alt+M");
    long ms = 2000;
    for (int i = 0; i < contacts; ++i) {
        char contact[32];
        std::snprintf(contact, sizeof contact, "K%dA%c%c %d+", i % 10, 'A' + i / 26 % 26, 'A' + i % 26, i % 90 + 1);
        for (const char* c = contact; *c; ++c, ms += 100) sim.at(ms).type(std::string(1, *c));
    }
    if (flood)
        for (long t = 1000, n = 0; t < ms; t += 60, ++n) {
            char spot[96];
            std::snprintf(spot, sizeof spot, "DX de OH2BH-#:  %ld.%ld  W%ldX%c%c   CW 20 dB 28 WPM CQ   1200Z",
                          3500 + n * 7 % 300, n % 10, n % 10, static_cast<char>('A' + n / 26 % 26),
                          static_cast<char>('A' + n % 26));
            node.lineAt(t, spot);
        }
    try {
        platform::runProgram(sim, "tavrix", tavrix::runTavrix);
    } catch (const platform::ScriptEnd&) {
    }
    if (flood && tavrix::spotting().nodeLines.lines().empty()) {
        std::printf("FAILED: the node's lines never reached the program\n");
        std::exit(1);
    }
    if (tavrix::logBook().count() != contacts) {
        std::printf("FAILED: %d of %d contacts logged\n", tavrix::logBook().count(), contacts);
        std::exit(1);
    }
    std::vector<double> latencies = sim.latenciesUs;
    std::sort(latencies.begin(), latencies.end());
    return latencies;
}

double percentile(const std::vector<double>& sorted, double p) {
    return sorted.empty() ? 0 : sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * static_cast<double>(sorted.size())))];
}

}  // namespace

int main() {
    const std::vector<double> quiet = run(false);
    const std::vector<double> flooded = run(true);
    std::printf("keys: %zu without a node, %zu while the node floods\n", quiet.size(), flooded.size());
    std::printf("no cluster      p50 %7.1f us  p99 %7.1f us\n", percentile(quiet, 0.5), percentile(quiet, 0.99));
    std::printf("flooding node   p50 %7.1f us  p99 %7.1f us\n", percentile(flooded, 0.5),
                percentile(flooded, 0.99));
    const double ratio = percentile(flooded, 0.99) / percentile(quiet, 0.99);
    std::printf("p99 while flooded: %.2f times the p99 with no cluster (goal 1.2): %s\n", ratio,
                ratio <= 1.2 ? "PASS" : "FAIL");
    return 0;
}
