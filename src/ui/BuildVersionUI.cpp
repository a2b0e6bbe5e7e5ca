/*
 * Writes "version " and the platform's version string into the bound label at start; a label bound
 * later is not filled.
 */
#include "BuildVersionUI.h"

#include "runtime/Platform.h"

namespace jardin {

void BuildVersionUI::setVersionText(TextLabel* label) {
    if (versionText_ == label)
        return;
    versionText_ = label;
    emit versionTextChanged();
}

void BuildVersionUI::start() {
    if (versionText_)
        versionText_->setText(QStringLiteral("version ") + Platform::instance().appVersion());
}

}  // namespace jardin
