// Memory of the gallery with a thousand items: resident memory idle on the wall, then with the
// gallery open, every cell created and the grid scrolled from top to bottom. Also how soon the
// first screenful is drawn: the first swapped frame at whose synchronisation every cell inside the
// grid's viewport shows its loaded thumbnail.
//   bench-gallery-memory [items=1000] [stepPauseMs=40] [runs=2]
// The server shares `items` more pictures with the demo family (thumbnails of the 64 demo
// pictures in turn), newer than the seeded ones, so the first page of the gallery is all of them.
// Then the gallery at `items` and ten times as many, measured alternately `runs` times (two
// servers, the app pointed at one and then the other): from showing the panel to the first
// screenful drawn, to the last item's cell reached by scrolling to the end again and again, the
// longest stall of the interface thread in between and the peak memory (VmHWM, started anew at
// each run); the large size's figures are set against the small one's.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppBenchSupport.h"
#include "Median.h"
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

// The demo items with a cell beyond the extra pictures: 64 pictures and the clip.
constexpr int kDemoCells = 65;
constexpr const char* kTokenSecret = "bench-gallery-memory";  // one session for both servers

// What one size gives over the runs.
struct Size {
    QString baseUrl;
    int items = 0;
    std::vector<double> screenful, end, stall, peakMiB;
    int reached = 0;  // cells of the latest run
};

// Shows the gallery at one size, keeps scrolling its grid to the end until every item has its
// cell, then leaves it.
bool measureRun(AppBenchSupport& bench, Size& size, int pauseMs) {
    AppBenchSupport::pointServicesAt(size.baseUrl);
    bench.navigation()->ShowPanel(QStringLiteral("wall"));
    bench.idle(1000);
    AppBenchSupport::resetPeakResident();
    QElapsedTimer clock;
    double screenfulMs = -1;
    bool screenfulInFrame = false;
    const auto sync = QObject::connect(&bench.window(), &QQuickWindow::beforeSynchronizing, [&] {
        if (screenfulMs < 0 && !screenfulInFrame)
            screenfulInFrame = firstScreenfulReady(bench.shown(QStringLiteral("galleryGrid")));
    });
    const auto swap = QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
        if (screenfulInFrame && screenfulMs < 0)
            screenfulMs = clock.nsecsElapsed() / 1e6;
    });
    StallWatch stall;
    clock.start();
    bench.navigation()->ShowPanel(QStringLiteral("gallery"));
    auto* gallery = Scene::find<GaleryManager>();
    Container* cells = gallery ? gallery->thumbnailsParent() : nullptr;
    const int wanted = size.items + kDemoCells;
    const bool shown = bench.waitFor([&] { return screenfulMs >= 0; }, 60000);
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    if (!cells || !shown)
        return false;
    QQuickItem* grid = bench.shown(QStringLiteral("galleryGrid"));
    // Given up when no cell came for ten seconds of scrolling to the end.
    QElapsedTimer patience;
    patience.start();
    for (int seen = 0; grid && cells->count() < wanted && patience.elapsed() < 10000;) {
        grid->setProperty("contentY", std::max<qreal>(0, grid->property("contentHeight").toReal() -
                                                             grid->height()));
        bench.idle(pauseMs);
        if (cells->count() != seen) {
            seen = cells->count();
            patience.restart();
        }
    }
    size.reached = cells->count();
    size.screenful.push_back(screenfulMs);
    size.end.push_back(size.reached >= wanted ? clock.nsecsElapsed() / 1e6 : -1);
    size.stall.push_back(stall.longest);
    size.peakMiB.push_back(mib(AppBenchSupport::peakResidentKiB()));
    bench.navigation()->ShowPanel(QStringLiteral("wall"));
    return true;
}

