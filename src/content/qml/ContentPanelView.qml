import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Jardin.Runtime as JR
import Jardin.Session
import Jardin.Ui
import Jardin.Content

// The content library panel: the main menu of large buttons, the groups of subcategory buttons
// and the list of content cards, with a back arrow and the subtitle above them. ContentUI decides
// what is shown; ContentManager fills the cards.
Item {
    id: root

    readonly property PanelObject panelObject: panel
    readonly property ContentManager contentManager: manager
    readonly property ContentUI contentUI: menu
    property alias panelID: panel.panelID

    visible: panelRoot.active

    JR.ViewObject {
        id: panelRoot
        active: false
    }
    JR.ViewObject { id: mainButtons }
    JR.TextLabel { id: subTitleModel; active: false }
    JR.Button { id: backAdvanced; active: false }
    JR.Button { id: backSubcategories; active: false }
    JR.ViewObject { id: cardList; active: false }
    JR.ViewObject { id: entertainmentGroup; active: false }
    JR.ViewObject { id: familiesGroup; active: false }
    JR.ViewObject { id: warning; active: false }
    // Songs, stories, games, English and favourites are entertainment; the rest recommendations.
    JR.Container { id: entertainCards; active: menu.mode >= 1 && menu.mode <= 5 }
    JR.Container { id: recommendationCards; active: menu.mode > 5 }

    PanelObject {
        id: panel
        viewObject: panelRoot
    }
    ContentManager {
        id: manager
        viewObject: panelRoot
        categoryId: 1
        entertainContent: entertainCards
        recomendationsContent: recommendationCards
        contentWarning: warning
        loadingIcon: loading.viewObject
        favoriteSprites: ["favorite_border", "favorite"]
        backgroundSprites: [Theme.contentSongs, Theme.contentStories, Theme.contentGames,
            Theme.contentEnglish, Theme.contentFavorites]
        iconsList: [
            { name: "music", image: "music_note" },
            { name: "book", image: "menu_book" },
            { name: "game", image: "extension" },
            { name: "english", image: "translate" },
            { name: "activity", image: "palette" },
            { name: "family", image: "family_restroom" },
            { name: "health", image: "health_and_safety" },
            { name: "video", image: "smart_display" },
            { name: "link", image: "public" },
            { name: "favorite", image: "favorite" }
        ]
    }
    ContentUI {
        id: menu
        viewObject: panelRoot
        btns: mainButtons
        subTitle: subTitleModel
        backButtonAdvanced: backAdvanced
        backButtonSubcategories: backSubcategories
        scrollView: cardList
        entertainmentManager: manager
        subCategories: [entertainmentGroup, familiesGroup]
    }

    // A subcategory button: names the list and lists it.
    component SubcategoryButton: ContentMenuButton {
        property int subcategory
        objectName: "contentSubcategory_" + subcategory
        onClicked: {
            menu.AssignSubTitle(title)
            menu.SelectMode(subcategory)
            menu.TurnOffSubcategories()
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            objectName: "contentHeader"
            Layout.fillWidth: true
            Layout.preferredHeight: Theme.touchTarget + 8
            visible: backAdvanced.active || backSubcategories.active || subTitleModel.active
            spacing: 0
            ToolButton {
                objectName: "contentBackButton"
                Accessible.name: "Volver"
                visible: backAdvanced.active
                implicitWidth: Theme.touchTarget
                implicitHeight: Theme.touchTarget
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: "arrow_back"
                    font.family: Theme.iconFont
                    font.pixelSize: 24
                    color: Theme.iconMenu
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: backAdvanced.click()
            }
            ToolButton {
                objectName: "contentBackToSubcategoriesButton"
                Accessible.name: "Volver"
                visible: backSubcategories.active
                implicitWidth: Theme.touchTarget
                implicitHeight: Theme.touchTarget
                contentItem: Label {
                    textFormat: Text.PlainText
                    text: "arrow_back"
                    font.family: Theme.iconFont
                    font.pixelSize: 24
                    color: Theme.iconMenu
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: backSubcategories.click()
            }
            Label {
                textFormat: Text.PlainText
                objectName: "contentSubTitle"
                Layout.fillWidth: true
                Layout.leftMargin: 4
                visible: subTitleModel.active
                text: subTitleModel.text
                font.pixelSize: 18
                font.weight: Font.Medium
                color: Theme.textStrong
                elide: Text.ElideRight
            }
        }

        // The main menu and the subcategory groups.
        Flickable {
            objectName: "contentMenu"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !cardList.active
            clip: true
            contentWidth: width
            contentHeight: menuColumn.implicitHeight + 32
            boundsBehavior: Flickable.StopAtBounds

            ColumnLayout {
                id: menuColumn
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 12

                Label {
                    textFormat: Text.PlainText
                    visible: mainButtons.active
                    Layout.fillWidth: true
                    text: "Material para compartir con los niños y para las familias."
                    color: Theme.textSecondary
                    wrapMode: Text.WordWrap
                }
                ContentMenuButton {
                    objectName: "contentMenu_entertainment"
                    visible: mainButtons.active
                    glyph: "child_care"
                    title: "Entretención"
                    hint: "Canciones, cuentos, juegos e inglés"
                    wash: Theme.contentSongs
                    onClicked: {
                        menu.AssignSubTitle(title)
                        menu.ShowSubcategoryButtons(0)
                    }
                }
                ContentMenuButton {
                    objectName: "contentMenu_families"
                    visible: mainButtons.active
                    glyph: "family_restroom"
                    title: "Para las familias"
                    hint: "Actividades, crianza y salud"
                    wash: Theme.contentGames
                    onClicked: {
                        menu.AssignSubTitle(title)
                        menu.ShowSubcategoryButtons(1)
                    }
                }
                ContentMenuButton {
                    objectName: "contentMenu_favorites"
                    visible: mainButtons.active
                    glyph: "favorite"
                    title: "Favoritos"
                    hint: "Lo que guardaste con el corazón"
                    wash: Theme.contentFavorites
                    onClicked: {
                        menu.AssignSubTitle(title)
                        menu.SelectMode(5)
                    }
                }

                SubcategoryButton {
                    visible: entertainmentGroup.active
                    subcategory: 1; glyph: "music_note"; title: "Canciones"; wash: Theme.contentSongs
                }
                SubcategoryButton {
                    visible: entertainmentGroup.active
                    subcategory: 2; glyph: "menu_book"; title: "Cuentos"; wash: Theme.contentStories
                }
                SubcategoryButton {
                    visible: entertainmentGroup.active
                    subcategory: 3; glyph: "extension"; title: "Juegos"; wash: Theme.contentGames
                }
                SubcategoryButton {
                    visible: entertainmentGroup.active
                    subcategory: 4; glyph: "translate"; title: "Inglés"; wash: Theme.contentEnglish
                }
                SubcategoryButton {
                    visible: familiesGroup.active
                    subcategory: 6; glyph: "palette"; title: "Actividades"; wash: Theme.contentSongs
                }
                SubcategoryButton {
                    visible: familiesGroup.active
                    subcategory: 7; glyph: "family_restroom"; title: "Crianza"; wash: Theme.contentStories
                }
                SubcategoryButton {
                    visible: familiesGroup.active
                    subcategory: 8; glyph: "health_and_safety"; title: "Salud"; wash: Theme.contentGames
                }
            }
        }

        // The cards of the subcategory listed.
        ListView {
            id: cards
            objectName: "contentList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: cardList.active
            clip: true
            topMargin: 4
            bottomMargin: 12
            model: entertainCards.active ? entertainCards.model : recommendationCards.model
            delegate: ContentCardView {
                required property ContentPost object
                card: object
                width: ListView.view.width
            }
            ScrollBar.vertical: ScrollBar {}

            Label {
                textFormat: Text.PlainText
                objectName: "contentWarning"
                anchors.centerIn: parent
                width: parent.width - 64
                visible: warning.active && !loading.active
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                text: menu.mode === 5 ? "Todavía no tienes favoritos. Toca el corazón de un contenido para guardarlo aquí."
                                      : "Aún no hay contenidos en esta sección."
                color: Theme.textHint
            }
        }
    }

    LoadingIconView {
        id: loading
        anchors.centerIn: parent
    }
}
