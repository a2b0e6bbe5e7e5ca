/*
 * Holds a text and hands it to the platform's clipboard on request; the log notes the copy but not
 * the text.
 */
#include "CopyTextToClipboard.h"

#include "UiLog.h"
#include "runtime/Platform.h"

namespace jardin {

void CopyTextToClipboard::setTextToCopy(const QString& text) {
    if (textToCopy_ == text)
        return;
    textToCopy_ = text;
    emit textToCopyChanged();
}

void CopyTextToClipboard::CopyToClipboard() {
    Platform::instance().copyToClipboard(textToCopy_);
    qCInfo(lcUi) << "text copied to clipboard";
}

}  // namespace jardin
