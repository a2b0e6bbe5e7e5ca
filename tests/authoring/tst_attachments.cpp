// The attachment area with the pickers replaced by a scripted one: what each mode opens, message
// areas holding one file, post areas many, removal by name, the size limit and unreadable files,
// reading off the interface thread in picking order, and thumbnails at their shown size.

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "LogRecorder.h"
#include "ScriptedFilePicker.h"
#include "SlowPickedFile.h"
#include "TestPlatform.h"
#include "authoring/AttachFileInPostManagement.h"
#include "authoring/MobileAttachFile.h"
#include "authoring/SelectFileTypeMobile.h"
#include "runtime/PictureStore.h"
#include "runtime/view/Animator.h"
#include "session/SystemManagers.h"
#include "ui/AlertPanel.h"

using namespace jardin;

namespace {

// An attachment area with its mode, attach button and alert, without any creation screen around
// it. Parts are declared before the components pointing at them, so they are destroyed after them.
struct Area {
    ViewObject root;
    ViewObject popUp;
    Container chips;
    AttachFileInPostManagement mode;
    MobileAttachFile files;
    Button attach;
    TextLabel alertText;
    Animator alertAnimator;
    AlertPanel alert;

    explicit Area(AttachFileInPostManagement::AttachType type) {
        popUp.setActive(false);
        mode.setViewObject(&root);
        mode.setAttachType(type);
        mode.setOpenFileDialogButton(&attach);
        files.setViewObject(&root);
        files.setFileObjectsParent(&chips);
        files.setSelectfileTypePopUp(&popUp);
        alert.setAlertPanelDescTMP(&alertText);
        alert.setPanelAnimator(&alertAnimator);
        // Lets a test read from alertText what the area tells the user when it refuses a file.
        files.setAlertPanel(&alert);
        mode.complete();
        files.complete();
        alert.complete();
    }
    // Gives the labels in list order. A label lacks the extension, so IMG_0001.jpg reads IMG_0001,
    // whereas removal by name takes the full file name.
    QStringList names() const {
        QStringList out;
        for (AttachedFileObject* entry : files.instantiatedFileObjects())
            out << entry->fileNameTMP()->text();
        return out;
    }
};

}  // namespace

