#include "DemoBackend.h"

#include <QTemporaryDir>
#include <QtDebug>
#include <map>
#include <utility>

#include "ServicesTestConfig.h"
#include "services/SessionToken.h"

namespace jardin::test {

namespace {

// The seeded database of each seeding variant, written once per test process: seeding hashes
// every demo password, which costs far more than copying the result.
std::string seededDatabase(const DemoBackend::Options& options) {
    static QTemporaryDir folder;
    static std::map<std::pair<int, int>, std::string> written;
    const std::pair key{options.extraGalleryItems, options.extraCourseChildren};
    if (const auto it = written.find(key); it != written.end())
        return it->second;
    const std::string path =
        folder.filePath(QStringLiteral("seed-%1-%2.db").arg(key.first).arg(key.second))
            .toStdString();
    if (!folder.isValid() || !server::DemoServer::writeSeededDatabase(path, options)) {
        qWarning("DemoBackend: no seeded database to copy; every server seeds its own");
        return {};
    }
    written.emplace(key, path);
    return path;
}

DemoBackend::Options fromSeededCopy(DemoBackend::Options options) {
    if (options.dbPath == ":memory:" && options.seededCopyOf.empty())
        options.seededCopyOf = seededDatabase(options);
    return options;
}

}  // namespace

DemoBackend::DemoBackend(Options options)
    : server_(std::make_unique<server::DemoServer>(fromSeededCopy(std::move(options)))) {}

DemoBackend::~DemoBackend() {
    server_->stop();
    ServicesTestConfig::reset();
    SessionToken::clear();
}

bool DemoBackend::start() {
    if (!server_->start())
        return false;
    // The port is ephemeral, so the address is read only after the server has started.
    ServicesTestConfig::pointAt(baseUrl());
    return true;
}

QString DemoBackend::baseUrl() const {
    return QString::fromStdString(server_->baseUrl());
}

bool DemoBackend::signIn(const QString& email) {
    const std::string token = server_->issueTokenFor(email.toStdString());
    // An empty token means an unknown account; the session keeps its previous token.
    if (token.empty())
        return false;
    SessionToken::set(QString::fromStdString(token));
    return true;
}

QList<DemoBackend::ReceivedRequest> DemoBackend::received(const QString& operation) const {
    QList<ReceivedRequest> out;
    for (auto& request : server_->receivedRequests())
        if (operation.isEmpty() || request.operation == operation.toStdString())
            out.push_back(request);
    return out;
}

}  // namespace jardin::test
