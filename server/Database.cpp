#include "Database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <stdexcept>

namespace jardin::server {

namespace {

// The message is the connection's latest error, so this must be called before another operation
// replaces it.
void check(Database& db, int rc, const char* what) {
    if (rc != SQLITE_OK) {
        throw std::runtime_error(std::string(what) + ": " + db.errorMessage());
    }
}

}  // namespace

Statement::Statement(Database& db, std::string_view sql) : db_(&db) {
    const int rc =
        sqlite3_prepare_v2(db.handle(), sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr);
    // A throw here skips the destructor, but nothing leaks: SQLite leaves the statement null when
    // preparing fails.
    check(db, rc, "prepare");
}

Statement::~Statement() {
    if (stmt_ != nullptr) {
        countTableScans();
        sqlite3_finalize(stmt_);
    }
}

void Statement::countTableScans() {
    db_->tableScanSteps_ += sqlite3_stmt_status(stmt_, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
}

Statement::Statement(Statement&& other) noexcept : db_(other.db_), stmt_(other.stmt_) {
    // Leaves a single owner; otherwise both destructors would finalize the same statement.
    other.stmt_ = nullptr;
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(*db_, sqlite3_bind_int64(stmt_, index, value), "bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so the caller may pass a temporary, as
    // findUserByEmail does.
    check(
        *db_,
        sqlite3_bind_text64(stmt_, index, text.data(), text.size(), SQLITE_TRANSIENT, SQLITE_UTF8),
        "bind");
    return *this;
}

Statement& Statement::bindBlob(int index, const std::vector<unsigned char>& bytes) {
    // An empty vector may have a null data pointer, which SQLite binds as NULL and not as an empty
    // blob.
    check(*db_, sqlite3_bind_blob64(stmt_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT),
          "bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(*db_, sqlite3_bind_null(stmt_, index), "bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // Every other result ends up here, including a database still busy after the timeout and a
    // violated constraint.
    throw std::runtime_error("step: " + db_->errorMessage());
}

void Statement::run() {
    while (step()) {
    }
}

void Statement::reset() {
    countTableScans();
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::int64_t Statement::columnInt(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::string Statement::columnText(int column) const {
    const auto* text = sqlite3_column_text(stmt_, column);
    if (text == nullptr) {
        return {};
    }
    // The length is asked for after the text, because fetching the text may convert the value and
    // change its size. Using it also keeps embedded zero bytes.
    return std::string(reinterpret_cast<const char*>(text),
                       static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::vector<unsigned char> Statement::columnBlob(int column) const {
    const auto* data = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    if (data == nullptr || size <= 0) {
        return {};
    }
    return std::vector<unsigned char>(data, data + size);
}

bool Statement::columnIsNull(int column) const {
    return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

namespace {

// A new database file is made readable by its owner only before SQLite opens it; SQLite gives
// its journal files the mode of the database file.
void createPrivately(const std::string& path) {
    if (path.empty() || path == ":memory:" || path.rfind("file:", 0) == 0) {
        return;
    }
    // O_EXCL fails on an existing file, whose mode thus stays as it is. Failures are ignored here
    // because opening the database reports a real problem.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
    }
}

}  // namespace

Database::Database(const std::string& path) {
    createPrivately(path);
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually supplies a handle even when opening fails. It holds the message and must
        // be closed here, since a throwing constructor never reaches the destructor.
        std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    // Lets a statement wait up to five seconds for another connection's lock before it fails.
    sqlite3_busy_timeout(db_, 5000);
    // The setting belongs to the connection and is normally off; without it the REFERENCES clauses
    // and the cascade would have no effect.
    execScript("PRAGMA foreign_keys = ON;");
}

void Database::copyFrom(const std::string& path) {
    sqlite3* source = nullptr;
    if (sqlite3_open_v2(path.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        std::string message = source != nullptr ? sqlite3_errmsg(source) : "out of memory";
        sqlite3_close(source);
        throw std::runtime_error("cannot open database " + path + ": " + message);
    }
    sqlite3_backup* backup = sqlite3_backup_init(db_, "main", source, "main");
    const int rc = backup != nullptr ? sqlite3_backup_step(backup, -1) : sqlite3_errcode(db_);
    sqlite3_backup_finish(backup);  // leaves its error on this connection
    sqlite3_close(source);
    if (rc != SQLITE_DONE) {
        throw std::runtime_error("cannot copy database " + path + ": " + errorMessage());
    }
}

Database::~Database() {
    sqlite3_close(db_);
}

void Database::execScript(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error != nullptr ? error : errorMessage();
        sqlite3_free(error);
        throw std::runtime_error("exec: " + message);
    }
}

std::int64_t Database::lastInsertId() const {
    return sqlite3_last_insert_rowid(db_);
}

std::string Database::errorMessage() const {
    return db_ != nullptr ? sqlite3_errmsg(db_) : "no database";
}

// The lock comes before BEGIN, since statements of other threads on this connection would
// otherwise join the transaction. IMMEDIATE claims the write lock at once, so a conflict with
// another writer shows here and not halfway through.
Transaction::Transaction(Database& db) : db_(db), lock_(db.lock()) {
    db_.execScript("BEGIN IMMEDIATE;");
}

Transaction::~Transaction() {
    if (!done_) {
        try {
            db_.execScript("ROLLBACK;");
        } catch (...) {
            // Nothing more can be done from a destructor; the connection stays usable.
        }
    }
}

void Transaction::commit() {
    db_.execScript("COMMIT;");
    // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
    done_ = true;
}

// Deleting a user takes the push tokens along, but is refused while a course or child still refers
// to that user.
void createSchema(Database& db) {
    db.execScript(R"sql(
CREATE TABLE IF NOT EXISTS kindergartens (
    id          INTEGER PRIMARY KEY,
    name        TEXT NOT NULL,
    address     TEXT NOT NULL DEFAULT '',
    phone       TEXT NOT NULL DEFAULT '',
    email       TEXT NOT NULL DEFAULT ''
);

CREATE TABLE IF NOT EXISTS users (
    id                  INTEGER PRIMARY KEY,
    kindergarten_id     INTEGER NOT NULL REFERENCES kindergartens(id),
    email               TEXT NOT NULL UNIQUE,
    name                TEXT NOT NULL,
    surname             TEXT NOT NULL DEFAULT '',
    role                TEXT NOT NULL,
    phone               TEXT NOT NULL DEFAULT '',
    address             TEXT NOT NULL DEFAULT '',
    password_salt       BLOB NOT NULL,
    password_hash       BLOB NOT NULL,
    password_iterations INTEGER NOT NULL,
    created_at          INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS courses (
    id              INTEGER PRIMARY KEY,
    kindergarten_id INTEGER NOT NULL REFERENCES kindergartens(id),
    name            TEXT NOT NULL,
    teacher_id      INTEGER REFERENCES users(id)
);

CREATE TABLE IF NOT EXISTS children (
    id          INTEGER PRIMARY KEY,
    parent_id   INTEGER NOT NULL REFERENCES users(id),
    course_id   INTEGER REFERENCES courses(id),
    name        TEXT NOT NULL,
    surname     TEXT NOT NULL DEFAULT '',
    birthdate   TEXT NOT NULL DEFAULT '',
    allergies   TEXT NOT NULL DEFAULT '',
    medicines   TEXT NOT NULL DEFAULT '',
    notes       TEXT NOT NULL DEFAULT ''
);
CREATE INDEX IF NOT EXISTS children_by_parent ON children (parent_id);
CREATE INDEX IF NOT EXISTS children_by_course ON children (course_id);

CREATE TABLE IF NOT EXISTS push_tokens (
    user_id     INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
    token       TEXT NOT NULL,
    updated_at  INTEGER NOT NULL,
    PRIMARY KEY (user_id, token)
);
)sql");
}

}  // namespace jardin::server
