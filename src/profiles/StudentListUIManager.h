#pragma once

#include <QPointer>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/Picture.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// The two tabs of a child's screen: the messages (the conversation with the guardian and its
// input) or the child's data (the information and its edit form).
class StudentListUIManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::ViewObject* messagesContainer MEMBER messagesContainer_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* inputContainer MEMBER inputContainer_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* studentInfoContainer MEMBER studentInfoContainer_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* editStudentContainer MEMBER editStudentContainer_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::Picture* messagesButton MEMBER messagesButton_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Picture* dataButton MEMBER dataButton_ NOTIFY bindingsChanged)
    Q_PROPERTY(QString selectedButtonSprite MEMBER selectedButtonSprite_ NOTIFY bindingsChanged)
    Q_PROPERTY(QString deselectedButtonSprite MEMBER deselectedButtonSprite_ NOTIFY bindingsChanged)
  public:
    explicit StudentListUIManager(QObject* parent = nullptr) : Component(parent) {}

    // True shows the messages, false the child's data.
    Q_INVOKABLE void ActivePanel(bool state);

  signals:
    void bindingsChanged();

  private:
    QPointer<ViewObject> messagesContainer_;
    QPointer<ViewObject> inputContainer_;
    QPointer<ViewObject> studentInfoContainer_;
    QPointer<ViewObject> editStudentContainer_;
    QPointer<Picture> messagesButton_;
    QPointer<Picture> dataButton_;
    QString selectedButtonSprite_;
    QString deselectedButtonSprite_;
};

}  // namespace jardin
