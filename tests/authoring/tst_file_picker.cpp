// The real pickers: Qt Quick's file dialog opened over the app's window with the name filters of
// the gallery and document pickers; cancelling gives no path, accepting gives the chosen file.

#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "TestPlatform.h"
#include "runtime/FilePicker.h"
#include "runtime/Routine.h"

using namespace jardin;

namespace {

// Gallery picks when `types` is empty, document picks of those types otherwise.
Routine pick(FilePicker& picker, QStringList types, std::optional<std::optional<QString>>& out) {
    // The outer optional is assigned only after the awaited picker resumes, so an empty `out`
    // means the pick is still open, while one holding an empty inner optional means it ended
    // without a path.
    if (types.isEmpty())
        out = co_await picker.pickGalleryItem(QString(), true);
    else
        out = co_await picker.pickFile(types);
}

const QStringList kGallery;
const QStringList kPdf{QStringLiteral("application/pdf")};

// The folder listing of the dialog's file view (a FolderListModel), once it has read `folder`.
QObject* folderListing(QQuickItem* item, const QUrl& folder) {
    const QObject* model = item->property("model").value<QObject*>();
    if (model && model->metaObject()->indexOfProperty("nameFilters") >= 0 &&
        model->property("folder").toUrl() == folder &&
        model->property("status").toString() == QStringLiteral("Ready"))
        return const_cast<QObject*>(model);
    for (QQuickItem* child : item->childItems())
        if (QObject* listing = folderListing(child, folder))
            return listing;
    return nullptr;
}

// The names the open dialog lists in `folder`; empty until it has read it.
QStringList listedNames(QQuickWindow* window, const QUrl& folder) {
    QObject* listing = folderListing(window->contentItem(), folder);
    if (!listing)
        return {};
    QStringList names;
    const int count = listing->property("count").toInt();
    for (int row = 0; row < count; ++row) {
        QVariant name;
        QMetaObject::invokeMethod(listing, "get", Q_RETURN_ARG(QVariant, name), Q_ARG(int, row),
                                  Q_ARG(QString, QStringLiteral("fileName")));
        names << name.toString();
    }
    return names;
}

// Looks through the QObject children of the content item, not its child items, and knows the
// dialog by its `nameFilters` property, since the test has no typed access to it. Gives null when
// no such child exists, so call it only after a pick has started.
QObject* openDialog(QQuickWindow* window) {
    for (QObject* child : window->contentItem()->children())
        if (child->metaObject()->indexOfProperty("nameFilters") >= 0)
            return child;
    return nullptr;
}

}  // namespace

