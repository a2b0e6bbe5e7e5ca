/*
 * Turns keychain jobs into awaitable tasks. Reading, writing and removing each build a job that
 * deletes itself when finished, pass it to runJob and translate its error into their result.
 * runJob listens for the finished signal and sends the start through the gate, which queues it
 * under a ticket while held. Failures are logged and returned as an empty result or false.
 */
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

// Runs a keychain job once the gate lets it and resumes with its result. A stopped routine leaves
// a started job to finish on its own (it deletes itself) and drops its answer; a job still
// waiting at the gate is withdrawn.
template <typename Job>
Suspend<JobResult> runJob(Job* job, std::shared_ptr<CredentialStore::Gate> gate) {
    return Suspend<JobResult>([job, gate](Suspend<JobResult>::Done done) -> std::function<void()> {
        // Connected before the gate may start the job, so its answer cannot be missed.
        auto connection =
            QObject::connect(job, &QKeychain::Job::finished, [done](QKeychain::Job* j) {
                // Everything needed is copied out here, because the job deletes itself after this
                // signal. The secret stays empty for jobs that do not read.
                JobResult result{j->error(), j->errorString(), {}};
                if (auto* reader = qobject_cast<QKeychain::ReadPasswordJob*>(j))
                    result.secret = reader->textData();
                done(result);
            });
        // Shared by the start function and the canceller, to tell whether the job will still
        // delete itself.
        auto started = std::make_shared<bool>(false);
        const int ticket = gate->run([job, started] {
            *started = true;
            job->start();
        });
        return [connection, gate, ticket, job, started] {
            QObject::disconnect(connection);
            // A job that never started never finishes, so it has to be deleted by hand. It is
            // withdrawn first, or the gate's release would start a deleted job.
            if (!*started) {
                gate->withdraw(ticket);
                delete job;
            }
        };
    });
}
}  // namespace

// Returns 0 when the function ran at once; queued tickets begin at 1, so withdrawing 0 removes
// nothing.
int CredentialStore::Gate::run(std::function<void()> start) {
    if (!held_) {
        start();
        return 0;
    }
    const int ticket = nextTicket_++;
    waiting_.emplace(ticket, std::move(start));
    return ticket;
}

void CredentialStore::Gate::withdraw(int ticket) {
    waiting_.erase(ticket);
}

void CredentialStore::Gate::release() {
    held_ = false;
    // Moved out first, so a start that calls back into the gate does not change the map being
    // walked. The starts run in ticket order, oldest first.
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& [ticket, start] : waiting)
        start();
}

void CredentialStore::hold() {
    gate_->hold();
}

void CredentialStore::release() {
    gate_->release();
}

Task<std::optional<QString>> CredentialStore::read(QString key) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    job->setAutoDelete(true);
    job->setKey(key);
    JobResult result = co_await runJob(job, gate_);
    // A missing entry is a normal answer and is not logged; the caller cannot tell it from a
    // failed read.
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
    JobResult result = co_await runJob(job, gate_);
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
    JobResult result = co_await runJob(job, gate_);
    // Removing an entry that does not exist counts as success, since the key is gone either way.
    if (result.error != QKeychain::NoError && result.error != QKeychain::EntryNotFound) {
        qCWarning(lcRuntime) << "Credential store delete failed:" << result.errorText;
        co_return false;
    }
    co_return true;
}

}  // namespace jardin
