/*
 * Hands the engine a provider made by PictureStore, which the engine owns from then on.
 */
#include "app/ImageProviders.h"

#include <QQmlEngine>

#include "runtime/PictureStore.h"

namespace jardin {

void registerImageProviders(QQmlEngine& engine) {
    engine.addImageProvider(QStringLiteral("pictures"), PictureStore::createProvider());
}

}  // namespace jardin
