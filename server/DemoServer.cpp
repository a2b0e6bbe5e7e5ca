#include "DemoServer.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "Accounts.h"
#include "AnswerEncoding.h"
#include "BoundedJson.h"
#include "ConnectionGuard.h"
#include "ConversationStore.h"
#include "Database.h"
#include "DemoData.h"
#include "Envelope.h"
#include "IdempotentCreations.h"
#include "LogText.h"
#include "LoginThrottle.h"
#include "Media.h"
#include "OperationPaths.h"
#include "Seed.h"
#include "SeedConversations.h"
#include "SeedCourses.h"
#include "SeedGallery.h"
#include "SeedPosts.h"
#include "TokenService.h"
#include "UploadBody.h"
#include "Uploads.h"
#include "WorkerPool.h"
#include "operations/BuiltinOperations.h"
#include "operations/Operation.h"

namespace jardin::server {

namespace {

constexpr const char* kJsonContentType = "application/json; charset=utf-8";

// Puts a backslash before each character that has a meaning in regular expressions, because the
// HTTP library reads route patterns as regexes: /a.b becomes /a\.b and no longer matches /axb.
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

std::string lower(std::string text) {
    for (char& c : text) {
        // std::tolower is undefined for negative values other than EOF, and char may be signed, so
        // each byte goes through unsigned char first.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

// Cuts the parameters off and lowers the rest, so "Application/JSON ; charset=utf-8" gives
// "application/json". Without a semicolon find() returns npos and substr() keeps the whole header;
// a missing header gives an empty string.
std::string mediaTypeOf(const httplib::Request& request) {
    const std::string header = request.get_header_value("Content-Type");
    std::string type = lower(header.substr(0, header.find(';')));
    while (!type.empty() && type.back() == ' ') {
        type.pop_back();
    }
    return type;
}

// The token of an "Authorization: Bearer <token>" header, exactly as the client writes it; empty
// when the header is anything else.
std::string bearerToken(const httplib::Request& request) {
    const std::string header = request.get_header_value("Authorization");
    constexpr std::string_view scheme = "Bearer ";
    // A header no longer than the 7 characters of the scheme has no token. The comparison is
    // case-sensitive, so "bearer" in lower case also gives an empty result.
    if (header.size() <= scheme.size() || header.compare(0, scheme.size(), scheme) != 0) {
        return {};
    }
    std::string token = header.substr(scheme.size());
    // One character outside this set, such as a second space, discards the whole token instead of
    // shortening it, and userOf() then sees a request without a session.
    const bool token68 = token.find_first_not_of(
                             "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                             "-._~+/=") == std::string::npos;
    return token68 ? token : std::string();
}

// Keeps the text before the first space for the record: "Bearer abc" gives "Bearer", and an absent
// header gives an empty string.
std::string authSchemeOf(const httplib::Request& request) {
    if (!request.has_header("Authorization")) {
        return {};
    }
    const std::string header = request.get_header_value("Authorization");
    return header.substr(0, header.find(' '));
}

void answer(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_content(body.dump(), kJsonContentType);
}

// Sends an envelope with null data and one error. The status goes out twice, as the HTTP status
// and inside the error entry, so the two cannot differ.
void answerError(httplib::Response& response, int status, const std::string& dataType,
                 const std::string& message) {
    answer(response, status, makeEnvelope(dataType, nullptr, {{message, status}}));
}

// The query as recorded: values only of the parameters the operation declares.
std::string recordedQuery(const httplib::Request& request,
                          const OperationDeclaration* declaration) {
    const auto question = request.target.find('?');
    if (question == std::string::npos) {
        return {};
    }
    const std::string query = request.target.substr(question + 1);
    std::string out;
    std::size_t start = 0;
    while (start < query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string piece = query.substr(start, end - start);
        const std::string name = piece.substr(0, piece.find('='));
        const bool declared =
            declaration != nullptr &&
            std::any_of(declaration->query.begin(), declaration->query.end(),
                        [&](const Parameter& p) {
                            return p.name == httplib::detail::decode_url(name, true);
                        });
        out += (out.empty() ? "" : "&") + (declared ? piece : name);
        start = end + 1;
    }
    return out;
}

std::vector<std::string> fieldNamesOf(const httplib::Request& request) {
    std::vector<std::string> names;
    const std::string type = mediaTypeOf(request);
    if (type == "application/json") {
        const Json body = parseBoundedJson(request.body).value_or(Json());
        if (body.is_object()) {
            for (const auto& item : body.items()) {
                names.push_back(item.key());
            }
        }
    } else if (type == "application/x-www-form-urlencoded") {
        httplib::Params params;
        httplib::detail::parse_query_text(request.body, params);
        for (const auto& [name, value] : params) {
            names.push_back(name);
        }
    } else {
        for (const auto& [name, part] : request.files) {
            names.push_back(name);
        }
    }
    return names;
}

// Simulated behaviour of one operation. The defaults mean no effect, and the fields are
// independent: handle() applies the delay first, then the fault, the failure status and the
// malformed body, and the first of the last three that answers ends the request.
struct Hook {
    int delayMs = 0;
    int failureStatus = 0;
    bool malformed = false;
    ServerFault fault = ServerFault::None;
};

}  // namespace

class DemoServer::Impl {
  public:
    explicit Impl(Options options)
        : options_(std::move(options)),
          tokens_(options_.tokenSecret, options_.tokenLifetimeSeconds),
          logins_(options_.loginLimits),
          creations_(options_.creationKeys) {
        registerBuiltinOperations(registry_);
        if (options_.moreOperations) {
            options_.moreOperations(registry_);
        }
    }

    // The thread must be joined before the members go away: its handlers use them, and destroying
    // a joinable std::thread ends the process.
    ~Impl() { stop(); }

    bool start() {
        std::lock_guard lifecycle(lifecycleMutex_);
        if (server_) {
            return true;
        }
        try {
            ensureDatabase();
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

        if (!widenAcceptBacklog(port, options_.limits.acceptBacklog)) {
            std::fprintf(stderr, "jardin-server: cannot widen the backlog of port %d\n", port);
        }
        stopping_ = false;
        secure_ = secure;
        port_ = port;
        std::string base = options_.publicBase.empty() ? baseUrlLocked() : options_.publicBase;
        while (!base.empty() && base.back() == '/') {
            base.pop_back();
        }
        mediaBase_ = base + "/media/";
        guard_ = std::make_unique<ConnectionGuard>(port, options_.limits);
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
        guard_->endIdle();
        if (thread_.joinable()) {
            thread_.join();
        }
        server_.reset();
        guard_.reset();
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
        return baseUrlLocked();
    }

    // Applies change to the operation's hook, creating one with default values if needed, so
    // setting the delay leaves an earlier fault in place. The callback runs with mutex_ held and
    // must not call back into methods that lock it.
    void updateHook(const std::string& operation, const std::function<void(Hook&)>& change) {
        {
            std::lock_guard lock(mutex_);
            change(hooks_[operation]);
        }
        wakeUp_.notify_all();  // a request held by NoAnswer looks at its hook again
    }

    void setTokenLifetime(int seconds) { tokens_.setLifetime(seconds); }
    void revokeSessions() { tokens_.revokeAll(); }

    void clearHooks() {
        {
            std::lock_guard lock(mutex_);
            hooks_.clear();
        }
        wakeUp_.notify_all();
    }

    std::vector<ReceivedRequest> receivedRequests() const {
        std::lock_guard lock(mutex_);
        // Returns a copy, oldest first, which later requests do not alter.
        return {received_.begin(), received_.end()};
    }

    void clearReceivedRequests() {
        std::lock_guard lock(mutex_);
        received_.clear();
    }

    int answeredCount() const { return answered_.load(); }
    int unchangedCount() const { return unchanged_.load(); }
    std::int64_t tableScanSteps() const { return db_ ? db_->tableScanSteps() : 0; }

    std::int64_t createdRecords(const std::string& operation) {
        static const std::map<std::string, const char*> counts = {
            {"createTeacherPost", "SELECT COUNT(*) FROM posts"},
            {"createParentPost", "SELECT COUNT(*) FROM posts"},
            {"addMultimediaToPost", "SELECT COUNT(*) FROM post_media"},
            {"sendMessage", "SELECT COUNT(*) FROM conversation_messages"},
            {"postCalendarEvent", "SELECT COUNT(*) FROM calendar_events"},
            {"createConversation", "SELECT COUNT(*) FROM conversations"},
            {"createUser", "SELECT COUNT(*) FROM users"},
        };
        const auto it = counts.find(operation);
        ensureDatabase();
        if (it == counts.end()) {
            return -1;
        }
        auto lock = db_->lock();
        auto statement = db_->prepare(it->second);
        return statement.step() ? statement.columnInt(0) : 0;
    }

    std::int64_t keptAnswers() {
        ensureDatabase();
        return IdempotentCreations::storedCount(*db_);
    }
    std::size_t loginChecks() const { return logins_.admitted(); }

    std::vector<std::string> declaredOperations() const {
        std::vector<std::string> names;
        for (const auto& route : operationPaths()) {
            // Paths without a registered operation are left out; their routes still exist and
            // answer 501.
            if (registry_.find(route.operation) != nullptr) {
                names.push_back(route.operation);
            }
        }
        return names;
    }

    // Works without start(), since it opens and seeds the database itself when needed. An unknown
    // email and a database error both give an empty string; only the error is also written to
    // stderr.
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

    std::string uploadsFolder() {
        std::lock_guard lock(dbMutex_);
        return uploads_ ? uploads_->folder().string() : std::string();
    }

    // Opens the database on demand as issueTokenFor() does. An empty list can mean an unknown
    // email, no stored tokens or a failure.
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
    std::string baseUrlLocked() const {
        const bool ipv6 = options_.host.find(':') != std::string::npos;
        const std::string host = ipv6 ? "[" + options_.host + "]" : options_.host;
        return std::string(secure_ ? "https://" : "http://") + host + ":" + std::to_string(port_);
    }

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
        if (!options_.seededCopyOf.empty()) {
            db->copyFrom(options_.seededCopyOf);
        } else {
            seed(*db, options_);
        }
        IdempotentCreations::prepare(*db);
        uploads_ = std::make_unique<UploadStore>(*db, options_.dbPath, options_.limits);
        db_ = std::move(db);
    }

  public:
    static void seed(Database& db, const Options& options) {
        createSchema(db);
        if (seedIfEmpty(db)) {
            if (options.extraGalleryItems > 0) {
                if (const auto family = findUserByEmail(db, "familia.gomez@jardin.demo")) {
                    seedExtraGallery(db, family->id, options.extraGalleryItems);
                }
            }
            if (options.extraCourseChildren > 0) {
                seedExtraChildren(db, options.extraCourseChildren);
            }
            if (!options.longThreads.empty()) {
                Transaction transaction(db);
                for (const auto& [conversation, messages] : options.longThreads) {
                    seedThreadMessages(db, conversation, messages, unixNow());
                }
                transaction.commit();
            }
            if (options.seedScale > 1) {
                Transaction transaction(db);
                seedPostCopies(db, options.seedScale - 1);
                seedConversationCopies(db, unixNow(), options.seedScale - 1);
                transaction.commit();
            }
        }
    }

  private:
    void configure(httplib::Server& server) {
        const ServerLimits& limits = options_.limits;
        server.new_task_queue = [workers = limits.workerThreads] {
            return new WorkerPool(workers);
        };
        // Each operation's own limit is checked before its body is read (screen); this one bounds
        // what the library reads at all.
        std::size_t largest = limits.maxBodyBytes;
        for (const auto& route : operationPaths()) {
            if (const OperationDeclaration* declaration = registry_.find(route.operation)) {
                largest = std::max(largest, bodyLimitOf(*declaration));
            }
        }
        server.set_payload_max_length(largest);
        server.set_read_timeout(limits.socketTimeoutSeconds, 0);
        server.set_write_timeout(limits.socketTimeoutSeconds, 0);
        server.set_tcp_nodelay(true);
        // An idle kept-alive connection holds its worker until this time-out; stop() ends those
        // at once (ConnectionGuard::endIdle).
        server.set_keep_alive_max_count(limits.keepAliveRequests);
        server.set_keep_alive_timeout(limits.keepAliveSeconds);
        server.set_pre_routing_handler(
            [this](const httplib::Request& request, httplib::Response& response) {
                return screen(request, response) ? httplib::Server::HandlerResponse::Unhandled
                                                 : httplib::Server::HandlerResponse::Handled;
            });
        const auto mediaRequest = [this](const httplib::Request& request) {
            guard_->requestRead(request.remote_addr, request.remote_port);
            record("media", request, nullptr, std::nullopt);
        };
        uploads_->mount(server, mediaRequest);
        mountMedia(server, options_.mediaDir, mediaRequest);
        for (const auto& route : operationPaths()) {
            const std::string pattern = escapeRegex(route.path);
            const auto handler = [this, route](const httplib::Request& request,
                                               httplib::Response& response) {
                handle(route, request, response);
            };
            server.Get(pattern, handler);
            server.Post(pattern, handler);
            if (const OperationDeclaration* declaration = registry_.find(route.operation);
                declaration && takesFiles(*declaration)) {
                server.Post(pattern, [this, route](const httplib::Request& request,
                                                   httplib::Response& response,
                                                   const httplib::ContentReader& reader) {
                    handleUpload(route, request, response, reader);
                });
            }
            server.Put(pattern, handler);
            server.Patch(pattern, handler);
            server.Delete(pattern, handler);
        }
        server.set_error_handler([](const httplib::Request&, httplib::Response& response) {
            if (response.body.empty()) {
                const std::string message = response.status == 404 ? "Ruta desconocida"
                                            : response.status == 413
                                                ? "El cuerpo de la solicitud es demasiado grande"
                                                : "Solicitud no atendida";
                answerError(response, response.status, "Error", message);
            }
        });
        server.set_exception_handler(
            [](const httplib::Request&, httplib::Response& response, std::exception_ptr) {
                answerError(response, 500, "Error", "Error interno del servidor");
            });
        server.set_logger(
            [this](const httplib::Request& request, const httplib::Response& response) {
                if (response.status == 304) {
                    unchanged_.fetch_add(1);
                }
                answered_.fetch_add(1);
                if (options_.logRequests) {
                    // Method, path and status only: headers, query and bodies may carry
                    // credentials.
                    std::fprintf(stderr, "%s %s -> %d\n", printable(request.method).c_str(),
                                 printable(request.path).c_str(), response.status);
                }
            });
    }

    // Limits on what every request may be, checked once its headers are read and before its body
    // is: false when the request was answered here.
    bool screen(const httplib::Request& request, httplib::Response& response) {
        const ServerLimits& limits = options_.limits;
        const OperationDeclaration* declaration = declarationOfPath(request.path);
        guard_->headersRead(request.remote_addr, request.remote_port,
                            declaration && takesFiles(*declaration));
        std::size_t headerBytes = 0;
        for (const auto& [name, value] : request.headers) {
            headerBytes += name.size() + value.size();
        }
        if (request.headers.size() > limits.maxHeaderCount || headerBytes > limits.maxHeaderBytes) {
            answerError(response, 431, "Error", "Demasiadas cabeceras");
            return false;
        }
        const std::string encoding = lower(request.get_header_value("Content-Encoding"));
        if (!encoding.empty() && encoding != "identity") {
            answerError(response, 415, "Error", "El cuerpo no puede venir comprimido");
            return false;
        }
        if (request.has_header("Transfer-Encoding")) {
            answerError(response, 411, "Error", "La solicitud debe indicar Content-Length");
            return false;
        }
        const bool bodyless = request.method == "GET" || request.method == "HEAD";
        const std::string length = request.get_header_value("Content-Length");
        if (!bodyless && !length.empty() &&
            request.get_header_value<std::uint64_t>("Content-Length") >
                (declaration ? bodyLimitOf(*declaration) : limits.maxBodyBytes)) {
            answerError(response, 413, "Error", "El cuerpo de la solicitud es demasiado grande");
            return false;
        }
        if (bodyless && !length.empty() && length.find_first_not_of('0') != std::string::npos) {
            answerError(response, 400, "Error", "Una solicitud GET no lleva cuerpo");
            return false;
        }
        setFormTypeCapital(request, true);
        if (request.ranges.size() > limits.maxRanges) {
            // The library would cut even this refusal into the ranges asked for. The request it
            // hands over is its own, not a constant, so dropping the ranges here is sound.
            const_cast<httplib::Request&>(request).ranges.clear();
            answerError(response, 416, "Error", "Solo se admite un rango por solicitud");
            return false;
        }
        return true;
    }

    // The library refuses a form of fields over 8 KiB (a limit built into it) and decodes it into
    // parameters nobody reads: the operations decode the body themselves, within their own limit.
    // It knows the form by its type, matched case by case, so a capital letter passes the library
    // by while the body is read; the handler takes it away again, so that what comes after sees
    // the type as sent (from a client that sent the capital itself, without it). The request the
    // library hands over is its own, not a constant.
    static void setFormTypeCapital(const httplib::Request& request, bool capital) {
        auto& headers = const_cast<httplib::Request&>(request).headers;
        const auto type = headers.find("Content-Type");
        if (type != headers.end() &&
            lower(type->second).starts_with("application/x-www-form-urlencoded")) {
            type->second[0] = capital ? 'A' : 'a';
        }
    }

    // Uploads are the operations that take file parts.
    static bool takesFiles(const OperationDeclaration& declaration) {
        return std::any_of(declaration.fields.begin(), declaration.fields.end(),
                           [](const Parameter& field) { return field.value == Value::File; });
    }

    // The largest body the operation accepts: an attachment per file part and the form, a form
    // of fields, or a JSON body.
    std::size_t bodyLimitOf(const OperationDeclaration& declaration) const {
        const ServerLimits& limits = options_.limits;
        const auto files = static_cast<std::size_t>(
            std::count_if(declaration.fields.begin(), declaration.fields.end(),
                          [](const Parameter& field) { return field.value == Value::File; }));
        if (files > 0) {
            return files * limits.maxAttachmentBytes + limits.maxFormBytes;
        }
        return declaration.body == BodyKind::Form ? limits.maxFieldFormBytes
                                                  : limits.maxJsonBodyBytes;
    }

    // The declaration of the operation at `path`, if any.
    const OperationDeclaration* declarationOfPath(const std::string& path) const {
        for (const auto& route : operationPaths()) {
            if (route.path == path) {
                return registry_.find(route.operation);
            }
        }
        return nullptr;
    }

    void record(const std::string& operation, const httplib::Request& request,
                const OperationDeclaration* declaration, const std::optional<UserRecord>& user) {
        if (options_.recordLimit == 0) {
            return;
        }
        ReceivedRequest entry{operation,
                              request.method,
                              request.path,
                              recordedQuery(request, declaration),
                              request.get_header_value("Content-Type"),
                              authSchemeOf(request),
                              user ? user->email : std::string(),
                              fieldNamesOf(request)};
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(entry));
        while (received_.size() > options_.recordLimit) {
            received_.pop_front();
        }
    }

    std::optional<UserRecord> userOf(const httplib::Request& request) {
        const std::string token = bearerToken(request);
        if (token.empty()) {
            return std::nullopt;
        }
        const auto claims = tokens_.verify(token);
        // The token supplies only the id; the user is read from the database on each request, so
        // the role checked in handle() is the stored one, and a token whose user is gone counts as
        // no session.
        return claims ? findUserById(*db_, claims->userId) : std::nullopt;
    }

    // The dispatcher's answers that need no body, in their order: 501, 405, 401, 403; false when
    // the request goes on.
    bool answeredBeforeBody(const Route& route, const OperationDeclaration* declaration,
                            const httplib::Request& request, const std::optional<UserRecord>& user,
                            httplib::Response& response) {
        if (declaration == nullptr) {
            answerError(response, 501, route.operation,
                        "Operación no disponible en el servidor de demostración");
            return true;
        }
        if (request.method != declaration->method) {
            response.set_header("Allow", declaration->method);
            answerError(response, 405, route.operation, "Método no permitido");
            return true;
        }
        if (declaration->access != Access::Public && !user) {
            response.set_header("WWW-Authenticate", "Bearer");
            answerError(response, 401, route.operation, "Sesión no válida o expirada");
            return true;
        }
        if (declaration->access == Access::Staff && user->role == kRoleParent) {
            answerError(response, 403, route.operation,
                        "Solo el personal del jardín puede hacerlo");
            return true;
        }
        return false;
    }

    // An upload's body is written to the uploads folder only once its sender may store it, and
    // straight there; the request then goes on as any other.
    void handleUpload(const Route& route, const httplib::Request& request,
                      httplib::Response& response, const httplib::ContentReader& reader) {
        const OperationDeclaration* declaration = registry_.find(route.operation);
        const auto user = userOf(request);
        const auto refusedBeforeBody = [&] {
            record(route.operation, request, declaration, user);
            dropUploadBody(request, reader);
        };
        if (answeredBeforeBody(route, declaration, request, user, response)) {
            refusedBeforeBody();
            return;
        }
        const UploadAllowance allowance = uploads_->allowance(user ? user->id : 0);
        if (request.get_header_value<std::uint64_t>("Content-Length") >
            allowance.bytes + options_.limits.maxFormBytes) {
            answerError(response, 413, route.operation, allowance.refusalText);
            refusedBeforeBody();
            return;
        }
        ReceivedFiles files;
        if (const auto refused =
                receiveUploadBody(request, reader, *declaration, uploads_->folder(), allowance,
                                  options_.limits, files)) {
            record(route.operation, request, declaration, user);
            answerError(response, refused->status, route.operation, refused->message);
            return;
        }
        handle(route, request, response, &files);
    }

    // `files`: an upload's file parts, received before.
    void handle(const Route& route, const httplib::Request& request, httplib::Response& response,
                const ReceivedFiles* files = nullptr) {
        guard_->requestRead(request.remote_addr, request.remote_port);
        // A simulated fault goes out exactly as it was set.
        if (answerOperation(route, request, response, files)) {
            finishAnswer(request, response);
        }
    }

    // False when the answer is a simulated fault's, or none is written (a late answer).
    bool answerOperation(const Route& route, const httplib::Request& request,
                         httplib::Response& response, const ReceivedFiles* files) {
        setFormTypeCapital(request, false);
        const OperationDeclaration* declaration = registry_.find(route.operation);
        const auto user = userOf(request);
        record(route.operation, request, declaration, user);

        Hook hook;
        {
            std::lock_guard lock(mutex_);
            if (const auto it = hooks_.find(route.operation); it != hooks_.end()) {
                hook = it->second;
            }
        }
        if (hook.delayMs > 0) {
            std::unique_lock lock(mutex_);
            wakeUp_.wait_for(lock, std::chrono::milliseconds(hook.delayMs),
                             [this] { return stopping_; });
        }
        if (hook.fault != ServerFault::None && hook.fault != ServerFault::LateAnswer &&
            answeredByFault(route.operation, request, response)) {
            return false;
        }
        if (hook.failureStatus > 0) {
            answerError(response, hook.failureStatus, route.operation,
                        "Fallo simulado del servidor");
            return true;
        }
        if (hook.malformed) {
            response.status = 200;
            response.set_content("<html><body>Respuesta sin JSON</body></html>", "text/html");
            return true;
        }

        if (answeredBeforeBody(route, declaration, request, user, response)) {
            return true;
        }
        Arguments arguments;
        if (const auto refused = checkRequest(*declaration, request, arguments, files)) {
            answerError(response, refused->status, route.operation, refused->message);
            return true;
        }

        const std::string bearer = bearerToken(request);
        RequestUploads uploads(*uploads_, user ? user->id : 0);
        OperationContext context{route.operation, request,    *db_,    tokens_, user,
                                 arguments,       mediaBase_, logins_, bearer,  uploads};
        const auto run = [&] { return runOperation(*declaration, context); };
        const std::string key = request.get_header_value(IdempotentCreations::kHeader);
        IdempotentCreations::Answer result;
        if (user && !key.empty() && IdempotentCreations::creates(route.operation)) {
            if (!IdempotentCreations::wellFormed(key)) {
                answerError(response, 400, route.operation,
                            "La cabecera Idempotency-Key no tiene el formato esperado");
                return true;
            }
            try {
                result = creations_.answer(
                    *db_,
                    {user->id, route.operation, key, IdempotentCreations::contentDigest(arguments)},
                    run);
            } catch (const std::exception& e) {
                result = internalError(route.operation, e);
            }
        } else {
            result = run();
        }
        if (hook.fault == ServerFault::LateAnswer) {
            loseAnswer(route.operation, request, response);
            return false;
        }
        response.status = result.status;
        response.set_content(result.body, kJsonContentType);
        return true;
    }

    // The handler's answer in its envelope, the files it received moved into place when it
    // succeeded; a handler that throws, or files that cannot be moved, answer 500.
    static IdempotentCreations::Answer runOperation(const OperationDeclaration& declaration,
                                                    OperationContext& context) {
        OperationResult result;
        try {
            result = declaration.handler(context);
            if (result.status == 200 && !context.uploads.commit())
                throw std::runtime_error("a received file could not be moved into place");
        } catch (const std::exception& e) {
            return internalError(context.operation, e);
        }
        return {result.status,
                makeEnvelope(result.dataType.empty() ? context.operation : result.dataType,
                             result.data, result.errors)
                    .dump()};
    }

    static IdempotentCreations::Answer internalError(const std::string& operation,
                                                     const std::exception& e) {
        std::fprintf(stderr, "jardin-server: %s failed: %s\n", operation.c_str(),
                     printable(e.what()).c_str());
        return {500,
                makeEnvelope(operation, nullptr, {{"Error interno del servidor", 500}}).dump()};
    }

    // The operation ran; its answer is held while the operation's fault is LateAnswer (or until the
    // server stops), and then never written: the connection is shut.
    void loseAnswer(const std::string& operation, const httplib::Request& request,
                    httplib::Response& response) {
        {
            std::unique_lock lock(mutex_);
            wakeUp_.wait(lock, [&] {
                const auto it = hooks_.find(operation);
                return stopping_ || it == hooks_.end() ||
                       it->second.fault != ServerFault::LateAnswer;
            });
        }
        guard_->drop(request.remote_addr, request.remote_port);
        response.status = 500;  // written to a connection that is gone
    }

    // The answer of the operation's fault, read again after a NoAnswer wait; false when the fault
    // was cleared meanwhile and the operation runs after all.
    bool answeredByFault(const std::string& operation, const httplib::Request& request,
                         httplib::Response& response) {
        // Reads hooks_ without locking, so it may be called only while mutex_ is held, as in the
        // wait condition and right after it.
        const auto faultOf = [this, &operation] {
            const auto it = hooks_.find(operation);
            return it == hooks_.end() ? ServerFault::None : it->second.fault;
        };
        ServerFault fault;
        {
            std::unique_lock lock(mutex_);
            // Other faults pass at once, because the condition is already true. NoAnswer sleeps
            // until setFault() or clearHooks() changes it or the server stops.
            wakeUp_.wait(lock, [&] { return stopping_ || faultOf() != ServerFault::NoAnswer; });
            // A stopping server drops the connection whatever the fault was, so stop() does not
            // wait for an answer to be produced.
            fault = stopping_ ? ServerFault::RefuseConnection : faultOf();
        }
        switch (fault) {
            case ServerFault::None:
                // handle() goes on with its earlier copy of the hook, so a failure status or
                // malformed flag set there still applies.
                return false;
            case ServerFault::NoAnswer:
            case ServerFault::RefuseConnection:
                guard_->drop(request.remote_addr, request.remote_port);
                response.status = 500;  // written to a connection that is gone
                return true;
            default:
                answerFault(fault, operation, response);
                return true;
        }
    }

    Options options_;
    TokenService tokens_;
    LoginThrottle logins_;
    OperationRegistry registry_;
    IdempotentCreations creations_;

    std::mutex dbMutex_;
    std::unique_ptr<Database> db_;
    std::unique_ptr<UploadStore> uploads_;  // goes before the database it writes to

    // Held by start() and stop() for their whole duration, so the two never overlap and readers
    // see either a finished start or a finished stop.
    mutable std::mutex lifecycleMutex_;
    std::unique_ptr<httplib::Server> server_;
    std::unique_ptr<ConnectionGuard> guard_;
    std::thread thread_;
    bool secure_ = false;
    int port_ = 0;
    // Written in start() before the thread exists and not changed while it runs, so handlers read
    // it without a lock.
    std::string mediaBase_;

    mutable std::mutex mutex_;  // hooks, record, stopping flag
    std::condition_variable wakeUp_;
    bool stopping_ = false;
    std::map<std::string, Hook> hooks_;
    std::deque<ReceivedRequest> received_;
    std::atomic<int> answered_ = 0;  // written by the server's logger, after each answer
    std::atomic<int> unchanged_ = 0;
};

DemoServer::DemoServer(Options options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Defined here because unique_ptr needs the complete Impl to delete it; destroying Impl also stops
// the server.
DemoServer::~DemoServer() = default;

bool DemoServer::writeSeededDatabase(const std::string& path, const Options& options) {
    try {
        std::filesystem::remove(path);
        Database db(path);
        Impl::seed(db, options);
        return true;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "jardin-server: %s\n", e.what());
        return false;
    }
}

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

// 0 or a negative value removes the delay; the other settings of the operation stay.
void DemoServer::setDelay(const std::string& operation, int milliseconds) {
    impl_->updateHook(operation, [milliseconds](Hook& hook) { hook.delayMs = milliseconds; });
}

// 0 removes the failure. Any positive status is answered as given, before method and session are
// checked.
void DemoServer::setFailure(const std::string& operation, int httpStatus) {
    impl_->updateHook(operation, [httpStatus](Hook& hook) { hook.failureStatus = httpStatus; });
}

// While on, the operation answers status 200 with an HTML page in place of JSON, unless a fault or
// failure status applies first.
void DemoServer::setMalformed(const std::string& operation, bool on) {
    impl_->updateHook(operation, [on](Hook& hook) { hook.malformed = on; });
}

// Setting None releases requests held by NoAnswer, which then run normally; setting another fault
// makes them answer with that one.
void DemoServer::setFault(const std::string& operation, ServerFault fault) {
    impl_->updateHook(operation, [fault](Hook& hook) { hook.fault = fault; });
}

// Removes the hooks of all operations at once and releases requests held by NoAnswer; delays
// already running are not cut short.
void DemoServer::clearHooks() {
    impl_->clearHooks();
}

void DemoServer::setTokenLifetime(int seconds) {
    impl_->setTokenLifetime(seconds);
}

void DemoServer::revokeSessions() {
    impl_->revokeSessions();
}

int DemoServer::answeredCount() const {
    return impl_->answeredCount();
}

int DemoServer::unchangedCount() const {
    return impl_->unchangedCount();
}

std::int64_t DemoServer::tableScanSteps() const {
    return impl_->tableScanSteps();
}

std::size_t DemoServer::loginChecks() const {
    return impl_->loginChecks();
}

std::vector<DemoServer::ReceivedRequest> DemoServer::receivedRequests() const {
    return impl_->receivedRequests();
}

void DemoServer::clearReceivedRequests() {
    impl_->clearReceivedRequests();
}

std::int64_t DemoServer::createdRecords(const std::string& operation) {
    return impl_->createdRecords(operation);
}

std::int64_t DemoServer::keptAnswers() {
    return impl_->keptAnswers();
}

std::vector<std::string> DemoServer::declaredOperations() const {
    return impl_->declaredOperations();
}

std::string DemoServer::issueTokenFor(const std::string& email) {
    return impl_->issueTokenFor(email);
}

std::string DemoServer::uploadsFolder() const {
    return impl_->uploadsFolder();
}

std::vector<std::string> DemoServer::pushTokensFor(const std::string& email) {
    return impl_->pushTokensFor(email);
}

}  // namespace jardin::server
