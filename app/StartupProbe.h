#pragma once

class QQuickWindow;

namespace jardin {

// For start-up measurements: prints "shown" on the first frame on screen that shows the login
// panel, then quits.
class StartupProbe {
  public:
    static void start(QQuickWindow* window);
};

}  // namespace jardin
