#pragma once

#include "messaging/MessagePrefab.h"

namespace jardin {

// Someone else's message: also shows the sender's name.
class ExternalMessagePrefab : public jardin::MessagePrefab {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Messages are created by their thread")
    Q_PROPERTY(jardin::TextLabel* senderNameTMP READ senderNameTMP CONSTANT)
    // senderNameTMP's text as shown.
    Q_PROPERTY(jardin::ClippedText* senderName READ senderName CONSTANT)
  public:
    explicit ExternalMessagePrefab(QObject* parent = nullptr)
        : MessagePrefab(parent),
          senderNameTMP_(new TextLabel(this)),
          senderName_(new ClippedText(senderNameTMP_, TextClip::kName, this)) {}

    TextLabel* senderNameTMP() const { return senderNameTMP_; }
    ClippedText* senderName() const { return senderName_; }

    using MessagePrefab::InitMesage;
    // An overload, not an override: the using line above keeps the four-argument form callable,
    // and that form leaves the sender name as it was.
    void InitMesage(const QString& message, const QString& date, const QString& senderName,
                    qint32 id, bool isDeleted) {
        MessagePrefab::InitMesage(message, date, id, isDeleted);
        senderNameTMP_->setText(senderName);
    }

  private:
    TextLabel* senderNameTMP_;
    ClippedText* senderName_;
};

}  // namespace jardin
