#pragma once

#include <QStringList>

#include "runtime/Component.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

// One entry of the bell list: an icon and a sentence such as "Tienes 3 mensajes nuevos"; tapping
// it opens the panel of its kind.
class NotificationMessage : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Picture* icon READ icon CONSTANT)
    Q_PROPERTY(QStringList iconSprites MEMBER iconSprites NOTIFY iconSpritesChanged)
    Q_PROPERTY(jardin::TextLabel* text READ text CONSTANT)
    Q_PROPERTY(QString goToText READ goToText NOTIFY goToTextChanged)
  public:
    enum Sprite { PostSprite = 0, MessageSprite = 1, EventSprite = 2 };

    explicit NotificationMessage(QObject* parent = nullptr);

    Picture* icon() const { return icon_; }
    TextLabel* text() const { return text_; }
    QString goToText() const { return goToText_; }

    // Takes the pictures of a template entry.
    void configureFrom(const NotificationMessage* prefab);

    void InitMessagePreview(const QString& kind, qint32 amount);
    // Empties the bell list, shows the entry's panel and restarts polling with "true".
    Q_INVOKABLE void GoTo();

    QStringList iconSprites;

  signals:
    void iconSpritesChanged();
    void goToTextChanged();

  private:
    void setGoToText(const QString& id);
    void setIcon(Sprite sprite);

    Picture* icon_;
    TextLabel* text_;
    QString goToText_;
};

}  // namespace jardin
