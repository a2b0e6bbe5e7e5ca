#include "PictureStore.h"

namespace jardin {

namespace {
class PictureProvider : public QQuickImageProvider {
  public:
    PictureProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}
    QImage requestImage(const QString& id, QSize* size, const QSize& requested) override {
        // Anything from a question mark on is ignored: "12?v=3" finds picture 12. The reference
        // held here keeps the picture alive while it is scaled.
        auto picture = PictureStore::instance().find(id.section('?', 0, 0));
        if (!picture)
            return {};
        QImage image = picture->image;
        if (size)
            *size = image.size();
        const bool smaller =
            requested.isValid() && requested.width() > 0 && requested.height() > 0 &&
            (requested.width() < image.width() || requested.height() < image.height());
        // An 800x600 picture requested at 400x400 becomes 400x300, while size still reports
        // 800x600.
        if (smaller)
            image = image.scaled(requested, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        return image;
    }
};
}  // namespace

PictureStore& PictureStore::instance() {
    // Never destroyed: pictures held by other statics still leave it at the end of the process.
    static auto* store = new PictureStore;
    return *store;
}

PictureRef PictureStore::add(QImage image) {
    auto* stored = new StoredPicture;
    stored->image = std::move(image);
    const qint64 size = stored->image.sizeInBytes();
    QMutexLocker lock(&mutex_);
    stored->id = QString::number(next_++);
    PictureRef picture(stored, [this, size](const StoredPicture* gone) {
        {
            QMutexLocker lock(&mutex_);
            pictures_.remove(gone->id);
            bytes_ -= size;
        }
        delete gone;
    });
    pictures_.insert(stored->id, picture);
    bytes_ += size;
    return picture;
}

PictureRef PictureStore::find(const QString& id) const {
    QMutexLocker lock(&mutex_);
    return pictures_.value(id).lock();
}

int PictureStore::count() const {
    QMutexLocker lock(&mutex_);
    return static_cast<int>(pictures_.size());
}

qint64 PictureStore::bytes() const {
    QMutexLocker lock(&mutex_);
    return bytes_;
}

QQuickImageProvider* PictureStore::createProvider() {
    return new PictureProvider;
}

}  // namespace jardin
