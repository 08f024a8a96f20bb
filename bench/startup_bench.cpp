// Starts a program under the X server named by DISPLAY and measures, side by side for Zorvel
// and the baseline: the time from start to the first mapped window, the resident memory one
// second after the start (and how much of it is the program's own executable), and how often the
// idle process wakes up.
//   zorvel_startup_bench <zorvel> <baseline> [runs]
#include <xcb/xcb.h>

#include <algorithm>
#include <cctype>
#include <chrono>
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

Sample measure(const std::string& program, bool idle) {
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
    std::this_thread::sleep_until(start + std::chrono::seconds(1));
    sample.residentKb = statusField("/proc/" + std::to_string(child) + "/status", "VmRSS:");
    sample.executableKb = executableResidentKb(child, program);
    if (idle) {
        const long before = contextSwitches(child);
        std::this_thread::sleep_for(std::chrono::seconds(10));
        sample.wakeups = contextSwitches(child) - before;
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);
    return sample;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: zorvel_startup_bench <zorvel> <baseline> [runs]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::atoi(argv[3]) : 9;
    std::vector<double> startup[2], memory[2], executable;
    for (int run = 0; run < runs; ++run) {
        for (int program = 0; program < 2; ++program) {
            const Sample sample = measure(argv[1 + program], false);
            startup[program].push_back(sample.startupMs);
            memory[program].push_back(static_cast<double>(sample.residentKb));
            if (program == 0)
                executable.push_back(static_cast<double>(sample.executableKb));
        }
    }
    const Sample idle = measure(argv[1], true);

    const double startupRatio = median(startup[0]) / median(startup[1]);
    const double memoryRatio = median(memory[0]) / median(memory[1]);
    std::printf(
        "start-up to first window (median of %d): Zorvel %.1f ms, baseline %.1f ms, ratio %.3f\n",
        runs, median(startup[0]), median(startup[1]), startupRatio);
    std::printf(
        "resident memory after start-up (median): Zorvel %.0f KiB, baseline %.0f KiB, ratio %.3f; "
        "of it Zorvel's executable %.0f KiB\n",
        median(memory[0]), median(memory[1]), memoryRatio, median(executable));
    std::printf("idle wake-ups over 10 s: %ld\n", idle.wakeups);
    const bool met = startupRatio <= 1.05 && memoryRatio <= 1.05 && idle.wakeups == 0;
    std::printf("targets (ratios <= 1.05, no wake-up while idle): %s\n", met ? "met" : "MISSED");
    return met ? 0 : 1;
}
