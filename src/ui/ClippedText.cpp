#include "ClippedText.h"

#include "runtime/view/TextLabel.h"

namespace jardin {

const QString ClippedText::kShowMore = QStringLiteral("Ver más");
const QString ClippedText::kShowLess = QStringLiteral("Ver menos");

ClippedText::ClippedText(TextLimits limits, QObject* parent)
    : QObject(parent), limits_(limits), pieces_(new TextPieces(this)) {}

ClippedText::ClippedText(TextLabel* source, TextLimits limits, QObject* parent)
    : ClippedText(limits, parent) {
    connect(source, &TextLabel::textChanged, this, [this, source] { setFullText(source->text()); });
    setFullText(source->text());
}

void ClippedText::setFullText(const QString& text) {
    if (full_ == text && !full_.isNull())
        return;
    setExpanded(false);
    full_ = text;
    clipped_ = TextClip::clip(full_, limits_);
    emit textChanged();
}

void ClippedText::toggle() {
    setExpanded(!expanded_);
}

void ClippedText::setExpanded(bool expanded) {
    expanded = expanded && clipped_.more;
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    if (expanded_)
        pieces_->setText(full_);
    else
        pieces_->clear();
    emit expandedChanged();
}

}  // namespace jardin
