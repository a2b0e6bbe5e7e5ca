#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "runtime/PictureStore.h"
#include "runtime/view/Button.h"
#include "runtime/view/Container.h"
#include "runtime/view/Dropdown.h"
#include "runtime/view/Picture.h"
#include "runtime/view/ShownChildrenModel.h"
#include "runtime/view/TextInput.h"

using namespace jardin;

class ViewElementsTest : public QObject {
    Q_OBJECT
  private slots:
    void buttonClickHonoursInteractableAndActive() {
        ViewObject panel;
        auto* button = new Button(&panel);
        int clicks = 0;
        button->onClick().add([&] { ++clicks; });
        button->click();
        button->setInteractable(false);
        button->click();
        button->setInteractable(true);
        panel.setActive(false);
        // Of the three clicks only the first counts: the second meets a button set not
        // interactable, the third a button interactable again but under an inactive parent.
        button->click();
        QCOMPARE(clicks, 1);
    }

    void dropdownCallsListenersOnlyOnChange() {
        Dropdown dropdown;
        QList<int> seen;
        dropdown.onValueChanged().add([&](int v) { seen << v; });
        dropdown.setValue(2);
        dropdown.setValue(2);
        dropdown.setValue(0);
        QCOMPARE(seen, (QList<int>{2, 0}));
        // Told again even though the value stays.
        dropdown.setValueAndNotify(0);
        QCOMPARE(seen, (QList<int>{2, 0, 0}));
        QCOMPARE(dropdown.value(), 0);
    }

    void shownChildrenModelListsTheActiveOnesOncePerTurn() {
        Container container;
        auto* a = container.instantiate<ViewObject>();
        auto* b = container.instantiate<ViewObject>();
        b->setActive(false);
        ShownChildrenModel shown;
        QAbstractItemModelTester tester(&shown,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        shown.setContainer(&container);
        QCOMPARE(shown.rowCount(), 1);
        QCOMPARE(shown.data(shown.index(0, 0), ContainerModel::ObjectRole).value<QObject*>(), a);
        // A burst of switches, entries added later included, is applied on the next turn.
        auto* c = container.instantiate<ViewObject>();
        // A child added while active shows at once; the switches below leave the count at 2 until
        // the event loop turns, and then only `b` is left.
        QCOMPARE(shown.rowCount(), 2);
        a->setActive(false);
        b->setActive(true);
        c->setActive(false);
        QCOMPARE(shown.rowCount(), 2);
        QTRY_COMPARE(shown.rowCount(), 1);
        QCOMPARE(shown.data(shown.index(0, 0), ContainerModel::ObjectRole).value<QObject*>(), b);
        // A removal, unlike a switch, takes effect within the call.
        container.destroy(b);
        QCOMPARE(shown.rowCount(), 0);
    }

    void textInputKeepsCaretInsideText() {
        TextInput input;
        input.setText("hola");
        input.setCaret(10);
        // Caret positions run from 0 to the text's length: 10 becomes 4 for "hola", and shortening
        // the text to "ho" pulls the caret back to 2.
        QCOMPARE(input.caret(), 4);
        input.setText("ho");
        QCOMPARE(input.caret(), 2);
    }

    void containerModelFollowsChildren() {
        Container container;
        QAbstractItemModelTester tester(container.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        auto* a = container.instantiate<ViewObject>();
        auto* b = container.instantiate<Button>();
        auto* c = container.instantiate<ViewObject>();
        QCOMPARE(container.count(), 3);
        QCOMPARE(container.model()
                     ->data(container.model()->index(1, 0), ContainerModel::KindRole)
                     .toString(),
                 QString("Button"));
        container.moveToLast(a);
        QCOMPARE(container.items(), (QList<QObject*>{b, c, a}));
        QCOMPARE(container.siblingIndex(a), 2);
        container.destroy(c);
        QCOMPARE(container.items(), (QList<QObject*>{b, a}));
        delete b;  // deleted from elsewhere: the container forgets it
        QCOMPARE(container.items(), (QList<QObject*>{a}));
        QPointer<QObject> guard(a);
        container.clear();
        QCOMPARE(container.count(), 0);
        // clear() empties the container at once but deletes its children later; with no event loop
        // running here, the deferred deletes have to be delivered by hand before `guard` can
        // become null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard.isNull());
    }

    void pictureStoreFreesAPictureWhenItsLastHolderLetsGo() {
        auto& store = PictureStore::instance();
        const int before = store.count();
        const qint64 bytesBefore = store.bytes();
        Picture shown;
        {
            QImage image(100, 50, QImage::Format_RGB32);
            image.fill(Qt::red);
            shown.setStoredPicture(store.add(image));
            QImage other(10, 10, QImage::Format_RGB32);
            store.add(other);  // nobody keeps this one
        }
        QVERIFY(shown.picture().startsWith("image://pictures/"));
        QCOMPARE(store.count(), before + 1);
        QCOMPARE(store.bytes(), bytesBefore + 100 * 50 * 4);
        const QString id = shown.picture().section('/', -1);
        QVERIFY(store.find(id));
        shown.setPicture(QString());  // no longer shown
        QCOMPARE(store.count(), before);
        QCOMPARE(store.bytes(), bytesBefore);
        QVERIFY(!store.find(id));
    }

    // Thousands of pictures come and go on a long wall: each one leaves the store on its own,
    // without a sweep over the others, and is found by its id among all of them.
    void pictureStoreKeepsManyPicturesFoundByIdAndFreedOneByOne() {
        auto& store = PictureStore::instance();
        const int before = store.count();
        constexpr int kMany = 20000;
        QList<PictureRef> held;
        held.reserve(kMany);
        for (int i = 0; i < kMany; ++i)
            held.push_back(store.add(QImage(1, 1, QImage::Format_RGB32)));
        QCOMPARE(store.count(), before + kMany);
        for (int i = 0; i < kMany; i += 997)
            QCOMPARE(store.find(held[i]->id), held[i]);
        const QString firstId = held.first()->id;
        held.removeFirst();
        QCOMPARE(store.count(), before + kMany - 1);
        QVERIFY(!store.find(firstId));
        held.clear();
        QCOMPARE(store.count(), before);
    }

    void pictureProviderScalesDownToRequestedSize() {
        auto& store = PictureStore::instance();
        QImage image(800, 400, QImage::Format_RGB32);
        image.fill(Qt::blue);
        auto ref = store.add(image);
        std::unique_ptr<QQuickImageProvider> provider(PictureStore::createProvider());
        QSize natural;
        // Fits 800 x 400 into 200 x 200 keeping its proportions, factor 1/4, hence 200 x 100;
        // `natural` reports the size before scaling.
        QImage small = provider->requestImage(ref->id, &natural, QSize(200, 200));
        QCOMPARE(natural, QSize(800, 400));
        QCOMPARE(small.size(), QSize(200, 100));
        QVERIFY(provider->requestImage("missing", &natural, {}).isNull());
    }
};

QTEST_GUILESS_MAIN(ViewElementsTest)
#include "tst_view_elements.moc"