void printFigure(const char* what, const char* unit, const std::vector<double>& small,
                 const std::vector<double>& large) {
    const double smallValue = median(small), largeValue = median(large);
    if (smallValue < 0 || largeValue < 0) {
        std::printf("  %-32s %10s %10s\n", what, smallValue < 0 ? "not reached" : "",
                    largeValue < 0 ? "not reached" : "");
        return;
    }
    std::printf("  %-32s %8.1f %-3s %8.1f %-3s x%5.2f\n", what, smallValue, unit, largeValue, unit,
                largeValue / std::max(smallValue, 0.001));
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int items = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    const int pauseMs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 40;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 2;

    server::DemoServer::Options options;
    options.tokenSecret = kTokenSecret;
    options.extraGalleryItems = items;
    AppBenchSupport bench(options);
    options.extraGalleryItems = items * 10;
    server::DemoServer largeServer(options);
    if (!largeServer.start() || !bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    bench.waitShown(QStringLiteral("postCard"));
    bench.idle(3000);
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
    const auto sync = QObject::connect(&bench.window(), &QQuickWindow::beforeSynchronizing, [&] {
        if (screenfulMs < 0 && !screenfulInFrame)
            screenfulInFrame = firstScreenfulReady(bench.shown(QStringLiteral("galleryGrid")));
    });
    const auto swap = QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
        if (screenfulInFrame && screenfulMs < 0)
            screenfulMs = clock.nsecsElapsed() / 1e6;
    });
    clock.start();
    bench.navigation()->ShowPanel(QStringLiteral("gallery"));
    auto* gallery = Scene::find<GaleryManager>();
    Container* cells = gallery ? gallery->thumbnailsParent() : nullptr;
    if (!cells || !bench.waitFor([&] { return cells->count() >= items; }, 180000)) {
        std::fprintf(stderr, "the gallery made %d of %d cells\n", cells ? cells->count() : 0,
                     items);
        return 1;
    }
    const double cellsMs = clock.nsecsElapsed() / 1e6;
    bench.waitFor([&] { return screenfulMs >= 0; }, 60000);
    QObject::disconnect(sync);
    QObject::disconnect(swap);
    std::printf("first screenful drawn after %.0f ms\n", screenfulMs);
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
    const qreal end = grid->property("contentHeight").toReal() - viewport;
    int steps = 0;
    long maxRss = cellsRss;
    int maxDelegates = 0;
    QQuickItem* content = grid->property("contentItem").value<QQuickItem*>();
    for (qreal y = 0;; y = std::min(end, y + viewport / 2)) {
        grid->setProperty("contentY", y);
        bench.idle(pauseMs);
        ++steps;
        maxRss = std::max(maxRss, AppBenchSupport::residentKiB());
        if (content)
            maxDelegates = std::max(maxDelegates, static_cast<int>(content->childItems().size()));
        if (y >= end)
            break;
    }
    bench.idle(500);
    const long peak = AppBenchSupport::peakResidentKiB();
    const PictureRef sample =
        gallery->galeryThumbnails().isEmpty()
            ? PictureRef()
            : gallery->galeryThumbnails().constFirst()->thumbnailImage()->storedPicture();
    std::printf(
        "scrolled %.0f px in %d steps: RSS now %.1f MiB (highest sampled %.1f MiB), at most "
        "%d grid delegates alive, a stored thumbnail is %dx%d\n",
        end, steps, mib(AppBenchSupport::residentKiB()), mib(maxRss), maxDelegates,
        sample ? sample->image.width() : 0, sample ? sample->image.height() : 0);

    std::printf(
        "Gallery memory with %d items: RSS %.1f MiB idle on the wall; peak RSS (VmHWM) %.1f MiB "
        "after opening the gallery and scrolling it top to bottom (goal: under 250 MiB, %s); the "
        "picture store holds %d pictures, %.1f MiB.\n",
        items, mib(wallRss), mib(peak), peak < 250 * 1024 ? "met" : "missed",
        PictureStore::instance().count(), PictureStore::instance().bytes() / 1048576.0);

    Size small, large;
    small.baseUrl = bench.baseUrl();
    small.items = items;
    large.baseUrl = QString::fromStdString(largeServer.baseUrl());
    large.items = items * 10;
    for (int run = 0; run < runs; ++run) {
        for (Size* size : {&small, &large}) {
            if (!measureRun(bench, *size, pauseMs)) {
                std::fprintf(stderr, "the gallery of %d items did not show\n", size->items);
                return 1;
            }
        }
    }
    std::printf("%d runs alternating, median            %d items     %d items\n", runs,
                small.items + kDemoCells, large.items + kDemoCells);
    std::printf("  %-32s %10d     %10d\n", "cells reached", small.reached, large.reached);
    printFigure("to the first screenful", "ms", small.screenful, large.screenful);
    printFigure("to the last item's cell", "ms", small.end, large.end);
    printFigure("longest stall", "ms", small.stall, large.stall);
    printFigure("peak memory (VmHWM)", "MiB", small.peakMiB, large.peakMiB);
    return 0;
}
