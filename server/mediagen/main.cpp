// Generates the demo media served by jardin-server at /media: pictures with thumbnails, a short
// Motion-JPEG clip with its thumbnail and a one-page PDF circular.
//
// Usage: jardin-mediagen <output folder>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>

#include <cstdio>

#include "AviWriter.h"
#include "DemoArt.h"
#include "LibraryArt.h"

namespace {

constexpr int kPictureCount = 64;
constexpr int kThumbnailSide = 300;
// 60 frames at 15 a second make a clip of four seconds.
constexpr int kClipFrames = 60;
constexpr int kClipFramesPerSecond = 15;
const QSize kClipSize(640, 360);

const QStringList kRooms = {QStringLiteral("Sala Amarilla"), QStringLiteral("Sala Verde"),
                            QStringLiteral("Sala Azul"), QStringLiteral("Sala Roja")};
const QStringList kActivities = {
    QStringLiteral("Pintura"),         QStringLiteral("Huerto"),
    QStringLiteral("Cuentacuentos"),   QStringLiteral("Música"),
    QStringLiteral("Patio"),           QStringLiteral("Cumpleaños"),
    QStringLiteral("Paseo"),           QStringLiteral("Plasticina"),
    QStringLiteral("Disfraces"),       QStringLiteral("Fiesta de Otoño"),
    QStringLiteral("Psicomotricidad"), QStringLiteral("Colación")};

// Mixes the shapes in a fixed cycle: 1 is upright, 2 is wide, 3 is 4:3, and 4 is upright again.
QSize pictureSize(int number) {
    switch (number % 3) {
        case 0:
            return {1200, 900};
        case 1:
            return {900, 1200};
        default:
            return {1600, 900};
    }
}

// Encodes in memory, so the same function serves files and the clip, whose frames are complete
// JPEG pictures. QBuffer writes directly into bytes, which must therefore outlive it.
QByteArray jpeg(const QImage& image, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

// Opening with WriteOnly empties an existing file, so a second run replaces the earlier output. A
// short write counts as a failure, like a file that does not open.
bool write(const QDir& folder, const QString& name, const QByteArray& bytes) {
    QFile file(folder.filePath(name));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "jardin-mediagen: cannot write %s\n", qPrintable(file.fileName()));
        return false;
    }
    return true;
}

// Fits the picture into a 300 x 300 square without distortion: 1200 x 900 becomes 300 x 225 and
// 900 x 1200 becomes 225 x 300.
QImage thumbnailOf(const QImage& image) {
    return image.scaled(kThumbnailSide, kThumbnailSide, Qt::KeepAspectRatio,
                        Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    // Has to happen before QGuiApplication is created, since that is when Qt picks its platform.
    // The offscreen one needs no display; a value set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "Usage: jardin-mediagen <output folder>\n");
        // Exit code 2 means wrong usage; 1 means that output could not be produced.
        return 2;
    }
    QDir folder(QString::fromLocal8Bit(argv[1]));
    // Creates the folder with its parents, and also succeeds when it already exists.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "jardin-mediagen: cannot create %s\n", argv[1]);
        return 1;
    }

    // Carries the first failure through the steps below: each loop stops on it, and each && skips
    // the remaining writes.
    bool ok = true;
    for (int number = 1; number <= kPictureCount && ok; ++number) {
        // Both lists are read by remainder, so picture 1 is "Sala Verde – Huerto". Since 4 divides
        // 12, the captions repeat after 12 pictures.
        const QString caption = kRooms[number % kRooms.size()] + QStringLiteral(" – ") +
                                kActivities[number % kActivities.size()];
        const QImage picture = paintPicture(number, pictureSize(number), caption);
        // Pads to two digits, giving picture-01.jpg to picture-64.jpg.
        const QString name = QStringLiteral("picture-%1.jpg").arg(number, 2, 10, QLatin1Char('0'));
        ok = write(folder, name, jpeg(picture, 85)) &&
             write(folder, QStringLiteral("thumb-") + name, jpeg(thumbnailOf(picture), 80));
    }

    // The frames are gathered in memory, and finish() returns the entire file as one byte array
    // for write().
    AviWriter clip(kClipSize.width(), kClipSize.height(), kClipFramesPerSecond);
    for (int frame = 0; frame < kClipFrames; ++frame) {
        clip.addFrame(jpeg(paintClipFrame(frame, kClipFrames, kClipSize), 75));
    }
    ok = ok && write(folder, QStringLiteral("clip.avi"), clip.finish()) &&
         write(folder, QStringLiteral("thumb-clip.jpg"),
               jpeg(thumbnailOf(paintClipFrame(0, kClipFrames, kClipSize)), 80));
    // The PDF functions take a path instead of bytes because QPdfWriter opens the file itself.
    ok = ok && writeCircular(folder.filePath(QStringLiteral("circular.pdf")));
    for (int number = 1; number <= libraryDocumentCount() && ok; ++number) {
        ok = writeLibraryDocument(
            folder.filePath(QStringLiteral("library-%1.pdf").arg(number, 2, 10, QLatin1Char('0'))),
            number);
    }
    for (int number = 1; number <= portraitCount() && ok; ++number) {
        ok = write(folder, QStringLiteral("portrait-%1.jpg").arg(number, 2, 10, QLatin1Char('0')),
                   jpeg(paintPortrait(number, QSize(480, 480)), 85));
    }
    return ok ? 0 : 1;
}
