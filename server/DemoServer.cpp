#include "DemoServer.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>

#include "Accounts.h"
#include "Database.h"
#include "EmbeddedConfig.h"
#include "EndpointConfig.h"
#include "Envelope.h"
#include "Media.h"
#include "Seed.h"
#include "SeedGallery.h"
#include "TokenService.h"
#include "Uploads.h"
#include "operations/BuiltinOperations.h"
#include "operations/Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kJsonContentType = "application/json; charset=utf-8";
constexpr std::size_t kMaxPayloadBytes = 64 * 1024 * 1024;

std::string escapeRegex(const std::string& text) {
    static const std::string special = R"(\^$.|?*+()[]{})";
    std::string out;
    out.reserve(text.size() * 2);
    for (char c : text) {
        if (special.find(c) != std::string::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string queryOf(const httplib::Request& request) {
    const auto question = request.target.find('?');
    return question == std::string::npos ? std::string() : request.target.substr(question + 1);
}

// The token of an "Authorization: Bearer <token>" header; empty when there is none.
std::string bearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "bearer ";
    if (header.size() <= scheme.size()) {
        return {};
    }
    for (std::size_t i = 0; i < scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(header[i])) != scheme[i]) {
            return {};
        }
    }
    std::string token = header.substr(scheme.size());
    while (!token.empty() && token.front() == ' ') {
        token.erase(token.begin());
    }
    return token;
}

void answer(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), kJsonContentType);
}

// Configured operations without a handler of their own answer an empty list.
OperationResult emptyListing(OperationContext& context) {
    OperationResult result;
    result.dataType = context.operation;
    result.data = Json::array();
    return result;
}

struct Hook {
    int delayMs = 0;
    int failureStatus = 0;
    bool malformed = false;
};

}  // namespace

class DemoServer::Impl {
  public:
    explicit Impl(Options options)
        : options_(std::move(options)),
          tokens_(options_.tokenSecret, options_.tokenLifetimeSeconds) {
        registerBuiltinOperations(registry_);
    }

    ~Impl() { stop(); }

    bool start() {
        std::lock_guard lifecycle(lifecycleMutex_);
        if (server_) {
            return true;
        }
        try {
            ensureDatabase();
            routes_ = parseRoutes(options_.configJson.empty() ? embeddedEndpointConfig()
                                                              : options_.configJson);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "jardin-server: %s\n", e.what());
            return false;
        }

