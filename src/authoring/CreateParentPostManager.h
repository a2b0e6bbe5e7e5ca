#pragma once

#include "authoring/PostCreationScreen.h"

namespace jardin {

// The family post editor: a post of the family's own (the backend decides who sees it), then its
// files one by one; the back control returns to the family scene signed in.
class CreateParentPostManager : public PostCreationScreen {
    Q_OBJECT
    QML_ELEMENT
  public:
    static constexpr int kUploadTimeoutMs = 60'000;

    using PostCreationScreen::PostCreationScreen;

    Q_INVOKABLE void BackToAppScene(const QString& sceneName);

  protected:
    WebRequest createRequest() override;
    Task<bool> AddMultimediaToPost(qint32 postID, MultimediaPOSTData item) override;
};

}  // namespace jardin
