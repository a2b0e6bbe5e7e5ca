pragma Singleton
import QtQuick

// Colours, sizes and fonts of the whole app. Views take every colour from here.
QtObject {
    // Brand
    readonly property color primary: "#2E7D5B"
    readonly property color primaryDisabled: "#9DBFAE"
    readonly property color primaryPressed: "#26684C"
    readonly property color primarySoft: "#DDEFE6"
    readonly property color primaryWash: "#E8F3EE"
    readonly property color accent: "#F9A825"
    readonly property color textOnPrimary: "white"
    readonly property color textOnPrimarySoft: "#D7EBE0"
    readonly property color primaryCircle: "#E8F5EE"

    // Surfaces
    readonly property color background: "#F4F7F5"
    readonly property color surface: "white"
    readonly property color surfaceRaised: "#FBFDFC"
    readonly property color surfacePressed: "#EEF3F0"
    readonly property color surfaceMuted: "#EEF2F0"
    readonly property color placeholder: "#ECEFF1"
    readonly property color navigationBar: "#EAF2EE"
    readonly property color navigationSelected: "#CFE9DC"
    readonly property color snackbar: "#323232"
    readonly property color console: "#212121"

    // Lines
    readonly property color divider: "#D5E0DA"
    readonly property color dividerSoft: "#DDE4E0"
    readonly property color cardBorder: "#E3E8E5"
    readonly property color entryBorder: "#E3E9E6"
    readonly property color handle: "#C4CEC9"
    readonly property color indicatorIdle: "#C9D3CE"
    readonly property color shadow: "#22000000"

    // Text and icons
    readonly property color textStrong: "#1F3B2F"
    readonly property color textBody: "#1F2A25"
    readonly property color textSecondary: "#5F6B66"
    readonly property color textHint: "#8A948F"
    readonly property color textFaint: "#9AA5A0"
    readonly property color iconMuted: "#6B7570"
    readonly property color iconInactive: "#5B6661"
    readonly property color iconMenu: "#49544F"
    readonly property color iconPlaceholder: "#8A9791"
    readonly property color iconDisabled: "#B7C3BD"
    readonly property color error: "#C62828"
    readonly property color alertDot: "#E53935"

    // Kinds of news
    readonly property color newsMessages: "#1E88E5"
    readonly property color newsMessagesWash: "#DCEBFA"
    readonly property color newsEvents: "#EF6C00"
    readonly property color newsEventsWash: "#FDEBD9"
    readonly property color newsOther: "#607D8B"

    // Over pictures and video
    readonly property color scrimStrong: "#B3000000"
    readonly property color scrim: "#99000000"
    readonly property color scrimLight: "#66000000"
    readonly property color glass: "#CCFFFFFF"
    readonly property color glassLight: "#99FFFFFF"
    readonly property color consoleOutline: "#FFFFFF"
    readonly property color menuScrim: "#52000000"
    readonly property color viewerBackground: "black"
    readonly property color none: "transparent"

    // Conversations
    readonly property color conversationUnread: "#2E7D5B"
    readonly property color conversationUnreadPressed: "#276B4E"
    readonly property color bubbleOwn: "#D3EEDF"
    readonly property color bubbleOther: "white"
    readonly property color bubbleChip: "#0F2E7D5B"
    readonly property color bubbleChipOther: "#EEF3F0"
    readonly property color composerField: "#F1F4F2"

    // Fonts and sizes
    // The bundled icon font, registered under a name of its own (app/BundledFonts.h).
    readonly property string iconFont: "JardinIconFont"
    readonly property string textFont: "Roboto"
    readonly property int iconSize: 24
    readonly property int iconSizeLarge: 48
    readonly property int touchTarget: 48
    readonly property int cornerRadius: 8
    readonly property int titleSize: 20
    readonly property int bodySize: 15
    readonly property int captionSize: 12
    readonly property int topBarHeight: 56
    readonly property int navigationBarHeight: 72
    // Longest texts the login fields take.
    readonly property int emailLength: 254
    readonly property int passwordLength: 128

    // Calendar, content library and profile
    readonly property color calendarToday: "#2E7D5B"
    readonly property color calendarMarker: "#EF6C00"
    readonly property color calendarWeekday: "#7A8781"
    readonly property color favorite: "#E53935"
    readonly property color contentSongs: "#FFE0B2"
    readonly property color contentStories: "#D1C4E9"
    readonly property color contentGames: "#C8E6C9"
    readonly property color contentEnglish: "#BBDEFB"
    readonly property color contentFavorites: "#F8BBD0"
    readonly property color contentTag: "#EEF3F0"
}
