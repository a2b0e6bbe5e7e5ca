#pragma once

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QQuickImageProvider>
#include <QString>
#include <memory>

namespace jardin {

struct StoredPicture {
    QString id;
    QImage image;
    QString url() const { return QStringLiteral("image://pictures/") + id; }
};
// What a view element holds while it shows a picture.
using PictureRef = std::shared_ptr<const StoredPicture>;

// Decoded pictures shown by the view, served to QML as image://pictures/<id>, found by id. A
// picture stays while something refers to it and leaves the store when its last holder lets go.
class PictureStore {
  public:
    static PictureStore& instance();

    PictureRef add(QImage image);
    PictureRef find(const QString& id) const;
    int count() const;
    qint64 bytes() const;

    // The QML image provider; the engine takes ownership.
    static QQuickImageProvider* createProvider();

  private:
    PictureStore() = default;

    mutable QMutex mutex_;
    QHash<QString, std::weak_ptr<const StoredPicture>> pictures_;
    qint64 bytes_ = 0;
    quint64 next_ = 1;
};

}  // namespace jardin
