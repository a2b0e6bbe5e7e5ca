/*
 * Opens an alert by raising its animator's flag and setting the clipped text, then starts a
 * routine that waits and hides it again. The label and the animator are optional; an unbound one
 * is skipped.
 */
#include "AlertPanel.h"

#include "runtime/Awaitables.h"
#include "runtime/Scene.h"

namespace jardin {

namespace {
const QString kActive = QStringLiteral("active");
}

void AlertPanel::setAlertPanelDescTMP(TextLabel* label) {
    alertPanelDescTMP_ = label;
    emit bindingsChanged();
}

void AlertPanel::setPanelAnimator(Animator* animator) {
    panelAnimator_ = animator;
    emit bindingsChanged();
}

void AlertPanel::setWarningTime(float seconds) {
    if (warningTime_ == seconds)
        return;
    warningTime_ = seconds;
    emit warningTimeChanged();
}

void AlertPanel::ShowAlertPanel(const QString& alertPanelText) {
    if (panelAnimator_)
        panelAnimator_->setBool(kActive, true);
    if (alertPanelDescTMP_)
        alertPanelDescTMP_->setText(clipped(alertPanelText));
    // Without this, the countdown of an earlier message would hide the new one too soon.
    routines.stopAll();
    routines.start(hideAfterWarningTime());
}

QString AlertPanel::clipped(const QString& text) {
    if (text.size() <= kMaxTextLength)
        return text;
    // One place is kept for the ellipsis: 250 characters become 199 plus it, 200 in all. If index
    // 198 holds a high surrogate, the cut moves back to 198 so that no pair is split.
    qsizetype end = kMaxTextLength - 1;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QChar(0x2026);
}

void AlertPanel::HideAlertPanel() {
    routines.stopAll();
    if (panelAnimator_)
        panelAnimator_->setBool(kActive, false);
    if (alertPanelDescTMP_)
        alertPanelDescTMP_->setText(QString());
}

Routine AlertPanel::hideAfterWarningTime() {
    co_await seconds(warningTime_);
    HideAlertPanel();
}

void AlertPanel::ShowIn(AlertPanel* bound, const QString& text) {
    if (AlertPanel* panel = bound ? bound : Scene::find<AlertPanel>())
        panel->ShowAlertPanel(text);
}

}  // namespace jardin
