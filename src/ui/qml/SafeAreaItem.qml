import QtQuick
import Jardin.Ui

// Spans the device's safe area of its parent; children go inside it.
Item {
    id: root

    x: parent ? parent.width * fitter.minAnchor.x : 0
    y: parent ? parent.height * fitter.minAnchor.y : 0
    width: parent ? parent.width * (fitter.maxAnchor.x - fitter.minAnchor.x) : 0
    height: parent ? parent.height * (fitter.maxAnchor.y - fitter.minAnchor.y) : 0

    SafeArea {
        id: fitter
    }
}
