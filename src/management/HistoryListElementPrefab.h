#pragma once

#include <QPointer>
#include <QQmlListProperty>

#include "management/MessageUserReceiverObject.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

class GenericTeacherPanelManager;
class HistoryList;

// One entry of a history list: its title, its highlight and its unread mark. The view may declare
// one as a template (the components it carries, such as a receiver component); the screens create
// the entries themselves.
class HistoryListElementPrefab : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_CLASSINFO("DefaultProperty", "data")
    Q_PROPERTY(QQmlListProperty<QObject> data READ data CONSTANT)
    Q_PROPERTY(jardin::TextLabel* elementTitle READ elementTitle CONSTANT)
    Q_PROPERTY(bool selected READ selected NOTIFY backgroundChanged)
    Q_PROPERTY(jardin::ViewObject* redCircle READ redCircle CONSTANT)
    Q_PROPERTY(int elementID READ elementID NOTIFY filled)
    Q_PROPERTY(int Id READ Id NOTIFY filled)
    Q_PROPERTY(
        jardin::MessageUserReceiverObject* userReceiverObject READ userReceiverObject NOTIFY filled)
  public:
    explicit HistoryListElementPrefab(QObject* parent = nullptr);

    TextLabel* elementTitle() const { return elementTitle_; }
    ViewObject* redCircle() const { return redCircle_; }
    bool selected() const { return selected_; }
    qint32 elementID() const { return elementID_; }
    qint32 Id() const { return id_; }
    HistoryList* historyList() const;
    GenericTeacherPanelManager* genericTeacherPanel() const;
    MessageUserReceiverObject* userReceiverObject() const;
    // The receiver component on this entry's own view object, or null.
    MessageUserReceiverObject* findUserReceiverObject() const;
    QQmlListProperty<QObject> data();

    void InitHistoryElement(HistoryList* list, const QString& title, qint32 elementID, qint32 Id,
                            GenericTeacherPanelManager* owner);
    void InitHistoryElement(HistoryList* list, const QString& title, qint32 elementID,
                            GenericTeacherPanelManager* owner);
    Q_INVOKABLE void OnElementClicked();
    void DeselectHistoryElement();
    void ShowRedCircle(bool value);
    bool isRedCircleActive() const;

  signals:
    void filled();
    void backgroundChanged();

  private:
    TextLabel* elementTitle_;
    bool selected_ = false;
    ViewObject* redCircle_;
    qint32 elementID_ = 0;
    qint32 id_ = 0;
    QPointer<HistoryList> historyList_;
    QPointer<MessageUserReceiverObject> userReceiverObject_;
    // The owning screen (a GenericTeacherPanelManager).
    QPointer<QObject> genericTeacherPanel_;
};

}  // namespace jardin
