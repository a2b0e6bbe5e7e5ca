#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QString>

#include "ui/TextClip.h"

namespace jardin {

// A whole text as a list of bounded pieces (TextClip::kPiece), for a list view that lays out only
// the pieces it shows. Rows hold positions in the one copy of the text.
class TextPieces : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pieces belong to their clipped text")
  public:
    enum Role { PieceRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setText(const QString& text);
    void clear() { setText(QString()); }
    QString piece(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

  private:
    QString text_;
    QList<TextClip::Piece> pieces_;
};

}  // namespace jardin
