#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QHash>
#include <QList>
#include <functional>
#include <utility>

#include "services/WebRequest.h"

namespace jardin {

// The creation requests of one form or composer, so that sending the same content again after a
// failure cannot create the record twice: a request that reached the backend may have been
// stored even though its answer was lost or came too late.
//
// Each creation carries an "Idempotency-Key" (WebServicesUtility::SetIdempotencyKey). A request
// that failed is kept with its content; sending that same content again sends that same request
// (same key, same body, the session's current token), which a backend that stored the first one
// answers with the first result. New content, or content sent again after a success, is a new
// creation with a new key.
//
//   const WebRequest request = creations_.forContent({title, text}, [&] { return build(); });
//   const auto result = co_await call<qint32>(request);
//   creations_.sent(request, result.hasData());
class CreationRequests {
  public:
    // What the user typed and picked that makes one creation, in a fixed order.
    using Content = QByteArrayList;

    // How many failed creations are kept for a retry; the oldest goes first.
    static constexpr int kKept = 8;

    // The request to send for `content`: the one that failed for that same content, or else the
    // one `build` makes, with a new key.
    WebRequest forContent(const Content& content, const std::function<WebRequest()>& build);
    // The answer to a request forContent() gave: created (the record exists, the next send of the
    // same content is a new one) or not (kept for a retry of that content).
    void sent(const WebRequest& request, bool created);

    // The key the request for `content` would carry now; empty when it would get a new one.
    QByteArray keptKey(const Content& content) const;

  private:
    static QByteArray digestOf(const Content& content);

    QHash<QByteArray, QByteArray> sending_;               // key -> content digest
    QList<std::pair<QByteArray, WebRequest>> retriable_;  // content digest, failed request
};

}  // namespace jardin
