#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

#include "Awaitables.h"

namespace jardin {

// The device's pickers as the app sees them: pick one file and get its local path, or nothing
// when the user cancels. Results arrive on the user-interface thread.
class FilePicker : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // One item of the gallery: pictures only, or pictures and videos.
    virtual Suspend<std::optional<QString>> pickGalleryItem(const QString& title,
                                                            bool videosToo) = 0;
    // One file of the given platform file types (see fileTypeForExtension).
    virtual Suspend<std::optional<QString>> pickFile(const QStringList& fileTypes) = 0;

    // The platform's file type for an extension without its dot: its media type ("pdf" gives
    // "application/pdf"); empty when the platform knows none.
    static QString fileTypeForExtension(const QString& extension);
};

// The real pickers: Qt Quick's file dialog over the app's window, filtered by name patterns.
class QtFilePicker final : public FilePicker {
    Q_OBJECT
  public:
    using FilePicker::FilePicker;

    Suspend<std::optional<QString>> pickGalleryItem(const QString& title, bool videosToo) override;
    Suspend<std::optional<QString>> pickFile(const QStringList& fileTypes) override;

    // The dialog's name filters ("Imágenes (*.[jJ][pP][gG] *.[pP][nN][gG] ...)"): extensions in
    // any case, as phones write them.
    static QStringList galleryNameFilters(bool videosToo);
    static QStringList fileNameFilters(const QStringList& fileTypes);

  private:
    Suspend<std::optional<QString>> open(const QString& title, const QStringList& nameFilters);
};

namespace detail {
// Carries one dialog's answer to the waiting routine; lives as the dialog's child.
class FileDialogReply : public QObject {
    Q_OBJECT
  public:
    FileDialogReply(QObject* dialog, std::function<void(std::optional<QString>)> done);
    ~FileDialogReply() override;
    void forget() { done_ = nullptr; }

  public slots:
    void onAccepted();
    void onRejected();

  private:
    void finish(std::optional<QString> path);
    std::function<void(std::optional<QString>)> done_;
};
}  // namespace detail

}  // namespace jardin
