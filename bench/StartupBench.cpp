// Cold start and peak memory of whole programs, run offscreen and interleaved:
//   bench-startup <runs> <program> [args...] [-- <program> [args...]]...
// e.g. bench-startup 11 ../app/jardin --startup-probe -- ./bench-minimal-window
//      -- ./bench-minimal-window --controls
// Each round starts every program once, in turns, so that a change of the machine's load during
// the bench hits all of them alike. A run ends when the program prints "shown" (its first frame
// with the login panel, or the baseline window) and exits; its time is the wall time to "shown"
// and its memory the peak resident set. The medians are printed side by side, with each
// program's ratio to the first one.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Median.h"

namespace {

struct Run {
    double ms;
    long maxRssKiB;
};

struct Program {
    std::vector<char*> argv;  // null-terminated
    std::string name;
    std::vector<double> times;
    std::vector<long> rss;
};

Run runOnce(char** argv) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0)
        std::exit(2);
    const auto begin = std::chrono::steady_clock::now();
    pid_t pid = fork();
    if (pid == 0) {
        dup2(pipeFds[1], STDOUT_FILENO);
        close(pipeFds[0]);
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        execvp(argv[0], argv);
        _exit(127);
    }
    close(pipeFds[1]);
    std::string out;
    char buffer[256];
    double shownMs = -1;
    ssize_t n;
    while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) {
        out.append(buffer, static_cast<size_t>(n));
        if (shownMs < 0 && out.find("shown") != std::string::npos)
            shownMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                    .count();
    }
    close(pipeFds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    if (shownMs < 0) {
        std::fprintf(stderr, "%s never reported it was shown (status %d)\n", argv[0], status);
        std::exit(1);
    }
    return {shownMs, usage.ru_maxrss};
}

std::vector<Program> parsePrograms(int argc, char** argv) {
    std::vector<Program> programs(1);
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0) {
            programs.emplace_back();
            continue;
        }
        Program& p = programs.back();
        if (!p.name.empty())
            p.name += ' ';
        p.name += argv[i];
        p.argv.push_back(argv[i]);
    }
    for (Program& p : programs) {
        if (p.argv.empty()) {
            std::fprintf(stderr, "an empty program between \"--\"\n");
            std::exit(2);
        }
        p.argv.push_back(nullptr);
    }
    return programs;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <runs> <program> [args...] [-- <program> [args...]]...\n",
                     argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<Program> programs = parsePrograms(argc - 2, argv + 2);

    for (Program& p : programs)  // warm the page cache so every measured run is alike
        runOnce(p.argv.data());
    for (int round = 0; round < runs; ++round) {
        for (size_t k = 0; k < programs.size(); ++k) {
            // The order turns each round, so no program always runs right after another.
            Program& p = programs[(round + k) % programs.size()];
            const Run r = runOnce(p.argv.data());
            p.times.push_back(r.ms);
            p.rss.push_back(r.maxRssKiB);
        }
    }

    const double firstMs = median(programs.front().times);
    std::printf("%-45s %12s %12s %10s\n", "program", "median ms", "peak MiB", "vs first");
    for (const Program& p : programs) {
        const double ms = median(p.times);
        std::printf("%-45s %12.1f %12.1f %9.2fx\n", p.name.c_str(), ms, median(p.rss) / 1024.0,
                    firstMs / ms);
    }
    std::printf(
        "(%d interleaved runs each; \"vs first\" is the first program's time over this "
        "one's)\n",
        runs);
    return 0;
}
