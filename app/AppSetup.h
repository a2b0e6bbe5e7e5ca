#pragma once

class QQuickWindow;

namespace jardin {

// What the app and its end-to-end tests set up before loading the main window.
class AppSetup {
  public:
    // Application and organisation names (they place the settings) and the version.
    static void setApplicationInfo();
    // The scenes by name, for the scene loader.
    static void registerScenes();
    // Roboto Regular and the Material icons font from the app's resources: what the login
    // panel's first frame needs.
    static void loadFonts();
    // Keeps the credential store's jobs waiting (the keychain's libraries and D-Bus connection)
    // until finishAfterFirstFrame releases it. Called before the main window is loaded.
    static void holdCredentialStore();
    // Once `window` has drawn its first frame: remembers its fonts (FirstFrameFonts), then the
    // other Roboto weights and the credential store.
    static void finishAfterFirstFrame(QQuickWindow* window);
    // Whether the on-screen log console is shown: the command-line flag or the stored setting
    // "showLogConsole"; off otherwise.
    static bool showLogConsole(bool flagGiven);
};

}  // namespace jardin
