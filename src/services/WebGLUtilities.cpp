/*
 * Helpers for screens: switching the pictures of an object tree on or off, fitting a picture into
 * a frame, and building upload names and Spanish dates. Both FitImageToRect overloads get their
 * result from FittedSize, and the picture helpers do nothing when given a null pointer.
 */
#include "services/WebGLUtilities.h"

#include <QLocale>
#include <QVariant>

#include "runtime/Platform.h"
#include "runtime/view/Picture.h"
#include "services/ServicesLog.h"

namespace jardin {

namespace {

// Walks from the object up to the root; one inactive ViewObject on the way is enough to say no.
// Parents of other types are passed over.
bool activeInHierarchy(const QObject* object) {
    for (const QObject* o = object; o; o = o->parent())
        if (auto* view = qobject_cast<const ViewObject*>(o); view && !view->active())
            return false;
    return true;
}

}  // namespace

void WebGLUtilities::SetChildImagesStatus(QObject* parentTransform, bool status) {
    if (!parentTransform)
        return;
    QList<Picture*> pictures;
    // findChildren returns descendants only, so the object itself is added separately.
    if (auto* self = qobject_cast<Picture*>(parentTransform))
        pictures.push_back(self);
    pictures += parentTransform->findChildren<Picture*>(Qt::FindChildrenRecursively);
    for (Picture* picture : pictures)
        if (activeInHierarchy(picture))
            picture->setEnabled(status);
}

QSizeF WebGLUtilities::FittedSize(const QSizeF& frame, const QSizeF& multimediaSize) {
    const float W = static_cast<float>(frame.width());
    const float H = static_cast<float>(frame.height());
    float w = static_cast<float>(multimediaSize.width());
    float h = static_cast<float>(multimediaSize.height());
    // Height is fitted first, then width on the result. A 400 x 200 picture in a 100 x 100 frame
    // becomes 200 x 100, then 100 x 50. A picture that already fits keeps its size.
    if (h > H) {
        // Uses the old height, so it has to run before h is overwritten.
        w = (w / h) * H;
        h = H;
    }
    if (w > W) {
        h = (W * h) / w;
        w = W;
    }
    return QSizeF(w, h);
}

void WebGLUtilities::FitImageToRect(Picture* rawImage, const QSizeF& rectToFitIn,
                                    const QSizeF& multimediaSize) {
    if (!rawImage)
        return;
    const QSizeF size = FittedSize(rectToFitIn, multimediaSize);
    rawImage->setWidth(size.width());
    rawImage->setHeight(size.height());
}

void WebGLUtilities::FitImageToRect(Picture* rawImage, const QObject* rectToFitIn,
                                    const QSizeF& multimediaSize) {
    if (!rawImage || !rectToFitIn)
        return;
    const QSizeF frame(rectToFitIn->property("width").toReal(),
                       rectToFitIn->property("height").toReal());
    FitImageToRect(rawImage, frame, multimediaSize);
}

QString WebGLUtilities::GetShortFileName(const QString& userID) {
    const QLocale culture;
    auto& clock = Platform::instance().clock();
    QString name = userID;
    name += QLatin1Char('_');
    name += culture.toString(clock.now().date(), QLocale::ShortFormat);
    name += QLatin1Char('_');
    name += culture.toString(clock.now().time(), QLocale::ShortFormat);
    name += QLatin1Char('_');
    // Seconds and milliseconds are not padded: 7 s and 45 ms end the name with _7_45.
    name += QString::number(clock.now().time().second());
    name += QLatin1Char('_');
    name += QString::number(clock.now().time().msec());
    qCInfo(lcServices).noquote() << "shortFileName: " + name;
    return name;
}

QString WebGLUtilities::GetFormatedDateText(const QDate& date) {
    static const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    // The day is digits only, so just the month and year need the Spanish locale.
    return date.toString(QStringLiteral("dd")) + QStringLiteral(" de ") +
           spanish.toString(date, QStringLiteral("MMMM, yyyy"));
}

QString WebGLUtilities::GetFormatedDateText(const QDateTime& date) {
    return GetFormatedDateText(date.date());
}

}  // namespace jardin
