#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

class MobileAttachFile;

// The mode of an attachment area and the action of its attach button. It sits on the same view
// object as the area's MobileAttachFile.
class AttachFileInPostManagement : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AttachType attachType READ attachType WRITE setAttachType NOTIFY attachTypeChanged)
    Q_PROPERTY(jardin::TextLabel* fileNameText MEMBER fileNameText_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* fileInfoText MEMBER fileInfoText_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* openFileDialogButton READ openFileDialogButton WRITE
                   setOpenFileDialogButton NOTIFY bindingsChanged)
  public:
    enum AttachType { POST = 0, MESSAGE = 1 };
    Q_ENUM(AttachType)

    explicit AttachFileInPostManagement(QObject* parent = nullptr) : Component(parent) {}

    AttachType attachType() const { return attachType_; }
    void setAttachType(AttachType type);
    Button* openFileDialogButton() const { return openFileDialogButton_; }
    void setOpenFileDialogButton(Button* button);
    void setFileNameText(TextLabel* label) { fileNameText_ = label; }
    void setFileInfoText(TextLabel* label) { fileInfoText_ = label; }
    MobileAttachFile* mobileAttachFile() const { return mobileAttachFile_; }

    // Post areas open the gallery picker; message areas the choose-type pop-up.
    void OpenFileDialog();
    // Empties the two texts; the area's files stay.
    void CleanupButtonOnClickHandler();

    // The mode of the area on `viewObject` (POST when it has none).
    static AttachType modeOf(const ViewObject* viewObject);

  signals:
    void attachTypeChanged();
    void bindingsChanged();

  protected:
    void start() override;

  private:
    MobileAttachFile* findMobileAttachFile() const;

    AttachType attachType_ = POST;
    QPointer<TextLabel> fileNameText_;
    QPointer<TextLabel> fileInfoText_;
    QPointer<Button> openFileDialogButton_;
    QPointer<MobileAttachFile> mobileAttachFile_;
};

}  // namespace jardin
