#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

// Shows the application's version on its first frame.
class BuildVersionUI : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* versionText READ versionText WRITE setVersionText NOTIFY
                   versionTextChanged)
  public:
    explicit BuildVersionUI(QObject* parent = nullptr) : Component(parent) {}

    TextLabel* versionText() const { return versionText_; }
    void setVersionText(TextLabel* label);

  signals:
    // Emitted only when a different label is bound.
    void versionTextChanged();

  protected:
    void start() override;

  private:
    // Guarded and not owned: it turns null by itself when the label is destroyed.
    QPointer<TextLabel> versionText_;
};

}  // namespace jardin
