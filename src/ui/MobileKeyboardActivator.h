#pragma once

#include "runtime/Component.h"

namespace jardin {

// Sits on a text input; on a phone, selecting the input opens the scene's in-app keyboard for it.
class MobileKeyboardActivator : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
  public:
    explicit MobileKeyboardActivator(QObject* parent = nullptr);

    static bool isMobilePlatform() { return mobilePlatform_; }
    static void setMobilePlatform(bool mobile) { mobilePlatform_ = mobile; }

  private:
    void watchInput();
    void inputSelected();
    QMetaObject::Connection focusConnection_;
#if defined(Q_OS_ANDROID) || defined(Q_OS_IOS)
    static inline bool mobilePlatform_ = true;
#else
    static inline bool mobilePlatform_ = false;
#endif
};

}  // namespace jardin
