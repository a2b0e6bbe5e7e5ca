// jardin-server: the demo backend of Jardín.

#include <malloc.h>
#include <signal.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "DemoData.h"
#include "DemoServer.h"

namespace {

void printUsage() {
    std::printf(
        "Usage: jardin-server [options]\n"
        "  --host HOST          address to listen on (default 127.0.0.1)\n"
        "  --port PORT          port to listen on (default 8321; 0 = any free port)\n"
        "  --db PATH            SQLite database file, or :memory: (default under the user's data\n"
        "                       folder: jardin-server/jardin.db)\n"
        "  --cert FILE          PEM certificate; with --key the server speaks HTTPS\n"
        "  --key FILE           PEM private key of the certificate\n"
        "  --token-secret TEXT  secret that signs session tokens (default: random per start)\n"
        "  --token-lifetime S   lifetime of session tokens in seconds (default 86400)\n"
        "  --public-base URL    scheme, host and port of media URLs (default: the address\n"
        "                       listened on, e.g. http://127.0.0.1:8321)\n"
        "  --max-body-mib N     largest body but an upload's, in MiB (default 32)\n"
        "  --max-json-kib N     largest JSON body, in KiB (default 16)\n"
        "  --seed-scale N       seed the demo posts and conversations N times over, each copy a\n"
        "                       day older (default 1; for the histories at real sizes)\n"
        "  --print-accounts     print the demo accounts and exit\n"
        "  --quiet              do not log requests\n"
        "  --help               show this text\n");
}

// A variable that is set but empty counts as unset. With only HOME=/home/user, the result is
// /home/user/.local/share/jardin-server/jardin.db; with neither variable, the path is relative to
// the working directory. No folder is created here.
std::string defaultDatabasePath() {
    std::filesystem::path base;
    if (const char* dataHome = std::getenv("XDG_DATA_HOME"); dataHome && *dataHome) {
        base = dataHome;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::filesystem::path(home) / ".local" / "share";
    } else {
        base = ".";
    }
    return (base / "jardin-server" / "jardin.db").string();
}

// Child rows print an empty string in the email column, so they line up beneath their account.
void printAccounts() {
    using namespace jardin::server;
    std::printf("Demo accounts of %s (password for all: %s)\n", kDemoKindergartenName,
                kDemoPassword);
    for (const auto& account : demoAccounts()) {
        std::printf("  %-28s %-8s %s %s\n", account.email.c_str(), account.role.c_str(),
                    account.name.c_str(), account.surname.c_str());
        for (const auto& child : account.children) {
            std::printf("  %-28s %-8s %s %s (%s)\n", "", "child", child.name.c_str(),
                        child.surname.c_str(), child.course.c_str());
        }
    }
}

// Accepts a whole decimal number and leaves `value` untouched on failure. Empty text fails because
// strtol consumes nothing, and "80x" fails because it stops before the end. The bounds keep the
// cast to int from losing digits.
bool parseInt(const char* text, int& value) {
    char* end = nullptr;
    const long parsed = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || parsed < -2147483647L || parsed > 2147483647L) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // Each worker thread would get a malloc arena of its own and keep what it freed there: under a
    // steady load the process grew by about half a MiB a minute across 48 of them. The workers
    // mostly wait for the one database lock, so two arenas serve them as well.
    mallopt(M_ARENA_MAX, 2);
    jardin::server::DemoServer::Options options;
    options.port = 8321;
    options.dbPath = defaultDatabasePath();
    options.logRequests = true;
    options.recordLimit = 0;  // the record is for tests

    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> const char* {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "jardin-server: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        } else if (arg == "--print-accounts") {
            printAccounts();
            return 0;
        } else if (arg == "--host") {
            options.host = value();
        } else if (arg == "--port") {
            const char* text = value();
            if (!parseInt(text, options.port) || options.port < 0 || options.port > 65535) {
                std::fprintf(stderr, "jardin-server: invalid port %s\n", text);
                return 2;
            }
        } else if (arg == "--db") {
            options.dbPath = value();
        } else if (arg == "--cert") {
            options.certFile = value();
        } else if (arg == "--key") {
            options.keyFile = value();
        } else if (arg == "--token-secret") {
            options.tokenSecret = value();
        } else if (arg == "--token-lifetime") {
            const char* text = value();
            if (!parseInt(text, options.tokenLifetimeSeconds) ||
                options.tokenLifetimeSeconds <= 0) {
                std::fprintf(stderr, "jardin-server: invalid token lifetime %s\n", text);
                return 2;
            }
        } else if (arg == "--public-base") {
            options.publicBase = value();
        } else if (arg == "--max-body-mib") {
            const char* text = value();
            int mebibytes = 0;
            if (!parseInt(text, mebibytes) || mebibytes <= 0 || mebibytes > 4096) {
                std::fprintf(stderr, "jardin-server: invalid body limit %s\n", text);
                return 2;
            }
            options.limits.maxBodyBytes = static_cast<std::size_t>(mebibytes) * 1024 * 1024;
        } else if (arg == "--max-json-kib") {
            const char* text = value();
            int kibibytes = 0;
            if (!parseInt(text, kibibytes) || kibibytes <= 0 || kibibytes > 1024 * 1024) {
                std::fprintf(stderr, "jardin-server: invalid JSON body limit %s\n", text);
                return 2;
            }
            options.limits.maxJsonBodyBytes = static_cast<std::size_t>(kibibytes) * 1024;
        } else if (arg == "--seed-scale") {
            const char* text = value();
            if (!parseInt(text, options.seedScale) || options.seedScale < 1 ||
                options.seedScale > 10000) {
                std::fprintf(stderr, "jardin-server: invalid seed scale %s\n", text);
                return 2;
            }
        } else if (arg == "--quiet") {
            options.logRequests = false;
        } else {
            std::fprintf(stderr, "jardin-server: unknown option %s\n", arg.c_str());
            printUsage();
            return 2;
        }
    }
    if (options.certFile.empty() != options.keyFile.empty()) {
        std::fprintf(stderr, "jardin-server: --cert and --key go together\n");
        return 2;
    }

    // The server threads inherit this mask, so the termination signals reach sigwait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    jardin::server::DemoServer server(options);
    if (!server.start()) {
        return 1;
    }
    std::printf("jardin-server listening on %s\n", server.baseUrl().c_str());
    std::fflush(stdout);

    int received = 0;
    sigwait(&signals, &received);
    server.stop();
    return 0;
}
