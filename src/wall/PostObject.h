#pragma once

#include <QDateTime>
#include <QList>
#include <QSizeF>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/Container.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "ui/ClippedText.h"
#include "wall/MultimediaType.h"
#include "wall/PostData.h"

namespace jardin {

class PostMultimediaObject;

// A post card: body text, date and a carousel of the post's media tiles. Cards are created at run
// time; a template card set up by the view layer carries the card settings (configureFrom).
class PostObject : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* postContentTMP READ postContentTMP CONSTANT)
    Q_PROPERTY(jardin::TextLabel* postDateTMP READ postDateTMP CONSTANT)
    // The body and the sender's name as shown (postContentTMP holds the whole body).
    Q_PROPERTY(jardin::ClippedText* postText READ postText CONSTANT)
    Q_PROPERTY(jardin::ClippedText* senderName READ senderName CONSTANT)
    Q_PROPERTY(jardin::Picture* bgImg READ bgImg CONSTANT)
    Q_PROPERTY(jardin::ViewObject* multimediaElementsParent READ multimediaElementsParent CONSTANT)
    Q_PROPERTY(jardin::Container* multimediaObjectsParent READ multimediaObjectsParent CONSTANT)
    Q_PROPERTY(jardin::Button* previousArrow READ previousArrow CONSTANT)
    Q_PROPERTY(jardin::Button* nextArrow READ nextArrow CONSTANT)
    Q_PROPERTY(
        int currentMultimediaIndex READ currentMultimediaIndex NOTIFY currentMultimediaIndexChanged)
    Q_PROPERTY(int multimediaCount READ multimediaCount NOTIFY postChanged)
    Q_PROPERTY(QString title READ title NOTIFY postChanged)
    Q_PROPERTY(QString senderFullName READ senderFullName NOTIFY postChanged)
    // Settings copied from the template card.
    Q_PROPERTY(QString onlyTextPostSprite MEMBER onlyTextPostSprite NOTIFY settingsChanged)
    // Top padding of the card's vertical layout (30 for cards without media).
    Q_PROPERTY(qreal topPadding READ topPadding WRITE setTopPadding NOTIFY topPaddingChanged)
    Q_PROPERTY(QSizeF tileSize MEMBER tileSize NOTIFY settingsChanged)
    Q_PROPERTY(QString nullProfilePicture MEMBER nullProfilePicture NOTIFY settingsChanged)
  public:
    explicit PostObject(QObject* parent = nullptr);

    static constexpr qreal kOnlyTextTopPadding = 30;

    QString onlyTextPostSprite;
    QSizeF tileSize{328, 240};
    QString nullProfilePicture;

    // Takes the settings of the view layer's template card (background, padding, tile size,
    // placeholder picture).
    void configureFrom(const PostObject* prefab);

    TextLabel* postContentTMP() const { return postContentTMP_; }
    TextLabel* postDateTMP() const { return postDateTMP_; }
    ClippedText* postText() const { return postText_; }
    ClippedText* senderName() const { return senderName_; }
    Picture* bgImg() const { return bgImg_; }
    ViewObject* multimediaElementsParent() const { return multimediaElementsParent_; }
    Container* multimediaObjectsParent() const { return multimediaObjectsParent_; }
    Button* previousArrow() const { return movementArrows_[0]; }
    Button* nextArrow() const { return movementArrows_[1]; }
    qreal topPadding() const { return topPadding_; }
    void setTopPadding(qreal value);

    const PostData& postData() const { return postData_; }
    const QDateTime& postDate() const { return postDate_; }
    const QList<PostMultimediaObject*>& multimediaElements() const { return multimediaElements_; }
    int currentMultimediaIndex() const { return currentMultimediaIndex_; }
    int multimediaCount() const { return static_cast<int>(multimediaElements_.size()); }
    QString title() const { return postData_.title; }
    QString senderFullName() const;

    void InitPostElement(const PostData& postData);
    void SwitchVisibleElement(int nextElement);
    jardin::MultimediaTypeNs::MultimediaType PreloadMultimedia();

    // "dd MMMM yyyy" in Spanish, whatever the machine's locale.
    static QString FormatPostDate(const QDateTime& date);

  signals:
    void currentMultimediaIndexChanged();
    void postChanged();
    void settingsChanged();
    void topPaddingChanged();

  private:
    void buildCarousel();

    TextLabel* postContentTMP_;
    TextLabel* postDateTMP_;
    ClippedText* postText_;
    ClippedText* senderName_;
    Picture* bgImg_;
    ViewObject* multimediaElementsParent_;
    Container* multimediaObjectsParent_;
    QList<Button*> movementArrows_;
    qreal topPadding_ = 12;
    PostData postData_;
    QDateTime postDate_;
    QList<PostMultimediaObject*> multimediaElements_;
    int currentMultimediaIndex_ = 0;
};

}  // namespace jardin
