#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace jardin::server {

class Database;

// One prepared statement. Values always go in through bind(); SQL text is never assembled from
// request data.
class Statement {
  public:
    Statement(Database& db, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&&) = delete;

    // Parameters are numbered from 1, as in SQLite.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) {
        return bind(index, std::string_view(text));
    }
    Statement& bindBlob(int index, const std::vector<unsigned char>& bytes);
    Statement& bindNull(int index);

    // Advances to the next row; false when the statement is done.
    bool step();
    // Runs a statement that returns no rows.
    void run();
    void reset();

    std::int64_t columnInt(int column) const;
    std::string columnText(int column) const;
    std::vector<unsigned char> columnBlob(int column) const;
    bool columnIsNull(int column) const;

  private:
    void countTableScans();

    Database* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// The server's SQLite connection. Handlers run on several threads; callers that need several
// statements to see a consistent state hold lock() for the duration.
class Database {
  public:
    // Opens (creating when needed) the database at path; ":memory:" gives a private in-memory one.
    // Throws std::runtime_error when it cannot be opened.
    explicit Database(const std::string& path);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    Statement prepare(std::string_view sql) { return Statement(*this, sql); }
    // Runs constant SQL (schema statements); never used with request data.
    void execScript(const char* sql);
    std::int64_t lastInsertId() const;
    // Replaces the whole content with that of the database file at path, which is only read.
    // Throws std::runtime_error when it cannot be read.
    void copyFrom(const std::string& path);
    std::unique_lock<std::recursive_mutex> lock() {
        return std::unique_lock<std::recursive_mutex>(mutex_);
    }

    sqlite3* handle() const { return db_; }
    std::string errorMessage() const;

    // Rows that statements read by walking a whole table, for statements reset or finished so
    // far: what an index would have spared (tests check that requests do not depend on it).
    std::int64_t tableScanSteps() const { return tableScanSteps_; }

  private:
    friend class Statement;
    sqlite3* db_ = nullptr;
    std::atomic<std::int64_t> tableScanSteps_ = 0;
    std::recursive_mutex mutex_;
};

// Runs a block of statements as one transaction; rolls back unless commit() was called.
class Transaction {
  public:
    explicit Transaction(Database& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Database& db_;
    std::unique_lock<std::recursive_mutex> lock_;
    bool done_ = false;
};

// Creates the tables when they do not exist yet.
void createSchema(Database& db);

}  // namespace jardin::server
