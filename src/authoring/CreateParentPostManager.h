#pragma once

#include "authoring/PostCreationScreen.h"

namespace jardin {

// The family post editor: a post of the family's own (the backend decides who sees it), then its
// files one by one; the back control returns to the family scene signed in. Leaving while the
// post goes up would abandon the files not sent yet: the back control asks first
// (leaveQuestionTMP), and only ConfirmLeave() leaves then.
class CreateParentPostManager : public jardin::PostCreationScreen {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* leaveQuestionTMP READ leaveQuestionTMP CONSTANT)
  public:
    static constexpr int kUploadTimeoutMs = 60'000;
    static const QString kLeaveQuestion;

    explicit CreateParentPostManager(QObject* parent = nullptr);

    TextLabel* leaveQuestionTMP() const { return leaveQuestionTMP_; }

    Q_INVOKABLE void BackToAppScene(const QString& sceneName);
    // The answers to the question: leave and cancel the upload, or stay.
    Q_INVOKABLE void ConfirmLeave();
    Q_INVOKABLE void StayInEditor();

  protected:
    WebRequest createRequest() override;
    Task<bool> AddMultimediaToPost(qint32 postID, MultimediaPOSTData item) override;

  private:
    void leave(const QString& sceneName);

    TextLabel* leaveQuestionTMP_;
    QString leavingTo_;
};

}  // namespace jardin
