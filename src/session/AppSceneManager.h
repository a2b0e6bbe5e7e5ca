#pragma once

#include <QPointer>

#include "runtime/Component.h"

namespace jardin {

// Scene switches of the family scene; also holds the scene's in-app keyboard object.
class AppSceneManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::ViewObject* mobileKeyboard READ mobileKeyboard WRITE setMobileKeyboard NOTIFY
                   mobileKeyboardChanged)
  public:
    explicit AppSceneManager(QObject* parent = nullptr) : Component(parent) {}

    ViewObject* mobileKeyboard() const { return mobileKeyboard_; }
    void setMobileKeyboard(ViewObject* keyboard);

    void LoadScene(const QString& sceneName);

  signals:
    void mobileKeyboardChanged();

  private:
    QPointer<ViewObject> mobileKeyboard_;
};

}  // namespace jardin
