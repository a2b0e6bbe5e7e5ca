import QtQuick
import QtQuick.Controls
import Jardin.Runtime as R
import Jardin.Ui

// The round "Publicar" button of the wall: it opens the family post editor scene.
RoundButton {
    id: publish
    Accessible.name: "Publicar"
    width: 64
    height: 64
    background: Rectangle {
        radius: width / 2
        color: publish.down ? Theme.primaryPressed : Theme.primary
    }
    contentItem: Icon { text: "edit"; color: Theme.textOnPrimary }
    onClicked: R.SceneLoader.load("CreateParentPostScene")
}
