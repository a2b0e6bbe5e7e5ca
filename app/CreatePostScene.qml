import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Jardin.Session
import Jardin.Ui

// The staff scene. Its frame (top bar, panels, bottom navigation) is created asynchronously, so
// the scene's first frame is drawn at once.
Page {
    id: scene
    objectName: "createPostScene"
    Material.background: Theme.background

    SystemManagers {
        deletePanel: staffFrame.item ? staffFrame.item.deletePanel : null
        mobileAttachFile: staffFrame.item ? staffFrame.item.mobileAttachFile : null
    }
    TeacherTopBarManager { id: teacherTopBar }

    SafeAreaItem {
        // Loaded by URL, so its modules are loaded after the scene's first frame too.
        Loader {
            id: staffFrame
            objectName: "staffFrameLoader"
            anchors.fill: parent
            asynchronous: true
            // The item is in the tree while it is being built; it shows once complete.
            visible: status === Loader.Ready
            Component.onCompleted: setSource("StaffFrame.qml", { topBar: teacherTopBar })
        }
        SignInSheet {
            anchors.fill: parent
            z: 80
        }
    }
}
