#include "NotificationMessage.h"

#include "BellNotifications.h"
#include "NotificationsManager.h"
#include "runtime/Scene.h"
#include "session/PanelNavigationManager.h"

namespace jardin {

namespace {
struct KindText {
    const char* kind;
    const char* panel;
    NotificationMessage::Sprite sprite;
    const char* one;
    const char* many;
};

const KindText kKinds[] = {
    {"Post", "wall", NotificationMessage::PostSprite, " publicación nueva",
     " publicaciones nuevas"},
    {"Messages", "messages", NotificationMessage::MessageSprite, " mensaje nuevo",
     " mensajes nuevos"},
    {"Events", "calendar", NotificationMessage::EventSprite, " evento nuevo", " eventos nuevos"},
};
}  // namespace

NotificationMessage::NotificationMessage(QObject* parent)
    : Component(parent), icon_(new Picture(this)), text_(new TextLabel(this)) {}

void NotificationMessage::configureFrom(const NotificationMessage* prefab) {
    if (!prefab)
        return;
    iconSprites = prefab->iconSprites;
    emit iconSpritesChanged();
}

void NotificationMessage::InitMessagePreview(const QString& kind, qint32 amount) {
    for (const auto& known : kKinds) {
        if (kind != QLatin1String(known.kind))
            continue;
        setGoToText(QString::fromLatin1(known.panel));
        setIcon(known.sprite);
        QString sentence = QStringLiteral("Tienes ") + QString::number(amount);
        if (amount == 1)
            sentence += QString::fromUtf8(known.one);
        else if (amount >= 2)
            sentence += QString::fromUtf8(known.many);
        text_->setText(sentence);
        return;
    }
    text_->setText(QStringLiteral("nada ") + kind + QStringLiteral(": ") + QString::number(amount));
}

void NotificationMessage::GoTo() {
    const QString panel = goToText_;
    if (auto* bell = Scene::find<BellNotifications>())
        bell->DeleteNotifications();
    if (auto* navigation = Scene::find<PanelNavigationManager>())
        navigation->ShowPanel(panel);
    if (auto* notifications = Scene::find<NotificationsManager>())
        notifications->StartNotificationsCheck(QStringLiteral("true"));
}

void NotificationMessage::setGoToText(const QString& id) {
    if (goToText_ == id)
        return;
    goToText_ = id;
    emit goToTextChanged();
}

void NotificationMessage::setIcon(Sprite sprite) {
    if (sprite < iconSprites.size())
        icon_->setPicture(iconSprites.at(sprite));
}

}  // namespace jardin
