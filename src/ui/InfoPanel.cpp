/*
 * Fills and clears a bound text label, skipping it when unbound.
 */
#include "InfoPanel.h"

namespace jardin {

void InfoPanel::setContent(TextLabel* label) {
    if (content_ == label)
        return;
    content_ = label;
    emit contentChanged();
}

void InfoPanel::FillInfoPanel(const QString& info) {
    if (content_)
        content_->setText(info);
    // Sent after the text is set, so the layout sees the new content.
    emit layoutRebuildRequested();
}

void InfoPanel::ClearInfoPanel() {
    if (content_)
        content_->setText(QString());
}

}  // namespace jardin
