import QtQuick
import QtQuick.Controls

// A glyph of the icon font, named by its ligature ("mail_outline", "logout", ...).
Label {
    textFormat: Text.PlainText
    font.family: Theme.iconFont
    font.pixelSize: Theme.iconSize
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