        std::unique_ptr<httplib::Server> server;
        const bool secure = !options_.certFile.empty() && !options_.keyFile.empty();
        if (secure) {
            server = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(),
                                                          options_.keyFile.c_str());
        } else {
            server = std::make_unique<httplib::Server>();
        }
        if (!server->is_valid()) {
            std::fprintf(stderr, "jardin-server: cannot use the certificate %s with the key %s\n",
                         options_.certFile.c_str(), options_.keyFile.c_str());
            return false;
        }
        configure(*server);

        int port = options_.port;
        if (port == 0) {
            port = server->bind_to_any_port(options_.host);
        } else if (!server->bind_to_port(options_.host, port)) {
            port = -1;
        }
        if (port <= 0) {
            std::fprintf(stderr, "jardin-server: cannot listen on %s:%d\n", options_.host.c_str(),
                         options_.port);
            return false;
        }

        stopping_ = false;
        secure_ = secure;
        port_ = port;
        server_ = std::move(server);
        thread_ = std::thread([server = server_.get()] { server->listen_after_bind(); });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!server_->is_running() && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return server_->is_running();
    }

    void stop() {
        std::lock_guard lifecycle(lifecycleMutex_);
        if (!server_) {
            return;
        }
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wakeUp_.notify_all();
        server_->stop();
        if (thread_.joinable()) {
            thread_.join();
        }
        server_.reset();
        port_ = 0;
    }

    bool isRunning() const {
        std::lock_guard lifecycle(lifecycleMutex_);
        return server_ && server_->is_running();
    }

    int port() const {
        std::lock_guard lifecycle(lifecycleMutex_);
        return port_;
    }

    std::string baseUrl() const {
        std::lock_guard lifecycle(lifecycleMutex_);
        const bool ipv6 = options_.host.find(':') != std::string::npos;
        const std::string host = ipv6 ? "[" + options_.host + "]" : options_.host;
        return std::string(secure_ ? "https://" : "http://") + host + ":" + std::to_string(port_);
    }

    void updateHook(const std::string& operation, const std::function<void(Hook&)>& change) {
        std::lock_guard lock(mutex_);
        change(hooks_[operation]);
    }

    void clearHooks() {
        std::lock_guard lock(mutex_);
        hooks_.clear();
    }

    std::vector<ReceivedRequest> receivedRequests() const {
        std::lock_guard lock(mutex_);
        return received_;
    }

    void clearReceivedRequests() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

    std::string issueTokenFor(const std::string& email) {
        try {
            ensureDatabase();
            const auto user = findUserByEmail(*db_, email);
            return user ? tokens_.issue(user->id, user->email, user->role) : std::string();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "jardin-server: %s\n", e.what());
            return {};
        }
    }

    std::vector<std::string> pushTokensFor(const std::string& email) {
        try {
            ensureDatabase();
            const auto user = findUserByEmail(*db_, email);
            return user ? pushTokensOf(*db_, user->id) : std::vector<std::string>();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "jardin-server: %s\n", e.what());
            return {};
        }
    }

  private:
    void ensureDatabase() {
        std::lock_guard lock(dbMutex_);
        if (db_) {
            return;
        }
        if (options_.dbPath != ":memory:" && !options_.dbPath.empty()) {
            const auto folder = std::filesystem::path(options_.dbPath).parent_path();
            if (!folder.empty()) {
                std::filesystem::create_directories(folder);
            }
        }
        auto db = std::make_unique<Database>(options_.dbPath.empty() ? std::string(":memory:")
                                                                     : options_.dbPath);
        createSchema(*db);
        if (seedIfEmpty(*db) && options_.extraGalleryItems > 0) {
            if (const auto family = findUserByEmail(*db, "familia.gomez@jardin.demo")) {
                seedExtraGallery(*db, family->id, options_.extraGalleryItems);
            }
        }
        db_ = std::move(db);
    }

    void configure(httplib::Server& server) {
        server.set_payload_max_length(kMaxPayloadBytes);
        server.set_tcp_nodelay(true);
        mountUploads(server, *db_);
        mountMedia(server, options_.mediaDir, [this](const httplib::Request& request) {
            std::lock_guard lock(mutex_);
            received_.push_back({"media", request.method, request.path, queryOf(request),
                                 request.get_header_value("Content-Type"),
                                 request.get_header_value("Authorization"), request.body});
        });
        // One request per connection: an idle kept-alive connection would hold stop() until its
        // time-out ran out, and tests start and stop servers all the time.
        server.set_keep_alive_max_count(1);
        server.set_keep_alive_timeout(1);
        for (const auto& route : routes_) {
            const std::string pattern = escapeRegex(route.path);
            const auto handler = [this, route](const httplib::Request& request,
                                               httplib::Response& response) {
                handle(route, request, response);
            };
            server.Get(pattern, handler);
            server.Post(pattern, handler);
            server.Put(pattern, handler);
            server.Patch(pattern, handler);
            server.Delete(pattern, handler);
        }
        server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                const std::string message =
                    response.status == 404 ? "Ruta desconocida" : "Solicitud no atendida";
                answer(response, response.status,
                       makeEnvelope("Error", nullptr, {{message, response.status}}));
            }
        });
        server.set_exception_handler(
            [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
                answer(response, 500,
                       makeEnvelope("Error", nullptr, {{"Error interno del servidor", 500}}));
            });
        if (options_.logRequests) {
            // Method, path and status only: headers, query and bodies may carry credentials.
            server.set_logger(
                [](const httplib::Request& request, const httplib::Response& response) {
                    std::fprintf(stderr, "%s %s -> %d\n", request.method.c_str(),
                                 request.path.c_str(), response.status);
                });
        }
    }

    void handle(const Route& route, const httplib::Request& request, httplib::Response& response) {
        Hook hook;
        {
            std::lock_guard lock(mutex_);
            received_.push_back({route.operation, request.method, request.path, queryOf(request),
                                 request.get_header_value("Content-Type"),
                                 request.get_header_value("Authorization"), request.body});
            if (const auto it = hooks_.find(route.operation); it != hooks_.end()) {
                hook = it->second;
            }
        }
        if (hook.delayMs > 0) {
            std::unique_lock lock(mutex_);
            wakeUp_.wait_for(lock, std::chrono::milliseconds(hook.delayMs),
                             [this] { return stopping_; });
        }
        if (hook.failureStatus > 0) {
            answer(response, hook.failureStatus,
                   makeEnvelope(route.operation, nullptr,
                                {{"Fallo simulado del servidor", hook.failureStatus}}));
            return;
        }
        if (hook.malformed) {
            response.status = 200;
            response.set_content("<html><body>Respuesta sin JSON</body></html>", "text/html");
            return;
        }

        static const OperationSpec listing{true, {}, emptyListing};
        const OperationSpec* spec = registry_.find(route.operation);
        if (spec == nullptr) {
            spec = &listing;
        }

        if (!spec->methods.empty()) {
            bool allowed = false;
            std::string allow;
            for (const auto& method : spec->methods) {
                allowed = allowed || method == request.method;
                allow += (allow.empty() ? "" : ", ") + method;
            }
            if (!allowed) {
                response.set_header("Allow", allow);
                answer(response, 405,
                       makeEnvelope(route.operation, nullptr, {{"Método no permitido", 405}}));
                return;
            }
        }

        OperationContext context{route.operation, request, *db_, tokens_, std::nullopt};
        if (spec->requiresToken) {
            const auto claims = tokens_.verify(bearerToken(request));
            if (claims) {
                context.user = findUserById(*db_, claims->userId);
            }
            if (!context.user) {
                response.set_header("WWW-Authenticate", "Bearer");
                answer(
                    response, 401,
                    makeEnvelope(route.operation, nullptr, {{"Sesión no válida o expirada", 401}}));
                return;
            }
        }

        OperationResult result;
        try {
            result = spec->handler(context);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "jardin-server: %s failed: %s\n", route.operation.c_str(),
                         e.what());
            answer(response, 500,
                   makeEnvelope(route.operation, nullptr, {{"Error interno del servidor", 500}}));
            return;
        }
        answer(response, result.status,
               makeEnvelope(result.dataType.empty() ? route.operation : result.dataType,
                            result.data, result.errors));
    }

    Options options_;
    TokenService tokens_;
    OperationRegistry registry_;
    std::vector<Route> routes_;

    std::mutex dbMutex_;
    std::unique_ptr<Database> db_;

    mutable std::mutex lifecycleMutex_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    bool secure_ = false;
    int port_ = 0;

    mutable std::mutex mutex_;  // hooks, record, stopping flag
    std::condition_variable wakeUp_;
    bool stopping_ = false;
    std::map<std::string, Hook> hooks_;
    std::vector<ReceivedRequest> received_;
};

