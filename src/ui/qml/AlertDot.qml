import QtQuick
import Jardin.Runtime as JR
import Jardin.Ui

// A small red mark that follows a view object's `active`.
Rectangle {
    property JR.ViewObject model

    width: 10
    height: 10
    radius: 5
    color: Theme.alertDot
    border.color: Theme.surface
    border.width: 1.5
    visible: model ? model.active : false
}
