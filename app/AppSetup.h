#pragma once

namespace jardin {

// What the app and its end-to-end tests set up before loading the main window.
class AppSetup {
  public:
    // Application and organisation names (they place the settings) and the version.
    static void setApplicationInfo();
    // The scenes by name, for the scene loader.
    static void registerScenes();
    // Roboto and the Material icons font from the system's font folders.
    static void loadFonts();
    // Whether the on-screen log console is shown: the command-line flag or the stored setting
    // "showLogConsole"; off otherwise.
    static bool showLogConsole(bool flagGiven);
};

}  // namespace jardin