DemoServer::DemoServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

DemoServer::~DemoServer() = default;

bool DemoServer::start() {
    return impl_->start();
}

void DemoServer::stop() {
    impl_->stop();
}

bool DemoServer::isRunning() const {
    return impl_->isRunning();
}

int DemoServer::port() const {
    return impl_->port();
}

std::string DemoServer::baseUrl() const {
    return impl_->baseUrl();
}

void DemoServer::setDelay(const std::string& operation, int milliseconds) {
    impl_->updateHook(operation, [milliseconds](Hook& hook) { hook.delayMs = milliseconds; });
}

void DemoServer::setFailure(const std::string& operation, int httpStatus) {
    impl_->updateHook(operation, [httpStatus](Hook& hook) { hook.failureStatus = httpStatus; });
}

void DemoServer::setMalformed(const std::string& operation, bool on) {
    impl_->updateHook(operation, [on](Hook& hook) { hook.malformed = on; });
}

void DemoServer::clearHooks() {
    impl_->clearHooks();
}

std::vector<DemoServer::ReceivedRequest> DemoServer::receivedRequests() const {
    return impl_->receivedRequests();
}

void DemoServer::clearReceivedRequests() {
    impl_->clearReceivedRequests();
}

std::string DemoServer::issueTokenFor(const std::string& email) {
    return impl_->issueTokenFor(email);
}

std::vector<std::string> DemoServer::pushTokensFor(const std::string& email) {
    return impl_->pushTokensFor(email);
}

}  // namespace jardin::server
