#include "PreviewMessage.h"

#include "messaging/MessagesManager.h"
#include "runtime/Scene.h"

namespace jardin {

PreviewMessage::PreviewMessage(QObject* parent)
    : Component(parent),
      messagePreviewTMP_(new TextLabel(this)),
      preview_(new ClippedText(messagePreviewTMP_, TextClip::kPreview, this)),
      messageDateTMP_(new TextLabel(this)),
      thisImg_(new Picture(this)) {
    setViewObject(new ViewObject(this));
    connect(thisImg_, &Picture::pictureChanged, this, &PreviewMessage::lookChanged);
}

void PreviewMessage::configureFrom(const PreviewMessage* prefab) {
    if (!prefab)
        return;
    notSeenMessageSprite = prefab->notSeenMessageSprite;
    thisImg_->setPicture(prefab->thisImg()->picture());
    emit settingsChanged();
}

void PreviewMessage::awake() {
    defaultMessageSprite_ = thisImg_->picture();
}

// The empty check keeps an entry without a not-seen picture from matching an empty background.
bool PreviewMessage::notSeenLook() const {
    return !notSeenMessageSprite.isEmpty() && thisImg_->picture() == notSeenMessageSprite;
}

void PreviewMessage::InitMessagePreview(const QString& previewText, const QString& date,
                                        qint32 conversationID, const QString& title) {
    // A title wins over the last text: title "Excursión" with text "Hola" shows "Excursión", and
    // an empty title shows "Hola".
    messagePreviewTMP_->setText(title.isEmpty() ? previewText : title);
    messageDateTMP_->setText(date);
    conversationID_ = conversationID;
    emit conversationChanged();
}

void PreviewMessage::OnConversationClick() {
    if (auto* manager = Scene::find<MessagesManager>())
        manager->ShowConversationMessages(conversationID_);
}

void PreviewMessage::SetAsNotSeenMessage() {
    thisImg_->setPicture(notSeenMessageSprite);
}

void PreviewMessage::SetASeenMessage() {
    thisImg_->setPicture(defaultMessageSprite_);
}

}  // namespace jardin
