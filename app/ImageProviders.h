#pragma once

class QQmlEngine;

namespace jardin {

// Serves the pictures the view elements hold as image://pictures/<id>; call before loading QML.
void registerImageProviders(QQmlEngine& engine);

}  // namespace jardin
