import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Session
import Jardin.Ui
import Jardin.Authoring

// The family post editor scene: a family writes a post of its own and returns to the wall.
Page {
    id: scene
    objectName: "createParentPostScene"
    Material.background: Theme.background

    SystemManagers {}

    SafeAreaItem {
        FamilyPostEditor {
            objectName: "familyPostEditor"
            anchors.fill: parent
            backScene: "AppScene"
        }
        SignInSheet {
            anchors.fill: parent
            z: 80
        }
    }
}
