#include "PostObject.h"

#include <QLocale>

#include "services/DateParser.h"
#include "wall/PostMultimediaObject.h"

namespace jardin {

PostObject::PostObject(QObject* parent)
    : Component(parent),
      postContentTMP_(new TextLabel(this)),
      postDateTMP_(new TextLabel(this)),
      postText_(new ClippedText(postContentTMP_, TextClip::kBody, this)),
      senderName_(new ClippedText(TextClip::kName, this)),
      bgImg_(new Picture(this)),
      multimediaElementsParent_(new ViewObject(this)),
      multimediaObjectsParent_(new Container(multimediaElementsParent_)) {
    setViewObject(new ViewObject(this));
    for (int step : {-1, 1}) {
        auto* arrow = new Button(multimediaElementsParent_);
        arrow->setActive(false);
        arrow->onClick().add([this, step] { SwitchVisibleElement(step); });
        movementArrows_.push_back(arrow);
    }
}

void PostObject::configureFrom(const PostObject* prefab) {
    if (!prefab)
        return;
    onlyTextPostSprite = prefab->onlyTextPostSprite;
    tileSize = prefab->tileSize;
    nullProfilePicture = prefab->nullProfilePicture;
    setTopPadding(prefab->topPadding());
    bgImg_->setPicture(prefab->bgImg()->picture());
    emit settingsChanged();
}

void PostObject::setTopPadding(qreal value) {
    if (topPadding_ == value)
        return;
    topPadding_ = value;
    emit topPaddingChanged();
}

// Trimming covers a missing half: "Ana" with an empty surname joins to "Ana " and is returned as
// "Ana".
QString PostObject::senderFullName() const {
    return QStringList{postData_.senderName, postData_.senderSurname}
        .join(QLatin1Char(' '))
        .trimmed();
}

void PostObject::InitPostElement(const PostData& postData) {
    postData_ = postData;
    if (!postData_.multimedias.isEmpty()) {
        buildCarousel();
    } else {
        multimediaElementsParent_->setActive(false);
        setTopPadding(kOnlyTextTopPadding);
        bgImg_->setPicture(onlyTextPostSprite);
    }
    postContentTMP_->setText(postData_.description);
    senderName_->setFullText(senderFullName());
    postDate_ = DateParser::parse(postData_.date).value_or(QDateTime());
    postDateTMP_->setText(FormatPostDate(postDate_));
    emit postChanged();
}

QString PostObject::FormatPostDate(const QDateTime& date) {
    // Built once and shared by later calls; 5 March 2024 comes out as "05 marzo 2024".
    static const QLocale spanish(QLocale::Spanish, QLocale::Spain);
    return spanish.toString(date, QStringLiteral("dd MMMM yyyy"));
}

void PostObject::buildCarousel() {
    multimediaElements_.clear();
    if (postData_.multimedias.size() > 1)
        for (Button* arrow : movementArrows_)
            arrow->setActive(true);
    for (const auto& medium : postData_.multimedias) {
        auto* tile = multimediaObjectsParent_->instantiate<PostMultimediaObject>();
        // The size and the placeholder go in before InitPostMultimediaObject, which starts the
        // downloads.
        tile->setTileSize(tileSize);
        tile->imageDownloader()->setNullProfilePicture(nullProfilePicture);
        tile->complete();
        tile->InitPostMultimediaObject(medium);
        multimediaElements_.push_back(tile);
    }
    // Tiles are created hidden, so the first has to be shown here. first() needs a non-empty list,
    // which InitPostElement checks before calling.
    multimediaElements_.first()->viewObject()->setActive(true);
}

void PostObject::SwitchVisibleElement(int nextElement) {
    if (multimediaElements_.isEmpty())
        return;
    for (auto* tile : multimediaElements_)
        tile->viewObject()->setActive(false);
    // Wraps at both ends: with three tiles, 2 + 1 = 3 becomes 0, and 0 - 1 = -1 becomes 2.
    int i = currentMultimediaIndex_ + nextElement;
    if (i >= multimediaElements_.size())
        i = 0;
    else if (i < 0)
        i = static_cast<int>(multimediaElements_.size()) - 1;
    currentMultimediaIndex_ = i;
    emit currentMultimediaIndexChanged();
    multimediaElements_[i]->viewObject()->setActive(true);
}

MultimediaType PostObject::PreloadMultimedia() {
    if (multimediaElements_.isEmpty())
        return MultimediaType::none;
    return multimediaElements_.first()->LoadMultimedia();
}

}  // namespace jardin
