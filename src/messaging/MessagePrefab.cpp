#include "MessagePrefab.h"

namespace jardin {

const QString MessagePrefab::MENSAJE_ELIMINADO = QStringLiteral("Mensaje Eliminado");
const QColor MessagePrefab::kDeletedTextColor{128, 128, 128, 255};

MessagePrefab::MessagePrefab(QObject* parent)
    : Component(parent),
      messageTMP_(new TextLabel(this)),
      messageDateTMP_(new TextLabel(this)),
      messageText_(new ClippedText(messageTMP_, TextClip::kBody, this)),
      attachedFileBtn_(new AttachedFileBtn(this)) {
    setViewObject(new ViewObject(this));
    auto* button = new ViewObject(viewObject());
    button->setActive(false);
    attachedFileBtn_->setViewObject(button);
    attachedFileBtn_->setButtonText(new TextLabel(button));
    attachedFileBtn_->complete();
}

void MessagePrefab::InitMesage(const QString& message, const QString& date, qint32 id,
                               bool isDeleted) {
    messageTMP_->setText(message);
    messageDateTMP_->setText(date);
    id_ = id;
    isDeleted_ = isDeleted;
    emit messageChanged();
}

// InitMesage must have set isDeleted_ before this runs. The virtual call lets a subclass add its
// own changes to the look.
void MessagePrefab::start() {
    if (isDeleted_)
        ChangeTextMessage();
}

void MessagePrefab::ChangeTextMessage() {
    messageTMP_->setText(MENSAJE_ELIMINADO);
    messageTMP_->setColor(kDeletedTextColor);
    attachedFileBtn_->viewObject()->setActive(false);
    // The signal goes out once, though text and colour are set again on each call.
    if (!deletedLook_) {
        deletedLook_ = true;
        emit deletedLookChanged();
    }
}

}  // namespace jardin
