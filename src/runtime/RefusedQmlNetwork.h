#pragma once

#include <QQmlNetworkAccessManagerFactory>

namespace jardin {

// The QML engine's own network access, refused: rich text, an Image with an http source or an
// XMLHttpRequest would otherwise reach any address through Qt's own stack, with no time-out, no
// size limit and no pinned key. Pictures come through the app's image providers and the one web
// client; the engine loads its QML from the resources, which needs no network access.
class RefusedQmlNetwork : public QQmlNetworkAccessManagerFactory {
  public:
    QNetworkAccessManager* create(QObject* parent) override;
};

}  // namespace jardin
