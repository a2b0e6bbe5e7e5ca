#pragma once

#include <QByteArray>
#include <memory>
#include <typeindex>

#include "services/WebRequest.h"

namespace jardin {

// The last decoded answer of each repeated read (a GET built for an operation: the thread, the
// lists, the counts the screens poll or refresh) with its validator (`ETag`), so that the next
// read asks If-None-Match and a 304 gives the screen the remembered answer without decoding
// anything. Held in memory only, bounded in count and in bytes (the least recently used go
// first), and forgotten whenever the session token changes: the answers are personal data.
class RememberedAnswers {
  public:
    RememberedAnswers() = delete;

    static constexpr int kMaxCount = 64;
    static constexpr qint64 kMaxBytes = 24 * 1024 * 1024;
    // A larger answer is not remembered: it would push out all the others.
    static constexpr qint64 kMaxAnswerBytes = kMaxBytes / 4;

    struct Answer {
        QByteArray validator;
        std::type_index type;  // of `decoded`
        std::shared_ptr<const void> decoded;
        qint64 bytes = 0;  // the body it was decoded from
    };

    // Whether the request is a repeated read whose answers are remembered.
    static bool revalidates(const WebRequest& request);
    // The identity of a request: its operation, method, URL and body.
    static QByteArray identityOf(const WebRequest& request);

    // The remembered answer of `identity` when it was decoded as `type`; null otherwise.
    static std::shared_ptr<const Answer> find(const QByteArray& identity, std::type_index type);
    static void remember(const QByteArray& identity, Answer answer);
    static void forget(const QByteArray& identity);
    static void clear();

    static int count();
    static qint64 bytes();
};

}  // namespace jardin
