// Memory of the gallery with a thousand items: resident memory idle on the wall, then with the
// gallery open, every cell created and the grid scrolled from top to bottom. Also how soon the
// first screenful is drawn: the first swapped frame at whose synchronisation every cell inside the
// grid's viewport shows its loaded thumbnail.
//   bench-gallery-memory [items=1000] [stepPauseMs=40]
// The server shares `items` more pictures with the demo family (thumbnails of the 64 demo
// pictures in turn), newer than the seeded ones, so the first page of the gallery is all of them.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>

#include "AppBenchSupport.h"
#include "gallery/GaleryManager.h"
#include "runtime/PictureStore.h"
#include "runtime/Scene.h"
#include "session/PanelNavigationManager.h"

using namespace jardin;

namespace {

double mib(long kib) {
    return kib / 1024.0;
}

// Counts the cells whose picture has arrived, as a cell can exist before its thumbnail does. It
// walks all thumbnails at each call, so polling it costs more the larger the gallery.
int cellsWithPicture(GaleryManager& gallery) {
    int count = 0;
    for (GaleryThumbnail* cell : gallery.galeryThumbnails())
        if (cell->thumbnailImage()->storedPicture())
            ++count;
    return count;
}

// True when the cells in the grid's viewport fill it and each shows its loaded picture.
bool firstScreenfulReady(QQuickItem* grid) {
    // The grid is null until it is on screen; that means not ready yet, and the next
    // synchronisation asks again.
    if (!grid)
        return false;
    // The cells are children of the grid's content item, and their positions are in its
    // coordinates. That is why they are compared with contentY and not with the window.
    auto* content = grid->property("contentItem").value<QQuickItem*>();
    if (!content)
        return false;
    const qreal top = grid->property("contentY").toReal();
    const qreal bottom = top + grid->height();
    qreal covered = top;
    int cells = 0;
    for (QQuickItem* cell : content->childItems()) {
        // Cells that merely touch an edge are left out: with a viewport from 0 to 600, one
        // starting at y 600 or ending at y 0 does not count.
        if (!cell->isVisible() || cell->y() + cell->height() <= top || cell->y() >= bottom)
            continue;
        QQuickItem* image = nullptr;
        for (QQuickItem* child : cell->childItems())
            if (child->objectName().startsWith(QLatin1String("galleryThumbnailImage_")))
                image = child;
        if (!image)
            continue;  // not a cell
        // One visible cell that is still loading is enough to refuse the whole screenful.
        if (image->property("status").toInt() != 1 /* Image.Ready */)
            return false;
        ++cells;
        // Keeps the lowest bottom edge reached so far. This measures how far down the cells
        // extend, not whether there are gaps between them.
        covered = std::max(covered, cell->y() + cell->height());
    }
    // One pixel of tolerance absorbs fractional cell heights: for a bottom of 600, cells reaching
    // 599.5 pass and cells reaching 590 do not. At least one cell is required, so an empty grid is
    // not ready.
    return cells > 0 && covered >= bottom - 1;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    // Unlike the item count, the pause may be 0.
    const int pauseMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 40;

    server::DemoServer::Options options;
    options.extraGalleryItems = items;
    AppBenchSupport bench(options);
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    bench.waitShown(QStringLiteral("postCard"));
    bench.idle(3000);
    // Read after the wall has settled and before the gallery opens, as the baseline for the
    // figures that follow.
    const long wallRss = AppBenchSupport::residentKiB();
    const long wallPeak = AppBenchSupport::peakResidentKiB();
    std::printf(
        "idle on the wall: RSS %.1f MiB (peak so far %.1f MiB), picture store %d "
        "pictures, %.1f MiB\n",
        mib(wallRss), mib(wallPeak), PictureStore::instance().count(),
        PictureStore::instance().bytes() / 1048576.0);

    QElapsedTimer clock;
    double screenfulMs = -1;
    bool screenfulInFrame = false;
    // The connection is kept so that it can be cut once the screenful has been timed; otherwise
    // the walk over the cells would go on being wired to every frame of the scroll.
    const auto sync = QObject::connect(&bench.window(), &QQuickWindow::beforeSynchronizing, [&] {
        // Latches at the first synchronisation that finds the screenful complete; the swap handler
        // below then takes the time of that same frame.
        if (screenfulMs < 0 && !screenfulInFrame)
            screenfulInFrame = firstScreenfulReady(bench.shown(QStringLiteral("galleryGrid")));
    });
    const auto swap = QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
        if (screenfulInFrame && screenfulMs < 0)
            screenfulMs = clock.nsecsElapsed() / 1e6;
    });
    // The handlers are connected and the clock runs before the panel is switched, so the first
    // frame of the gallery is already covered.
    clock.start();
    bench.navigation()->ShowPanel(QStringLiteral("gallery"));
    // If no manager is found, cells stays null and the error below reports 0 cells.
    auto* gallery = Scene::find<GaleryManager>();
    Container* cells = gallery ? gallery->thumbnailsParent() : nullptr;
    // The family has seeded pictures besides the extra ones, so the count may pass the number
    // asked for; hence at least, not equal. Creating the cells may take up to three minutes.
    if (!cells || !bench.waitFor([&] { return cells->count() >= items; }, 180000)) {
        std::fprintf(stderr, "the gallery made %d of %d cells\n", cells ? cells->count() : 0,
                     items);
        return 1;
    }
    const double cellsMs = clock.nsecsElapsed() / 1e6;
    // Running out of time here is not an error: screenfulMs stays -1 and is printed as such.
    bench.waitFor([&] { return screenfulMs >= 0; }, 60000);
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    std::printf("first screenful drawn after %.0f ms\n", screenfulMs);
    // Also not fatal on timeout; the line printed below gives the number of cells that did get
    // their thumbnail.
    bench.waitFor([&] { return cellsWithPicture(*gallery) >= items; }, 60000);
    const double picturesMs = clock.nsecsElapsed() / 1e6;
    const long cellsRss = AppBenchSupport::residentKiB();
    std::printf(
        "gallery open: %d cells in %.0f ms, %d with their thumbnail after %.0f ms; RSS "
        "%.1f MiB, picture store %d pictures, %.1f MiB\n",
        cells->count(), cellsMs, cellsWithPicture(*gallery), picturesMs, mib(cellsRss),
        PictureStore::instance().count(), PictureStore::instance().bytes() / 1048576.0);

    QQuickItem* grid = bench.shown(QStringLiteral("galleryGrid"));
    if (!grid) {
        std::fprintf(stderr, "no gallery grid on screen\n");
        return 1;
    }
    const qreal viewport = grid->height();
    // The furthest contentY: 12000 px of content in an 800 px viewport scroll to 11200.
    const qreal end = grid->property("contentHeight").toReal() - viewport;
    int steps = 0;
    long maxRss = cellsRss;
    int maxDelegates = 0;
    QQuickItem* content = grid->property("contentItem").value<QQuickItem*>();
    // Steps of half a viewport let each row be on screen in more than one step. With a viewport of
    // 800 and an end of 1200 the stops are 0, 400, 800 and 1200. Content shorter than the viewport
    // makes the end negative, and the loop stops after one step.
    for (qreal y = 0;; y = std::min(end, y + viewport / 2)) {
        grid->setProperty("contentY", y);
        bench.idle(pauseMs);
        ++steps;
        maxRss = std::max(maxRss, AppBenchSupport::residentKiB());
        // Counts all children of the content item, so helper items other than cells are included
        // in the figure.
        if (content)
            maxDelegates = std::max(maxDelegates, static_cast<int>(content->childItems().size()));
        if (y >= end)
            break;
    }
    bench.idle(500);
    // The kernel's high-water mark for the whole life of the process. It also catches peaks
    // between the samples taken while scrolling, so the goal is judged by this and not by maxRss.
    const long peak = AppBenchSupport::peakResidentKiB();
    // An empty gallery, or a first cell without its picture, gives a null reference, printed as
    // 0x0.
    const PictureRef sample =
        gallery->galeryThumbnails().isEmpty()
            ? PictureRef()
            : gallery->galeryThumbnails().constFirst()->thumbnailImage()->storedPicture();
    std::printf(
        "scrolled %.0f px in %d steps: RSS now %.1f MiB (highest sampled %.1f MiB), at most "
        "%d grid delegates alive, a stored thumbnail is %dx%d\n",
        end, steps, mib(AppBenchSupport::residentKiB()), mib(maxRss), maxDelegates,
        sample ? sample->image.width() : 0, sample ? sample->image.height() : 0);

    // The limit is 250 * 1024 = 256000 KiB, and reaching it exactly counts as missed. The verdict
    // is text alone: the exit code is 0 either way.
    std::printf(
        "Gallery memory with %d items: RSS %.1f MiB idle on the wall; peak RSS (VmHWM) %.1f MiB "
        "after opening the gallery and scrolling it top to bottom (goal: under 250 MiB, %s); the "
        "picture store holds %d pictures, %.1f MiB.\n",
        items, mib(wallRss), mib(peak), peak < 250 * 1024 ? "met" : "missed",
        PictureStore::instance().count(), PictureStore::instance().bytes() / 1048576.0);
    return 0;
}
