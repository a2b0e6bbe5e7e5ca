#pragma once

#include <QColor>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/TextLabel.h"
#include "ui/ClippedText.h"
#include "wall/AttachedFileBtn.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

namespace jardin {

// One message of a thread: text, date and the attachment button. Own and others' messages are
// its two kinds.
class MessagePrefab : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Messages are created by their thread")
    Q_PROPERTY(jardin::TextLabel* messageTMP READ messageTMP CONSTANT)
    Q_PROPERTY(jardin::TextLabel* messageDateTMP READ messageDateTMP CONSTANT)
    // messageTMP's text as shown.
    Q_PROPERTY(jardin::ClippedText* messageText READ messageText CONSTANT)
    Q_PROPERTY(jardin::AttachedFileBtn* AttachedFileBtn READ attachedFileBtn CONSTANT)
    Q_PROPERTY(int GetID READ GetID NOTIFY messageChanged)
    Q_PROPERTY(bool IsDeleted READ IsDeleted NOTIFY messageChanged)
    // True once the text was replaced by MENSAJE_ELIMINADO.
    Q_PROPERTY(bool deletedLook READ deletedLook NOTIFY deletedLookChanged)
  public:
    explicit MessagePrefab(QObject* parent = nullptr);

    static const QString MENSAJE_ELIMINADO;
    static const QColor kDeletedTextColor;

    TextLabel* messageTMP() const { return messageTMP_; }
    TextLabel* messageDateTMP() const { return messageDateTMP_; }
    ClippedText* messageText() const { return messageText_; }
    AttachedFileBtn* attachedFileBtn() const { return attachedFileBtn_; }
    int GetID() const { return id_; }
    bool IsDeleted() const { return isDeleted_; }
    bool deletedLook() const { return deletedLook_; }

    virtual void InitMesage(const QString& message, const QString& date, qint32 id, bool isDeleted);
    virtual void ChangeTextMessage();

  signals:
    void messageChanged();
    void deletedLookChanged();

  protected:
    void start() override;

  private:
    TextLabel* messageTMP_;
    TextLabel* messageDateTMP_;
    ClippedText* messageText_;
    AttachedFileBtn* attachedFileBtn_;
    qint32 id_ = 0;
    // As given to InitMesage; ChangeTextMessage does not alter it.
    bool isDeleted_ = false;
    // Set by the first ChangeTextMessage and never reset, not even by a further InitMesage.
    bool deletedLook_ = false;
};

}  // namespace jardin
