#include "services/RememberedAnswers.h"

#include <QCryptographicHash>
#include <list>
#include <utility>

namespace jardin {

namespace {

struct Kept {
    QByteArray identity;
    std::shared_ptr<const RememberedAnswers::Answer> answer;
};

struct Store {
    std::list<Kept> byUse;  // most recently used first
    qint64 bytes = 0;

    std::list<Kept>::iterator locate(const QByteArray& identity) {
        for (auto it = byUse.begin(); it != byUse.end(); ++it) {
            if (it->identity == identity)
                return it;
        }
        return byUse.end();
    }
    void erase(std::list<Kept>::iterator it) {
        bytes -= it->answer->bytes;
        byUse.erase(it);
    }
};

Store& store() {
    static Store kept;
    return kept;
}

}  // namespace

bool RememberedAnswers::revalidates(const WebRequest& request) {
    return request.method == HttpMethod::Get && request.service.has_value();
}

QByteArray RememberedAnswers::identityOf(const WebRequest& request) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(request.service ? static_cast<int>(*request.service) : -1));
    hash.addData(QByteArrayView("\n"));
    hash.addData(request.methodName());
    hash.addData(QByteArrayView("\n"));
    hash.addData(request.url.toUtf8());
    hash.addData(QByteArrayView("\n"));
    hash.addData(request.body);
    return hash.result();
}

std::shared_ptr<const RememberedAnswers::Answer> RememberedAnswers::find(const QByteArray& identity,
                                                                         std::type_index type) {
    auto& kept = store();
    const auto it = kept.locate(identity);
    if (it == kept.byUse.end() || it->answer->type != type)
        return nullptr;
    kept.byUse.splice(kept.byUse.begin(), kept.byUse, it);
    return it->answer;
}

void RememberedAnswers::remember(const QByteArray& identity, Answer answer) {
    forget(identity);
    if (answer.validator.isEmpty() || answer.bytes > kMaxAnswerBytes)
        return;
    auto& kept = store();
    kept.bytes += answer.bytes;
    kept.byUse.push_front({identity, std::make_shared<const Answer>(std::move(answer))});
    while (kept.byUse.size() > static_cast<std::size_t>(kMaxCount) || kept.bytes > kMaxBytes)
        kept.erase(std::prev(kept.byUse.end()));
}

void RememberedAnswers::forget(const QByteArray& identity) {
    auto& kept = store();
    if (const auto it = kept.locate(identity); it != kept.byUse.end())
        kept.erase(it);
}

void RememberedAnswers::clear() {
    store().byUse.clear();
    store().bytes = 0;
}

int RememberedAnswers::count() {
    return static_cast<int>(store().byUse.size());
}

qint64 RememberedAnswers::bytes() {
    return store().bytes;
}

}  // namespace jardin
