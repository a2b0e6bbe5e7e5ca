#pragma once

#include <QString>

class QQuickWindow;

namespace jardin {

// Signs in as the demo family through the real login panel and saves a screenshot of each step
// into a folder, then quits: 0 when every step was reached, 1 on time-out.
class DemoScreenshots {
  public:
    static void start(QQuickWindow* window, const QString& folder);
};

}  // namespace jardin
