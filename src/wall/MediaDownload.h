#pragma once

#include <QByteArray>
#include <QString>

#include "runtime/Awaitables.h"

namespace jardin {

struct MediaResponse {
    bool ok = false;
    int httpStatus = 0;
    QString errorText;  // the HTTP client's description of a failure
    QByteArray bytes;
};

// Plain GET of a medium address from a backend record: no authorisation header, the platform's
// standard TLS validation. `co_await MediaDownload::get(url)`; a stopped routine drops the answer
// while the request finishes on the wire.
class MediaDownload {
  public:
    MediaDownload() = delete;
    static Suspend<MediaResponse> get(const QString& url);
};

}  // namespace jardin
