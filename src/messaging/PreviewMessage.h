#pragma once

#include <QString>

#include "runtime/Component.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "ui/ClippedText.h"

namespace jardin {

// One entry of the conversation list: title or last text, date, and a look for unread ones.
// Entries are created at run time; a template entry set up by the view layer carries the
// pictures (configureFrom).
class PreviewMessage : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* messagePreviewTMP READ messagePreviewTMP CONSTANT)
    // messagePreviewTMP's text as shown: its first line.
    Q_PROPERTY(jardin::ClippedText* preview READ preview CONSTANT)
    Q_PROPERTY(jardin::TextLabel* messageDateTMP READ messageDateTMP CONSTANT)
    Q_PROPERTY(jardin::Picture* thisImg READ thisImg CONSTANT)
    Q_PROPERTY(QString notSeenMessageSprite MEMBER notSeenMessageSprite NOTIFY settingsChanged)
    Q_PROPERTY(int conversationID READ GetConversationID NOTIFY conversationChanged)
    // True while the background is the not-seen picture.
    Q_PROPERTY(bool notSeenLook READ notSeenLook NOTIFY lookChanged)
  public:
    explicit PreviewMessage(QObject* parent = nullptr);

    QString notSeenMessageSprite;

    void configureFrom(const PreviewMessage* prefab);

    TextLabel* messagePreviewTMP() const { return messagePreviewTMP_; }
    ClippedText* preview() const { return preview_; }
    TextLabel* messageDateTMP() const { return messageDateTMP_; }
    Picture* thisImg() const { return thisImg_; }
    bool notSeenLook() const;

    void InitMessagePreview(const QString& previewText, const QString& date, qint32 conversationID,
                            const QString& title);
    Q_INVOKABLE void OnConversationClick();
    int GetConversationID() const { return conversationID_; }
    void SetAsNotSeenMessage();
    void SetASeenMessage();
    // Pointer pressed on the entry and pointer leaving it.
    Q_INVOKABLE void OnPointerDown() { SetAsNotSeenMessage(); }
    Q_INVOKABLE void OnPointerExit() { SetASeenMessage(); }

  signals:
    void settingsChanged();
    void conversationChanged();
    void lookChanged();

  protected:
    void awake() override;

  private:
    TextLabel* messagePreviewTMP_;
    ClippedText* preview_;
    TextLabel* messageDateTMP_;
    Picture* thisImg_;
    QString defaultMessageSprite_;
    qint32 conversationID_ = 0;
};

}  // namespace jardin
