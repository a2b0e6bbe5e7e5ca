/*
 * Keeps decoded pictures in a table and hands them to QML by id. add() assigns the id, the
 * provider looks it up for an image URL, and the shared pointer counts decide what
 * releaseUnreferenced() frees. The table is locked because QML may request images on its own
 * loading threads while the view adds or releases some.
 */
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
    static PictureStore store;
    return store;
}

PictureRef PictureStore::add(QImage image) {
    QMutexLocker lock(&mutex_);
    auto picture = std::make_shared<StoredPicture>();
    picture->id = QString::number(next_++);
    picture->image = std::move(image);
    pictures_.insert(picture->id, picture);
    return picture;
}

PictureRef PictureStore::find(const QString& id) const {
    QMutexLocker lock(&mutex_);
    return pictures_.value(id);
}

int PictureStore::releaseUnreferenced() {
    QMutexLocker lock(&mutex_);
    int released = 0;
    for (auto it = pictures_.begin(); it != pictures_.end();) {
        // A count of 1 is the table's own reference, and with the lock held find() cannot hand out
        // another.
        if (it.value().use_count() == 1) {
            it = pictures_.erase(it);
            ++released;
        } else {
            ++it;
        }
    }
    return released;
}

int PictureStore::count() const {
    QMutexLocker lock(&mutex_);
    return static_cast<int>(pictures_.size());
}

qint64 PictureStore::bytes() const {
    QMutexLocker lock(&mutex_);
    qint64 total = 0;
    for (const auto& p : pictures_)
        total += p->image.sizeInBytes();
    return total;
}

QQuickImageProvider* PictureStore::createProvider() {
    return new PictureProvider;
}

}  // namespace jardin
