#pragma once

#include <QDate>
#include <QDateTime>
#include <QObject>
#include <QSizeF>
#include <QString>

namespace jardin {

class Picture;

// Small stateless helpers shared by many screens.
class WebGLUtilities {
  public:
    WebGLUtilities() = delete;

    // Enables (true) or disables (false) every picture element under `parentTransform`: the
    // object itself and its descendants (QObject children, recursively) that are active in the
    // hierarchy. Pictures under an inactive object are not touched.
    static void SetChildImagesStatus(QObject* parentTransform, bool status);

    // Scales the picture element down into the frame, keeping the aspect ratio of
    // `multimediaSize` (the picture's natural pixel size) and never enlarging it; sets the
    // element's width and height. 32-bit floating point, strict comparisons:
    //   if h > H: w = (w / h) * H, h = H;   then if w > W: h = (W * h) / w, w = W.
    // The frame is anything with "width" and "height" properties (a Picture, for one).
    static void FitImageToRect(Picture* rawImage, const QObject* rectToFitIn,
                               const QSizeF& multimediaSize);
    static void FitImageToRect(Picture* rawImage, const QSizeF& rectToFitIn,
                               const QSizeF& multimediaSize);
    // The size FitImageToRect gives.
    static QSizeF FittedSize(const QSizeF& frame, const QSizeF& multimediaSize);

    // The unique name under which an upload is sent:
    //   userID _ short date _ short time _ seconds _ milliseconds
    // with the device culture's short formats (QLocale()), the platform clock read anew for each
    // piece, nothing replaced ("/" and ":" stay). Writes "shortFileName: " + the name to the log.
    static QString GetShortFileName(const QString& userID);

    // "dd de MMMM, yyyy" in Spanish (es-ES), e.g. "04 de marzo, 2021".
    static QString GetFormatedDateText(const QDateTime& date);
    static QString GetFormatedDateText(const QDate& date);
};

}  // namespace jardin
