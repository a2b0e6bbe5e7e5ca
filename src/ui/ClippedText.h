#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QString>

#include "ui/TextClip.h"
#include "ui/TextPieces.h"

namespace jardin {

class TextLabel;

// A text that may be long, as a view shows it: its start within the limits and whether more
// follows; expanded ("Ver más"), the whole text as bounded pieces. It follows a label's text or
// is given one.
class ClippedText : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("A clipped text belongs to its component")
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(bool more READ more NOTIFY textChanged)
    Q_PROPERTY(bool expanded READ expanded NOTIFY expandedChanged)
    Q_PROPERTY(QString toggleText READ toggleText NOTIFY expandedChanged)
    Q_PROPERTY(jardin::TextPieces* pieces READ pieces CONSTANT)
  public:
    static const QString kShowMore;
    static const QString kShowLess;

    ClippedText(TextLimits limits, QObject* parent);
    // Follows `source`'s text from now on.
    ClippedText(TextLabel* source, TextLimits limits, QObject* parent);

    void setFullText(const QString& text);
    QString text() const { return clipped_.text; }
    bool more() const { return clipped_.more; }
    bool expanded() const { return expanded_; }
    QString toggleText() const { return expanded_ ? kShowLess : kShowMore; }
    // Empty while collapsed.
    TextPieces* pieces() const { return pieces_; }

    Q_INVOKABLE void toggle();
    void setExpanded(bool expanded);

  signals:
    void textChanged();
    void expandedChanged();

  private:
    TextLimits limits_;
    QString full_;
    TextClip::Clipped clipped_;
    bool expanded_ = false;
    TextPieces* pieces_;
};

}  // namespace jardin
