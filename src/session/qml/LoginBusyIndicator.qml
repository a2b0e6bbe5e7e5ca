import QtQuick
import QtQuick.Controls

// The login button's indicator while the login runs. The login panel loads it by URL: declared
// in the panel, its control's QML would be loaded before the first frame.
BusyIndicator {
    objectName: "loginBusy"
}
