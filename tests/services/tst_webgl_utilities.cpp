// Fitting pictures, switching pictures under a view object, upload file names and the
// Spanish day-month-year text.
#include <QLocale>
#include <QTest>

#include "LogRecorder.h"

#include "TestPlatform.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/view/Container.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "services/WebGLUtilities.h"

using namespace jardin;

namespace {

// A clock that moves on by a fixed step every time it is read.
class SteppingClock final : public Clock {
  public:
    SteppingClock(QDateTime start, qint64 stepMs) : now_(std::move(start)), step_(stepMs) {}
    // The interface makes now() const, so the time and the counter are mutable. It returns the
    // value from before the step: the first read gives exactly the start time, the second start
    // plus step_.
    QDateTime now() const override {
        const QDateTime value = now_;
        now_ = now_.addMSecs(step_);
        ++reads;
        return value;
    }
    // Drops the callback and returns 0, so nothing scheduled on this clock ever fires. Use it only
    // for code that just reads the time.
    TimerId startTimer(qint64, std::function<void()>) override { return 0; }
    void cancelTimer(TimerId) override {}
    int pendingTimers() const override { return 0; }
    mutable int reads = 0;

  private:
    mutable QDateTime now_;
    qint64 step_;
};

}  // namespace

class WebGLUtilitiesTest : public QObject {
    Q_OBJECT
  private slots:
    // QTest calls this before each test function and each data row, so a clock set in one test is
    // not carried into the next through this object.
    void init() { platform = std::make_unique<test::TestPlatform>(); }
    void cleanup() { platform.reset(); }

    // Each row pins the two-step rule: shrink to the frame height if the picture is taller, then
    // shrink to the frame width if the result is still wider. In "wide", 1000x500 becomes 800x400
    // and then 400x200. "small" stays at 100x50, because a picture is never enlarged.
    void fit_data() {
        QTest::addColumn<QSizeF>("frame");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<QSizeF>("fitted");
        QTest::newRow("wide") << QSizeF(400, 400) << QSizeF(1000, 500) << QSizeF(400, 200);
        // The ratio is taken in float before multiplying, which gives about 133.33334 rather than
        // the double result.
        QTest::newRow("tall") << QSizeF(400, 400) << QSizeF(300, 900)
                              << QSizeF(float(300.f / 900.f) * 400.f, 400);
        QTest::newRow("small") << QSizeF(400, 400) << QSizeF(100, 50) << QSizeF(100, 50);
        QTest::newRow("exact") << QSizeF(400, 300) << QSizeF(400, 300) << QSizeF(400, 300);
        // Taller than the frame and, after step 1, still wider: both steps in order.
        // 2000x1000 in 300x500 → step 1: 1000x500 → step 2: 300x150.
        QTest::newRow("both") << QSizeF(300, 500) << QSizeF(2000, 1000) << QSizeF(300, 150);
        // The height of 100 already fits in 400, so just the width step applies: 400 to 200 halves
        // 100 to 50.
        QTest::newRow("only wider") << QSizeF(200, 400) << QSizeF(400, 100) << QSizeF(200, 50);
    }
    void fit() {
        QFETCH(QSizeF, frame);
        QFETCH(QSizeF, picture);
        QFETCH(QSizeF, fitted);
        Picture image;
        Picture rect;
        rect.setWidth(frame.width());
        rect.setHeight(frame.height());
        // This overload takes the frame size from the width and height of the second object. The
        // picture's own size is passed in, since `image` has no source to measure here.
        WebGLUtilities::FitImageToRect(&image, &rect, picture);
        QCOMPARE(float(image.width()), float(fitted.width()));
        QCOMPARE(float(image.height()), float(fitted.height()));
        // The frame keeps its size.
        QCOMPARE(rect.width(), frame.width());
        QCOMPARE(rect.height(), frame.height());

        // The overload that takes a plain size must agree with the one that takes an object.
        Picture bySize;
        WebGLUtilities::FitImageToRect(&bySize, frame, picture);
        QCOMPARE(bySize.width(), image.width());
        QCOMPARE(bySize.height(), image.height());
    }

    void fitIsThirtyTwoBit() {
        const QSizeF size = WebGLUtilities::FittedSize(QSizeF(400, 400), QSizeF(300, 900));
        // Compared as doubles, where QCOMPARE allows a relative difference of about 1e-12. A
        // calculation done in double would be off by about 1e-5 here and fail, so the 32-bit
        // arithmetic has to stay.
        QCOMPARE(size.width(), double((300.f / 900.f) * 400.f));
        QVERIFY(qAbs(size.width() - 133.333) < 0.001);
        QCOMPARE(size.height(), 400.0);
    }

    void fitWithoutElements() {
        // Nothing to assert: a null picture must simply be ignored.
        WebGLUtilities::FitImageToRect(nullptr, QSizeF(1, 1), QSizeF(2, 2));
        Picture image;
        image.setWidth(5);
        // The cast selects the overload that takes an object. Without a frame the picture keeps
        // its width of 5.
        WebGLUtilities::FitImageToRect(&image, static_cast<QObject*>(nullptr), QSizeF(2, 2));
        QCOMPARE(image.width(), 5.0);
    }

