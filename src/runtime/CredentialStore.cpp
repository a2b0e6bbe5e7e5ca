#include "CredentialStore.h"

#include <qt6keychain/keychain.h>

#include "Awaitables.h"
#include "Log.h"

namespace jardin {

namespace {
struct JobResult {
    QKeychain::Error error = QKeychain::NoError;
    QString errorText;
    QString secret;
};

// Runs a keychain job and resumes with its result. A stopped routine leaves the job to finish
// on its own (it deletes itself) and drops its answer.
template <typename Job>
Suspend<JobResult> runJob(Job* job) {
    return Suspend<JobResult>([job](Suspend<JobResult>::Done done) -> std::function<void()> {
        auto connection =
            QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* j) {
                JobResult result{j->error(), j->errorString(), {}};
                if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(j))
                    result.secret = reader->textData();
                done(result);
            });
        job->start();
        return [connection] { QObject::disconnect(connection); };
    });
}
}  // namespace

Task<std::optional<QString>> CredentialStore::read(QString key) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    JobResult result = co_await runJob(job);
    if (result.error == QKeychain::EntryNotFound)
        co_return std::nullopt;
    if (result.error != QKeychain::NoError) {
        qCWarning(lcRuntime) << "Credential store read failed:" << result.errorText;
        co_return std::nullopt;
    }
    co_return result.secret;
}

Task<bool> CredentialStore::write(QString key, QString secret) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    job->setTextData(secret);
    JobResult result = co_await runJob(job);
    if (result.error != QKeychain::NoError) {
        qCWarning(lcRuntime) << "Credential store write failed:" << result.errorText;
        co_return false;
    }
    co_return true;
}

Task<bool> CredentialStore::remove(QString key) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    JobResult result = co_await runJob(job);
    if (result.error != QKeychain::NoError && result.error != QKeychain::EntryNotFound) {
        qCWarning(lcRuntime) << "Credential store delete failed:" << result.errorText;
        co_return false;
    }
    co_return true;
}

}  // namespace jardin
