#include "PreviewMessage.h"

#include "messaging/MessagesManager.h"
#include "runtime/Scene.h"

namespace jardin {

const QColor PreviewMessage::kSeenTextColor{80, 80, 80, 255};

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
    messagesManager_ = Scene::find<MessagesManager>();
}

bool PreviewMessage::notSeenLook() const {
    return !notSeenMessageSprite.isEmpty() && thisImg_->picture() == notSeenMessageSprite;
}

void PreviewMessage::InitMessagePreview(const QString& previewText, const QString& date,
                                        qint32 conversationID, const QString& title) {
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
    messagePreviewTMP_->setColor(Qt::white);
    messageDateTMP_->setColor(Qt::white);
    thisImg_->setPicture(notSeenMessageSprite);
}

void PreviewMessage::SetASeenMessage() {
    messagePreviewTMP_->setColor(kSeenTextColor);
    messageDateTMP_->setColor(kSeenTextColor);
    thisImg_->setPicture(defaultMessageSprite_);
}

void PreviewMessage::ChangeStatusMessage() {
    if (messagesManager_)
        messagesManager_->SetPanelStatus(true);
}

}  // namespace jardin
