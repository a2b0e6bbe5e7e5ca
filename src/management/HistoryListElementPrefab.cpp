#include "HistoryListElementPrefab.h"

#include "management/GenericTeacherPanelManager.h"
#include "management/HistoryList.h"
#include "management/MessageUserReceiverObject.h"

namespace jardin {

HistoryListElementPrefab::HistoryListElementPrefab(QObject* parent)
    : ViewObject(parent), elementTitle_(new TextLabel(this)), redCircle_(new ViewObject(this)) {
    redCircle_->setActive(false);
}

void HistoryListElementPrefab::InitHistoryElement(HistoryList* list, const QString& title,
                                                  qint32 elementID, qint32 Id,
                                                  GenericTeacherPanelManager* owner) {
    historyList_ = list;
    elementTitle_->setText(title);
    elementID_ = elementID;
    id_ = Id;
    genericTeacherPanel_ = owner;
    userReceiverObject_ = findUserReceiverObject();
    emit filled();
}

void HistoryListElementPrefab::InitHistoryElement(HistoryList* list, const QString& title,
                                                  qint32 elementID,
                                                  GenericTeacherPanelManager* owner) {
    InitHistoryElement(list, title, elementID, 0, owner);
}

HistoryList* HistoryListElementPrefab::historyList() const {
    return historyList_;
}

GenericTeacherPanelManager* HistoryListElementPrefab::genericTeacherPanel() const {
    return static_cast<GenericTeacherPanelManager*>(genericTeacherPanel_.data());
}

MessageUserReceiverObject* HistoryListElementPrefab::userReceiverObject() const {
    return userReceiverObject_;
}

MessageUserReceiverObject* HistoryListElementPrefab::findUserReceiverObject() const {
    return findChild<MessageUserReceiverObject*>(QString(), Qt::FindDirectChildrenOnly);
}

namespace {

// What the view declares inside an entry becomes part of it (a child object).
void appendPart(QQmlListProperty<QObject>* list, QObject* object) {
    if (object)
        object->setParent(list->object);
}
qsizetype partCount(QQmlListProperty<QObject>* list) {
    return list->object->children().size();
}
QObject* partAt(QQmlListProperty<QObject>* list, qsizetype index) {
    return list->object->children().value(index);
}

}  // namespace

QQmlListProperty<QObject> HistoryListElementPrefab::data() {
    return QQmlListProperty<QObject>(this, nullptr, &appendPart, &partCount, &partAt, nullptr);
}

void HistoryListElementPrefab::OnElementClicked() {
    if (historyList_)
        historyList_->DeselectAllHistoryElements();
    selected_ = true;
    emit backgroundChanged();
    if (GenericTeacherPanelManager* owner = genericTeacherPanel())
        owner->ShowInfoPanelData(elementID_);
}

void HistoryListElementPrefab::DeselectHistoryElement() {
    if (!selected_)
        return;
    selected_ = false;
    emit backgroundChanged();
}

void HistoryListElementPrefab::ShowRedCircle(bool value) {
    redCircle_->setActive(value);
}

bool HistoryListElementPrefab::isRedCircleActive() const {
    return redCircle_->active();
}

}  // namespace jardin