    // Builds a tree with pictures directly under the root, nested in a panel, nested in another
    // picture and made by a container. The walk changes `enabled` on pictures and leaves `active`
    // alone, and it does not enter inactive objects.
    void childImages() {
        ViewObject root;
        auto* top = new Picture(&root);
        auto* panel = new ViewObject(&root);
        auto* inPanel = new Picture(panel);
        auto* hidden = new ViewObject(&root);
        hidden->setActive(false);
        auto* underHidden = new Picture(hidden);
        auto* inactivePicture = new Picture(panel);
        inactivePicture->setActive(false);
        auto* label = new TextLabel(panel);
        auto* list = new Container(panel);
        auto* inList = list->instantiate<Picture>();
        auto* deep = new Picture(inPanel);

        WebGLUtilities::SetChildImagesStatus(&root, false);
        QVERIFY(!top->enabled());
        QVERIFY(!inPanel->enabled());
        QVERIFY(!inList->enabled());
        QVERIFY(!deep->enabled());
        QVERIFY(underHidden->enabled());      // under an inactive object: not touched
        QVERIFY(inactivePicture->enabled());  // inactive itself: not touched
        QVERIFY(label->active());

        hidden->setActive(true);
        WebGLUtilities::SetChildImagesStatus(&root, true);
        QVERIFY(top->enabled());
        QVERIFY(inPanel->enabled());
        QVERIFY(underHidden->enabled());
        // Starting from the panel limits the change to its subtree, so `top` and `underHidden`
        // keep their state.
        WebGLUtilities::SetChildImagesStatus(panel, false);
        QVERIFY(top->enabled());
        QVERIFY(!inPanel->enabled());
        QVERIFY(!inList->enabled());
        QVERIFY(underHidden->enabled());

        // The object itself counts when it is a picture.
        WebGLUtilities::SetChildImagesStatus(top, false);
        QVERIFY(!top->enabled());
        WebGLUtilities::SetChildImagesStatus(nullptr, true);
    }

    // The name is id, short date, short time, second and millisecond, joined by underscores. For
    // 09:07:04.045 the last two pieces are 4 and 45, with no leading zeros.
    void shortFileName() {
        test::LogRecorder log;
        platform->clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4, 45)));
        // Takes the default locale, so the expected text follows whatever the machine running the
        // test uses.
        const QLocale culture;
        const QString expected = "17_" + culture.toString(QDate(2024, 3, 5), QLocale::ShortFormat) +
                                 "_" + culture.toString(QTime(9, 7, 4, 45), QLocale::ShortFormat) +
                                 "_4_45";
        QCOMPARE(WebGLUtilities::GetShortFileName("17"), expected);
        QCOMPARE(log.lines(), QStringList{"shortFileName: " + expected});
        // The same millisecond gives the same name.
        QCOMPARE(WebGLUtilities::GetShortFileName("17"), expected);
        platform->clock().advance(1);
        QVERIFY(WebGLUtilities::GetShortFileName("17").endsWith("_4_46"));
        platform->clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 0, 0)));
        QVERIFY(WebGLUtilities::GetShortFileName("17").endsWith("_0_0"));
    }

    void shortFileNameReadsTheClockForEachPiece() {
        auto clock = std::make_unique<SteppingClock>(
            QDateTime(QDate(2024, 12, 31), QTime(23, 59, 58, 998)), 1001);
        // Ownership moves to the platform on the next line, so this plain pointer is kept to read
        // the counter afterwards.
        auto* stepping = clock.get();
        Platform::instance().setClock(std::move(clock));
        const QLocale culture;
        // Reads at 23:59:58.998, 23:59:59.999, 00:00:01.000 (next day), 00:00:02.001.
        const QString expected =
            "3_" + culture.toString(QDate(2024, 12, 31), QLocale::ShortFormat) + "_" +
            culture.toString(QTime(23, 59, 59, 999), QLocale::ShortFormat) + "_1_1";
        QCOMPARE(WebGLUtilities::GetShortFileName("3"), expected);
        QCOMPARE(stepping->reads, 4);
    }

    // Slashes and colons from the locale's short formats stay in the name; they are not replaced.
    void shortFileNameKeepsSeparators() {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        platform->clock().setNow(QDateTime(QDate(2024, 3, 5), QTime(9, 7, 4, 45)));
        const QString name = WebGLUtilities::GetShortFileName("12");
        // Reset before the check, because a failing QVERIFY2 returns at once and would leave
        // Spanish as the default for later tests.
        QLocale::setDefault(QLocale::c());
        QVERIFY2(name.startsWith("12_5/3/24_9:07_4_45"), qPrintable(name));
    }

    // The day has two digits, the month name is Spanish and lower case, and the time of day is
    // left out. No Spanish default locale is set here, so the month names must not depend on it.
    void formatedDateText() {
        QCOMPARE(WebGLUtilities::GetFormatedDateText(QDateTime(QDate(2021, 3, 4), QTime(15, 0))),
                 QString("04 de marzo, 2021"));
        QCOMPARE(WebGLUtilities::GetFormatedDateText(QDate(2022, 1, 1)),
                 QString("01 de enero, 2022"));
        QCOMPARE(WebGLUtilities::GetFormatedDateText(QDate(2024, 3, 5)),
                 QString("05 de marzo, 2024"));
        QCOMPARE(WebGLUtilities::GetFormatedDateText(QDate(2023, 9, 30)),
                 QString("30 de septiembre, 2023"));
    }

  private:
    std::unique_ptr<test::TestPlatform> platform;
};

QTEST_GUILESS_MAIN(WebGLUtilitiesTest)
#include "tst_webgl_utilities.moc"