class TestAttachments : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    test::ScriptedFilePicker* picker = nullptr;
    QTemporaryDir dir;

    // The content is filler, not a real picture or document; tests that use it depend on the name
    // and the byte count.
    QString file(const QString& name, qint64 bytes = 16) {
        const QString path = dir.filePath(name);
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(QByteArray(bytes, 'x'));
        return path;
    }
    // Runs one pick to its end, where an empty path means the user cancelled. In post mode the
    // button opens the gallery itself; in message mode it opens the choice, so the gallery is then
    // asked for directly. A failed QVERIFY in here leaves just this helper, and the calling test
    // goes on.
    void pickGallery(Area& area, std::optional<QString> path) {
        picker->queue(path);
        // Counted before the click, so a pick recorded during the click is not missed.
        const int before = picker->picks().size();
        area.attach.click();
        if (area.mode.attachType() == AttachFileInPostManagement::MESSAGE)
            area.files.SelectMediaFromGallery();
        QVERIFY(platform->waitFor([&] { return picker->picks().size() > before; }));
        // Without this turn, reading() could still be false because the path had not arrived yet,
        // and the next wait would end too early.
        platform->tick();  // the picker's answer
        QVERIFY(platform->waitFor([&] { return !area.files.reading(); }));
    }

  private slots:
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        picker = test::ScriptedFilePicker::install();
    }
    void cleanup() {
        // Objects released with deleteLater go away when this event is delivered, so they are
        // flushed while the platform still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        platform.reset();
    }

    // The extension keeps its dot and starts at the last one: informe.final.pdf splits into
    // informe.final and .pdf. A name without a dot has an empty extension.
    void fileInfoSplitsThePath() {
        const FileInfo info = FileInfo::fromPath("/fotos/IMG_0001.jpg", 10);
        QCOMPARE(info.fullName, QStringLiteral("IMG_0001.jpg"));
        QCOMPARE(info.name, QStringLiteral("IMG_0001"));
        QCOMPARE(info.extension, QStringLiteral(".jpg"));
        QCOMPARE(info.length, 10);
        QCOMPARE(info.size, 10);
        QCOMPARE(FileInfo::fromPath("/docs/LEEME", 1).extension, QString());
        QCOMPARE(FileInfo::fromPath("/a/informe.final.pdf", 1).name,
                 QStringLiteral("informe.final"));
    }

    // Picking the same path twice gives two entries, as a post area does not merge duplicates.
    void postAreaOpensTheGalleryAndKeepsEveryFile() {
        Area area(AttachFileInPostManagement::POST);
        const QString path = file("IMG_0001.jpg");
        pickGallery(area, path);
        pickGallery(area, path);
        QCOMPARE(picker->picks().first().gallery, true);
        QCOMPARE(picker->picks().first().videosToo, false);
        QCOMPARE(area.files.fileTypes(), QStringList{"image/*"});
        QVERIFY(!area.popUp.active());
        QCOMPARE(area.names(), (QStringList{"IMG_0001", "IMG_0001"}));
        // Both entries have the same label, so the pointer to the second is what shows which one
        // was removed.
        AttachedFileObject* later = area.files.instantiatedFileObjects()[1];
        area.files.FreeLoadedFileFromList("IMG_0001.jpg");  // the first match goes
        QCOMPARE(area.files.instantiatedFileObjects(), QList<AttachedFileObject*>{later});
        later->OnDeleteClicked();
        QVERIFY(area.files.instantiatedFileObjects().isEmpty());
        QVERIFY(area.files.hasLoadedFile());  // a post area keeps it
    }

    // The picker is asked and the accepted types are set even though the pick ends in a cancel,
    // which adds no entry.
    void videosOnlyWhenAllowed() {
        Area area(AttachFileInPostManagement::POST);
        area.files.videoAllowed = true;
        pickGallery(area, std::nullopt);
        QVERIFY(picker->picks().last().videosToo);
        QCOMPARE(area.files.fileTypes(), (QStringList{"image/*", "video/*"}));
        QVERIFY(area.files.instantiatedFileObjects().isEmpty());  // cancelled
    }

    void messageAreaOffersTheChoiceAndHoldsOneFile() {
        Area area(AttachFileInPostManagement::MESSAGE);
        // The chooser below is given no area. Its picks reach the one registered here, so the
        // registration has to be complete before the first choice.
        SystemManagers managers;
        managers.setMobileAttachFile(&area.files);
        managers.complete();
        area.attach.click();
        QVERIFY(area.popUp.active());
        QVERIFY(picker->picks().isEmpty());

        test::LogRecorder log("jardin.authoring");
        SelectFileTypeMobile choose;
        picker->queue(std::nullopt);
        choose.SelectDocument();
        // A cancelled pick changes nothing visible in the area, so the log line is the sign that
        // the answer has been handled.
        QVERIFY(platform->waitFor([&] { return log.contains("Operation cancelled"); }));
        QCOMPARE(picker->picks().last().fileTypes, QStringList{"application/pdf"});

        picker->queue(file("primero.pdf"));
        choose.SelectDocument();
        QVERIFY(platform->waitFor([&] { return area.files.hasLoadedFile(); }));
        picker->queue(file("segundo.jpg", 32));
        choose.SelectMedia();
        // The first file already makes hasLoadedFile() true, so waiting on that would end at once.
        // The label changes when the second file has taken its place, and its 32 bytes, against
        // the default 16, prove the content changed too.
        QVERIFY(platform->waitFor([&] { return area.names() == QStringList{"segundo"}; }));
        QCOMPARE(area.files.loadedFile()->fileInfo.fullName, QStringLiteral("segundo.jpg"));
        QCOMPARE(area.files.loadedFile()->data.size(), 32);
        QCOMPARE(area.files.dataBytes().size(), 32);
        // A name that matches no entry leaves the area as it was.
        area.files.FreeLoadedFileFromList("otro.jpg");
        QCOMPARE(area.names().size(), 1);
        area.files.FreeLoadedFileFromList("segundo.jpg");
        QVERIFY(!area.files.hasLoadedFile());
    }

    void freeAllEmptiesEntriesAndTypes() {
        Area area(AttachFileInPostManagement::MESSAGE);
        area.files.FreeAllLoadedFilesFromList();  // empty: nothing to do
        pickGallery(area, file("foto.png"));
        area.files.FreeAllLoadedFilesFromList();
        QVERIFY(area.files.instantiatedFileObjects().isEmpty());
        QVERIFY(area.files.fileTypes().isEmpty());
        QVERIFY(!area.files.hasLoadedFile());
        // The entry list is already empty, but objects queued for later deletion go when this
        // event is delivered, so the container is counted after it.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(area.chips.count(), 0);
    }

    void tooLargeOrUnreadableFilesAddNothing() {
        Area area(AttachFileInPostManagement::MESSAGE);
        pickGallery(area, file("ok.jpg"));
        // Lowered after the first pick, so ok.jpg is already held. The next file has 1025 bytes,
        // one over the limit of 1024, which the alert shows as 1 KB.
        area.files.maxFileSize = 1024;
        pickGallery(area, file("grande.mp4", 1025));
        QCOMPARE(area.alertText.text(),
                 QStringLiteral("El archivo supera el límite de 1 KB y no se adjuntó."));
        test::LogRecorder log("jardin.authoring");
        // The file was never written, so the pick succeeds and the reading fails.
        pickGallery(area, dir.filePath("no-existe.jpg"));
        QVERIFY(log.contains("cannot be read"));
        // A message area holds one file, but a refused or unreadable one does not push out the
        // file already there.
        QCOMPARE(area.names(), QStringList{"ok"});
        QCOMPARE(area.files.loadedFile()->fileInfo.fullName, QStringLiteral("ok.jpg"));
        QCOMPARE(MobileAttachFile::sizeText(MobileAttachFile::kDefaultMaxFileSize),
                 QStringLiteral("100 MB"));
    }

    // The two handlers clear different things: the mode's empties its two labels and leaves the
    // loaded file, the area's drops the loaded file and leaves the entry in the list.
    void cleanupOnlyClearsWhatItOwns() {
        Area area(AttachFileInPostManagement::POST);
        TextLabel name, info;
        name.setText("a");
        info.setText("b");
        area.mode.setFileNameText(&name);
        area.mode.setFileInfoText(&info);
        pickGallery(area, file("x.jpg"));
        area.mode.CleanupButtonOnClickHandler();
        QCOMPARE(name.text() + info.text(), QString());
        QVERIFY(area.files.hasLoadedFile());
        area.files.CleanupButtonOnClickHandler();
        QVERIFY(!area.files.hasLoadedFile());
        QCOMPARE(area.names().size(), 1);
    }

    // A file whose content takes a while to arrive: the interface keeps turning meanwhile, files
    // picked after it wait their turn, one that cannot be read is left out, and nothing else
    // picked is lost.
    void readingKeepsTheScreenTurningAndThePickingOrder() {
        Area area(AttachFileInPostManagement::POST);
        area.files.videoAllowed = true;
        const QByteArray clip(4 * 1024 * 1024, 'v');
        test::SlowPickedFile slow(dir.filePath("paseo.mp4"), clip, std::chrono::milliseconds(400));
        QVERIFY(slow.ready());
        int ticks = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
        ticker.start(10);

        // Calls the picked-file handler directly, so three files are handed over back to back
        // without waiting for the earlier ones.
        area.files.FilePickedAndroid(slow.path());
        area.files.FilePickedAndroid(dir.filePath("no-existe.jpg"));
        area.files.FilePickedAndroid(file("ronda.png"));
        QVERIFY(area.files.reading());
        QVERIFY(platform->waitFor([&] { return !area.names().isEmpty(); }));
        // Taken when the first entry appears. Order is kept, so that entry is the slow clip and
        // the count covers the time spent waiting for it.
        const int ticksWhileReading = ticks;
        QVERIFY(platform->waitFor([&] { return !area.files.reading(); }));

        QVERIFY(slow.written());
        // A 10 ms timer can fire about 40 times in 400 ms. Asking for 10 leaves room for a busy
        // machine, while a read that blocked the interface thread would leave the count near zero.
        QVERIFY2(ticksWhileReading >= 10, qPrintable(QString::number(ticksWhileReading)));
        QCOMPARE(area.names(), (QStringList{"paseo", "ronda"}));
        const FileCreated& read = area.files.instantiatedFileObjects().first()->fileDataCreated();
        QCOMPARE(read.data, clip);
        QCOMPARE(read.fileInfo.size, clip.size());
        // The loaded file is the last one read, while the first entry still holds the clip's own
        // data.
        QCOMPARE(area.files.loadedFile()->fileInfo.fullName, QStringLiteral("ronda.png"));
    }

    // The thumbnail of a picture is decoded at the size it is shown, covering its tile; other
    // files have none.
    void picturesGetAThumbnailAtTheirShownSize() {
        Area area(AttachFileInPostManagement::POST);
        const QString photo = dir.filePath("foto.jpg");
        QVERIFY(QImage(1280, 960, QImage::Format_RGB32).save(photo, "JPEG"));
        pickGallery(area, photo);
        // The scripted picker hands over whatever was queued, so a video arrives although this
        // area does not ask for videos.
        pickGallery(area, file("acto.mp4"));
        const auto entries = area.files.instantiatedFileObjects();
        QCOMPARE(entries.size(), 2);
        // The thumbnail may come after the reading has finished, so it has its own wait.
        QVERIFY(platform->waitFor([&] { return !entries[0]->thumbnailUrl().isEmpty(); }));
        // The last segment of the address is the key under which the store keeps the picture.
        const QString id = entries[0]->thumbnailUrl().section('/', -1);
        const PictureRef thumbnail = PictureStore::instance().find(id);
        QVERIFY(thumbnail);
        // The height becomes 160 and the width follows: 1280 × 160 / 960 is 213.3, rounded up to
        // 214 so the tile stays covered.
        QCOMPARE(thumbnail->image.size(), QSize(214, 160));
        QCOMPARE(entries[1]->thumbnailUrl(), QString());
    }

    void realPickerFiltersByName() {
        // Letters of both cases: what phones write ("IMG_0001.JPG") is listed too.
        QVERIFY(QtFilePicker::galleryNameFilters(false).first().contains("*.[jJ][pP][gG]"));
        QVERIFY(!QtFilePicker::galleryNameFilters(false).join(' ').contains("*.[mM][pP]4"));
        QVERIFY(QtFilePicker::galleryNameFilters(true).first().contains("*.[mM][pP]4"));
        QVERIFY(
            QtFilePicker::fileNameFilters({"application/pdf"}).first().contains("*.[pP][dD][fF]"));
    }
};

// Runs on a core application without a window system; the view parts used here are plain objects.
QTEST_GUILESS_MAIN(TestAttachments)
#include "tst_attachments.moc"
