#include "FilePicker.h"

#include <QGuiApplication>
#include <QMimeDatabase>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QUrl>
#include <QWindow>

#include "Log.h"

namespace jardin {

namespace {

// Phones write extensions in capitals ("IMG_0001.JPG", "foto.HEIC"). The pickers that match
// patterns as globs (Qt Quick's own dialog, GTK) are case-sensitive, so every letter becomes a
// set of both cases; the platforms whose pickers turn patterns into file types and ignore case
// (Android, iOS, Windows) keep the plain pattern they can convert.
QString caselessPattern(const QString& glob) {
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS) || defined(Q_OS_WIN)
    return glob;
#else
    QString pattern;
    bool inSet = false;
    for (const QChar c : glob) {
        if (c == QLatin1Char('['))
            inSet = true;
        else if (c == QLatin1Char(']'))
            inSet = false;
        if (inSet || c.toLower() == c.toUpper())
            pattern += c;
        else
            pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
    }
    return pattern;
#endif
}

QString patternsOf(const QStringList& globs) {
    QStringList patterns;
    for (const QString& glob : globs)
        patterns << caselessPattern(glob);
    return patterns.join(QLatin1Char(' '));
}

QStringList globsOf(const QStringList& suffixes) {
    QStringList globs;
    for (const QString& suffix : suffixes)
        globs << QStringLiteral("*.") + suffix;
    return globs;
}

const QStringList kPictureGlobs = globsOf({"jpg", "jpeg", "png", "gif", "bmp", "webp", "heic"});
const QStringList kVideoGlobs = globsOf({"mp4", "mov", "m4v", "avi", "mkv", "webm", "3gp"});

// Takes the first top-level window that belongs to a QML engine, because open() needs that engine
// to create the dialog.
QQuickWindow* appWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (auto* quick = qobject_cast<QQuickWindow*>(window); quick && qmlEngine(quick))
            return quick;
    }
    return nullptr;
}

}  // namespace

// Judges by the extension alone, so no such file has to exist: "png" gives "image/png". An
// extension the database does not know yields its default type, which is returned as an empty
// string.
QString FilePicker::fileTypeForExtension(const QString& extension) {
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("file.") + extension,
                                                           QMimeDatabase::MatchExtension);
    return type.isDefault() ? QString() : type.name();
}

QStringList QtFilePicker::galleryNameFilters(bool videosToo) {
    if (!videosToo)
        return {QStringLiteral("Imágenes (%1)").arg(patternsOf(kPictureGlobs))};
    return {QStringLiteral("Imágenes y vídeos (%1)").arg(patternsOf(kPictureGlobs + kVideoGlobs)),
            QStringLiteral("Imágenes (%1)").arg(patternsOf(kPictureGlobs)),
            QStringLiteral("Vídeos (%1)").arg(patternsOf(kVideoGlobs))};
}

QStringList QtFilePicker::fileNameFilters(const QStringList& fileTypes) {
    QStringList filters;
    const QMimeDatabase mimes;
    for (const QString& name : fileTypes) {
        const QMimeType type = mimes.mimeTypeForName(name);
        if (type.isValid() && !type.globPatterns().isEmpty())
            filters << QStringLiteral("%1 (%2)").arg(type.comment(),
                                                     patternsOf(type.globPatterns()));
    }
    return filters;
}

Suspend<std::optional<QString>> QtFilePicker::pickGalleryItem(const QString& title,
                                                              bool videosToo) {
    return open(title, galleryNameFilters(videosToo));
}

Suspend<std::optional<QString>> QtFilePicker::pickFile(const QStringList& fileTypes) {
    return open(QString(), fileNameFilters(fileTypes));
}

Suspend<std::optional<QString>> QtFilePicker::open(const QString& title,
                                                   const QStringList& nameFilters) {
    return Suspend<std::optional<QString>>([title,
                                            nameFilters](auto done) -> std::function<void()> {
        QQuickWindow* window = appWindow();
        if (!window) {
            qCWarning(lcRuntime) << "No window to open the file picker over";
            done(std::nullopt);
            return {};
        }
        // May be local: the created dialog lives on without its component. The source is inline,
        // so it is ready for create() at once, and the URL only serves as its base and its name in
        // error messages.
        QQmlComponent component(qmlEngine(window));
        component.setData(
            "import QtQuick\nimport QtQuick.Dialogs\n"
            "FileDialog { fileMode: FileDialog.OpenFile }",
            QUrl(QStringLiteral("qrc:/jardin/runtime/FilePicker.qml")));
        QObject* dialog = component.create();
        if (!dialog) {
            qCWarning(lcRuntime) << "The file picker cannot be created:" << component.errorString();
            done(std::nullopt);
            return {};
        }
        // Ties the dialog to the window: if the window goes first, it takes the dialog and the
        // reply with it, and the routine still gets an empty answer.
        dialog->setParent(window->contentItem());
        dialog->setProperty("parentWindow", QVariant::fromValue<QWindow*>(window));
        dialog->setProperty("title", title);
        dialog->setProperty("nameFilters", nameFilters);
        // Created before the dialog opens, so no signal is missed. The reply dies with the dialog,
        // hence the guarded pointer for the canceller.
        QPointer<detail::FileDialogReply> reply = new detail::FileDialogReply(dialog, done);
        QMetaObject::invokeMethod(dialog, "open");
        return [reply] {
            if (!reply)
                return;
            // Must come before the deletion, because the reply's destructor would otherwise still
            // report to the stopped routine.
            reply->forget();
            reply->parent()->deleteLater();
        };
    });
}

namespace detail {

FileDialogReply::FileDialogReply(QObject* dialog, std::function<void(std::optional<QString>)> done)
    : QObject(dialog), done_(std::move(done)) {
    // Connected by signature text, since the dialog's type comes from QML and is known here only
    // as a QObject.
    connect(dialog, SIGNAL(accepted()), this, SLOT(onAccepted()));
    connect(dialog, SIGNAL(rejected()), this, SLOT(onRejected()));
}

FileDialogReply::~FileDialogReply() {
    // Does nothing if an answer was already given; otherwise the routine would wait forever for a
    // dialog that no longer exists.
    finish(std::nullopt);
}

void FileDialogReply::onAccepted() {
    const QUrl url = parent()->property("selectedFile").toUrl();
    if (url.isEmpty())
        finish(std::nullopt);
    else
        finish(url.isLocalFile() ? url.toLocalFile() : url.toString());
    // Deferred because this slot runs inside the dialog's own signal; it deletes this reply too.
    parent()->deleteLater();
}

void FileDialogReply::onRejected() {
    finish(std::nullopt);
    parent()->deleteLater();
}

void FileDialogReply::finish(std::optional<QString> path) {
    // The callback is taken out before it is called, so a second finish(), such as the
    // destructor's, finds none and reports nothing.
    if (auto done = std::exchange(done_, nullptr))
        done(std::move(path));
}

}  // namespace detail

}  // namespace jardin
