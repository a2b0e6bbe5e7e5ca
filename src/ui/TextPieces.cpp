#include "TextPieces.h"

namespace jardin {

void TextPieces::setText(const QString& text) {
    beginResetModel();
    text_ = text;
    pieces_ = TextClip::pieces(text_, TextClip::kPiece);
    endResetModel();
}

QString TextPieces::piece(int row) const {
    if (row < 0 || row >= pieces_.size())
        return {};
    return text_.mid(pieces_[row].start, pieces_[row].length);
}

int TextPieces::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(pieces_.size());
}

QVariant TextPieces::data(const QModelIndex& index, int role) const {
    if (role != PieceRole && role != Qt::DisplayRole)
        return {};
    return piece(index.row());
}

QHash<int, QByteArray> TextPieces::roleNames() const {
    return {{PieceRole, "piece"}};
}

}  // namespace jardin
