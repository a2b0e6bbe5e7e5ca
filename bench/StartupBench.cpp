// Cold start and peak memory of whole programs, run offscreen several times:
//   bench-startup <runs> <program> [args...]
// Starts the program, waits until it prints "shown" (its first frame with the login panel, or the
// baseline window) and exits, and reports wall time and peak resident memory per run and as
// medians.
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

namespace {
struct Run {
    double ms;
    long maxRssKiB;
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

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <runs> <program> [args...]\n", argv[0]);
        return 2;
    }
    const int runs = std::max(1, std::atoi(argv[1]));
    std::vector<double> times;
    std::vector<long> rss;
    runOnce(argv + 2);  // warm the page cache so every measured run is alike
    for (int i = 0; i < runs; ++i) {
        Run r = runOnce(argv + 2);
        times.push_back(r.ms);
        rss.push_back(r.maxRssKiB);
        std::printf("run %d: %.1f ms, peak %.1f MiB\n", i + 1, r.ms, r.maxRssKiB / 1024.0);
    }
    std::printf("%s: median %.1f ms to shown, median peak memory %.1f MiB (%d runs)\n", argv[2],
                median(times), median(rss) / 1024.0, runs);
    return 0;
}
