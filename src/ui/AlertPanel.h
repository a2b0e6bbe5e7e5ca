#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/Animator.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

// Shows a message for `warningTime` seconds; a new message restarts the time.
class AlertPanel : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* alertPanelDescTMP READ alertPanelDescTMP WRITE
                   setAlertPanelDescTMP NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Animator* panelAnimator READ panelAnimator WRITE setPanelAnimator NOTIFY
                   bindingsChanged)
    Q_PROPERTY(float warningTime READ warningTime WRITE setWarningTime NOTIFY warningTimeChanged)
  public:
    explicit AlertPanel(QObject* parent = nullptr) : Component(parent) {}

    TextLabel* alertPanelDescTMP() const { return alertPanelDescTMP_; }
    void setAlertPanelDescTMP(TextLabel* label);
    Animator* panelAnimator() const { return panelAnimator_; }
    void setPanelAnimator(Animator* animator);
    float warningTime() const { return warningTime_; }
    void setWarningTime(float seconds);

    void ShowAlertPanel(const QString& alertPanelText);
    Q_INVOKABLE void HideAlertPanel();

    // Shows the text on `bound`, or on the scene's alert panel when none is bound.
    static void ShowIn(AlertPanel* bound, const QString& text);

    // A text cut to what an alert can show (a backend may send any length).
    static constexpr qsizetype kMaxTextLength = 200;
    static QString clipped(const QString& text);

  signals:
    void bindingsChanged();
    void warningTimeChanged();

  private:
    Routine hideAfterWarningTime();
    QPointer<TextLabel> alertPanelDescTMP_;
    QPointer<Animator> panelAnimator_;
    float warningTime_ = 3.0f;
};

}  // namespace jardin
