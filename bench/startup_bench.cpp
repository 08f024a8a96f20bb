// Starts a program under the X server named by DISPLAY and measures, side by side for Zorvel
// and the baseline: the time from start to the first mapped window, the resident memory one
// second after the start (and how much of it is the program's own executable), and how often the
// idle process wakes up.
//   zorvel_startup_bench <zorvel> <baseline> [runs]
// Start-up is measured in pairs of starts, one of each program, in the order ABBA so that a
// machine getting faster or slower weighs on both alike; the ratio is the median of the pairs'
// ratios, given with its 95 % interval, since a single start on a busy machine can take half as
// long again.
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Sample {
    double startupMs = 0;
    long residentKb = 0;
    // The pages of the program's own file that the start touched (and those the kernel mapped
    // around them).
    long executableKb = 0;
    long wakeups = 0;
};

long executableResidentKb(pid_t pid, const std::string& program) {
    const std::string file = std::filesystem::canonical(program).string();
    std::ifstream in("/proc/" + std::to_string(pid) + "/smaps");
    std::string line;
    bool ours = false;
    long total = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && std::isxdigit(static_cast<unsigned char>(line[0])) &&
            line.find(' ') != std::string::npos && line.find('-') < line.find(' '))
            ours = line.size() >= file.size() &&
                   line.compare(line.size() - file.size(), file.size(), file) == 0;
        else if (ours && line.rfind("Rss:", 0) == 0)
            total += std::strtol(line.c_str() + 4, nullptr, 10);
    }
    return total;
}

long statusField(const std::string& file, const std::string& field) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + field.size(), nullptr, 10);
    }
    return 0;
}

// Context switches of every thread of the process: each is the process waking up or being
// woken.
long contextSwitches(pid_t pid) {
    long total = 0;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : std::filesystem::directory_iterator(tasks)) {
        const std::string status = task.path().string() + "/status";
        total += statusField(status, "voluntary_ctxt_switches:") +
                 statusField(status, "nonvoluntary_ctxt_switches:");
    }
    return total;
}

enum class Measure { StartUp, Memory, Idle };

Sample measure(const std::string& program, Measure what) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "no X server at DISPLAY\n");
        std::exit(2);
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, screen->root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const std::string folder = std::filesystem::path(program).parent_path().string();
        if (chdir(folder.c_str()) != 0)
            _exit(127);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    Sample sample;
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const bool mapped = (event->response_type & ~0x80) == XCB_MAP_NOTIFY;
        std::free(event);
        if (mapped)
            break;
    }
    sample.startupMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (what != Measure::StartUp) {
        std::this_thread::sleep_until(start + std::chrono::seconds(1));
        sample.residentKb = statusField("/proc/" + std::to_string(child) + "/status", "VmRSS:");
        sample.executableKb = executableResidentKb(child, program);
    }
    if (what == Measure::Idle) {
        const long before = contextSwitches(child);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        sample.wakeups = contextSwitches(child) - before;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    // The X server and the kernel clear up after the ended program before the next start.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The ranks around the median of n values that hold the true median with at least 95 %
// confidence (binomial with p = 1/2), as sorted values; the whole range where n is too small.
std::pair<double, double> medianInterval(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    std::vector<double> below(n + 1);
    double probability = std::pow(0.5, static_cast<double>(n));
    double cumulative = 0;
    std::size_t low = 0;
    for (std::size_t k = 0; k <= n; ++k) {
        cumulative += probability;
        if (cumulative > 0.025)
            break;
        low = k + 1;
        probability *= static_cast<double>(n - k) / static_cast<double>(k + 1);
    }
    low = std::min(low, n / 2);
    return {values[low > 0 ? low - 1 : 0], values[n - (low > 0 ? low : 1)]};
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zorvel_startup_bench <zorvel> <baseline> [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 31;
    const std::string zorvel = argv[1];
    const std::string baseline = argv[2];

    // One start of each first: files read and libraries loaded for the first time weigh on
    // neither side.
    measure(zorvel, Measure::StartUp);
    measure(baseline, Measure::StartUp);
    std::vector<double> startup[2], ratios;
    for (int run = 0; run < runs; ++run) {
        const bool zorvelFirst = run % 2 == 0;
        double ms[2];
        for (int turn = 0; turn < 2; ++turn) {
            const int program = (turn == 0) == zorvelFirst ? 0 : 1;
            ms[program] = measure(program == 0 ? zorvel : baseline, Measure::StartUp).startupMs;
            startup[program].push_back(ms[program]);
        }
        ratios.push_back(ms[0] / ms[1]);
    }
    std::vector<double> memory[2], executable;
    for (int run = 0; run < 9; ++run) {
        for (int program = 0; program < 2; ++program) {
            const Sample sample = measure(program == 0 ? zorvel : baseline, Measure::Memory);
            memory[program].push_back(static_cast<double>(sample.residentKb));
            if (program == 0)
                executable.push_back(static_cast<double>(sample.executableKb));
        }
    }
    const Sample idle = measure(zorvel, Measure::Idle);

    const double startupRatio = median(ratios);
    const auto [low, high] = medianInterval(ratios);
    const double memoryRatio = median(memory[0]) / median(memory[1]);
    std::printf("start-up to first window (%d pairs of starts): Zorvel %.1f ms, baseline %.1f ms "
                "(medians); ratio %.3f (95 %% interval %.3f to %.3f)\n",
                runs, median(startup[0]), median(startup[1]), startupRatio, low, high);
    std::printf(
        "resident memory after start-up (median of 9): Zorvel %.0f KiB, baseline %.0f KiB, ratio "
        "%.3f; of it Zorvel's executable %.0f KiB\n",
        median(memory[0]), median(memory[1]), memoryRatio, median(executable));
    std::printf("idle wake-ups over 10 s: %ld\n", idle.wakeups);
    const bool met = startupRatio <= 1.05 && memoryRatio <= 1.05 && idle.wakeups == 0;
    std::printf("targets (ratios <= 1.05, no wake-up while idle): %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
