#pragma once

#include <QString>

#include "runtime/Component.h"

namespace jardin {

// Opens the scene's viewer on a video; its frame capture step captures nothing yet.
class ExtractVideoFrame : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit ExtractVideoFrame(QObject* parent = nullptr) : Component(parent) {}

    Q_INVOKABLE void InitVideo(const QString& videoURL);

  private:
    Routine captureFrameRoutine();
};

}  // namespace jardin
