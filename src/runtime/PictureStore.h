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

// Decoded pictures shown by the view, served to QML as image://pictures/<id>. A picture stays
// while something refers to it; releaseUnreferenced() frees the rest.
class PictureStore {
  public:
    static PictureStore& instance();

    PictureRef add(QImage image);
    PictureRef find(const QString& id) const;
    // Drops every picture that no view element or downloader refers to any more.
    int releaseUnreferenced();
    int count() const;
    qint64 bytes() const;

    // The QML image provider; the engine takes ownership.
    static QQuickImageProvider* createProvider();

  private:
    PictureStore() = default;
    mutable QMutex mutex_;
    QHash<QString, std::shared_ptr<StoredPicture>> pictures_;
    quint64 next_ = 1;
};

}  // namespace jardin
