#pragma once

#include <QPointer>

#include "runtime/Component.h"

namespace jardin {

// The scene's single holder of the shared tools: the message-deletion panel and the mobile
// attachment picker. A second one in the same scene removes itself.
class SystemManagers : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::Component* deletePanel READ deletePanel WRITE setDeletePanel NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Component* mobileAttachFile READ mobileAttachFile WRITE setMobileAttachFile
                   NOTIFY bindingsChanged)
  public:
    explicit SystemManagers(QObject* parent = nullptr) : Component(parent) {}

    // The live instance of the current scene, or null.
    static SystemManagers* Instance();

    Component* deletePanel() const { return deletePanel_; }
    void setDeletePanel(Component* panel);
    Component* mobileAttachFile() const { return mobileAttachFile_; }
    void setMobileAttachFile(Component* picker);

  signals:
    void bindingsChanged();

  protected:
    void awake() override;

  private:
    static inline QPointer<SystemManagers> instance_;
    QPointer<Component> deletePanel_;
    QPointer<Component> mobileAttachFile_;
};

}  // namespace jardin