class TestFilePicker : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    // Declared before `window`, so the engine outlives the objects created from it.
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;

  private slots:
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 360; height: 640; visible: true }",
                          QUrl("qrc:/test/Window.qml"));
        // The cast gives null both when the QML fails to load and when its root is not a window;
        // the check below then prints the component's errors.
        window.reset(qobject_cast<QQuickWindow*>(component.create()));
        QVERIFY2(window, qPrintable(component.errorString()));
    }
    void cleanup() {
        // The window goes first, while the platform made before it still exists.
        window.reset();
        platform.reset();
    }

    void cancelledDocumentPickGivesNoPath() {
        QtFilePicker picker;
        Routines routines;
        std::optional<std::optional<QString>> result;
        routines.start(pick(picker, kPdf, result));
        QObject* dialog = openDialog(window.get());
        QVERIFY(dialog);
        const QStringList filters = dialog->property("nameFilters").toStringList();
        QCOMPARE(filters.size(), 1);
        QVERIFY(filters.first().contains("*.[pP][dD][fF]"));
        QTest::qWait(200);
        const QString output = qEnvironmentVariable("JARDIN_TEST_OUTPUT");
        if (!output.isEmpty() && QDir().mkpath(output + "/authoring"))
            window->grabWindow().save(output + "/authoring/document_picker.png");
        QMetaObject::invokeMethod(dialog, "reject");
        QVERIFY(platform->waitFor([&] { return result.has_value(); }));
        QVERIFY(!result->has_value());
    }

    void acceptedGalleryPickGivesThePath() {
        QtFilePicker picker;
        Routines routines;
        std::optional<std::optional<QString>> result;
        routines.start(pick(picker, kGallery, result));
        QObject* dialog = openDialog(window.get());
        QVERIFY(dialog);
        QVERIFY(dialog->property("nameFilters").toStringList().first().contains("*.[mM][pP]4"));
        QTemporaryDir dir;
        const QString path = dir.filePath("IMG_0001.jpg");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        dialog->setProperty("currentFolder", QUrl::fromLocalFile(dir.path()));
        // What the dialog does when the user taps a file and "Abrir": the selection, then the
        // accepted signal.
        dialog->setProperty("selectedFile", QUrl::fromLocalFile(path));
        QMetaObject::invokeMethod(dialog, "accepted");
        QVERIFY(platform->waitFor([&] { return result.has_value(); }));
        QCOMPARE(result->value_or(QString()), path);
    }

    // Phones write extensions in capitals or mixed case; the dialog lists them all the same.
    void dialogListsExtensionsInAnyCase_data() {
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("listed");
        QTest::newRow("HEIC picture") << kGallery << "foto.HEIC" << true;
        QTest::newRow("JPG picture") << kGallery << "IMG_0001.JPG" << true;
        QTest::newRow("Jpg picture") << kGallery << "photo.Jpg" << true;
        QTest::newRow("jpeg picture") << kGallery << "foto.jpeg" << true;
        QTest::newRow("MOV video") << kGallery << "IMG_0002.MOV" << true;
        QTest::newRow("Mp4 video") << kGallery << "clip.Mp4" << true;
        QTest::newRow("text is no picture") << kGallery << "notas.TXT" << false;
        QTest::newRow("PDF document") << kPdf << "Circular.PDF" << true;
        QTest::newRow("pdf document") << kPdf << "menu.pdf" << true;
        QTest::newRow("picture is no document") << kPdf << "foto.JPG" << false;
    }
    void dialogListsExtensionsInAnyCase() {
        QFETCH(QStringList, types);
        QFETCH(QString, name);
        QFETCH(bool, listed);
        QTemporaryDir dir;
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Always there, so that a finished listing is never empty.
        QFile other(dir.filePath(types.isEmpty() ? "zz.png" : "zz.pdf"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.close();

        QtFilePicker picker;
        Routines routines;
        std::optional<std::optional<QString>> result;
        routines.start(pick(picker, types, result));
        QObject* dialog = openDialog(window.get());
        QVERIFY(dialog);
        const QUrl folder = QUrl::fromLocalFile(dir.path());
        dialog->setProperty("currentFolder", folder);
        QStringList names;
        QVERIFY(platform->waitFor([&] {
            names = listedNames(window.get(), folder);
            return names.contains("zz.png") || names.contains("zz.pdf");
        }));
        QCOMPARE(names.contains(name), listed);
        QMetaObject::invokeMethod(dialog, "reject");
        QVERIFY(platform->waitFor([&] { return result.has_value(); }));
    }

    void stoppedRoutineClosesTheDialog() {
        QtFilePicker picker;
        Routines routines;
        std::optional<std::optional<QString>> result;
        routines.start(pick(picker, kPdf, result));
        // A QPointer turns null when its object is destroyed, which is how the test sees the
        // dialog go.
        QPointer<QObject> dialog = openDialog(window.get());
        QVERIFY(dialog);
        routines.stopAll();
        // Objects given to deleteLater() wait for the event loop, so their pending deletions are
        // delivered here by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(dialog.isNull());
        // The stopped routine never got past its co_await, so not even a "no path" result was
        // stored.
        QVERIFY(!result.has_value());
    }
};

QTEST_MAIN(TestFilePicker)
#include "tst_file_picker.moc"
