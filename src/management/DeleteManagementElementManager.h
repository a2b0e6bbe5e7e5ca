#pragma once

#include <QPointer>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/ViewObject.h"
#include "services/GameServices.h"

namespace jardin {

// Deletes the item shown in a history screen: one DELETE request, a confirmation shown for two
// seconds, then elementDeleted: the owning screen builds its list again in place, so the other
// panels keep what their forms hold and the history stays shown. Nothing can be deleted before
// an item was chosen (elementSelectedID 0).
class DeleteManagementElementManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::ViewObject* confirmDeletePanel MEMBER confirmDeletePanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* elementDeletedFeedbackPanel MEMBER elementDeletedFeedbackPanel_
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* confirmDeleteBtn MEMBER confirmDeleteBtn_ NOTIFY bindingsChanged)
    // The operation by its catalogue name: "deletePost" or "deleteEvent".
    Q_PROPERTY(QString deleteService READ deleteServiceName WRITE setDeleteServiceName NOTIFY
                   bindingsChanged)
    Q_PROPERTY(QString paramsToReplaceKey MEMBER paramsToReplaceKey_ NOTIFY bindingsChanged)
    Q_PROPERTY(int elementSelectedID READ elementSelectedID WRITE setElementSelectedID NOTIFY
                   elementSelectedIDChanged)
    // Whether an item is chosen, so the view offers the delete control.
    Q_PROPERTY(bool canDelete READ canDelete NOTIFY elementSelectedIDChanged)
    // Why the last deletion did not happen; empty when it did or while one is on its way.
    Q_PROPERTY(QString failureText READ failureText NOTIFY failureTextChanged)
  public:
    static const QString kDeleteFailed;

    explicit DeleteManagementElementManager(QObject* parent = nullptr) : Component(parent) {}

    void setConfirmDeletePanel(ViewObject* panel) { confirmDeletePanel_ = panel; }
    void setElementDeletedFeedbackPanel(ViewObject* panel) { elementDeletedFeedbackPanel_ = panel; }
    void setConfirmDeleteBtn(Button* button) { confirmDeleteBtn_ = button; }
    void setDeleteService(GameServices service) { deleteService_ = service; }
    QString deleteServiceName() const { return serviceName(deleteService_); }
    void setDeleteServiceName(const QString& name);
    void setParamsToReplaceKey(const QString& key) { paramsToReplaceKey_ = key; }
    int elementSelectedID() const { return elementSelectedID_; }
    void setElementSelectedID(int id);
    bool canDelete() const { return elementSelectedID_ != 0; }
    QString failureText() const { return failureText_; }

    Q_INVOKABLE void OnDeleteElementClicked();

  signals:
    void bindingsChanged();
    void elementSelectedIDChanged();
    void failureTextChanged();
    // The item is gone and its feedback was shown.
    void elementDeleted(int elementID);

  protected:
    void awake() override;

  private:
    Routine DeleteElementRutine();
    Routine HandleSuccefullDeleteResponse();
    void setConfirmInteractable(bool value);
    void setFailureText(const QString& text);

    QPointer<ViewObject> confirmDeletePanel_;
    QPointer<ViewObject> elementDeletedFeedbackPanel_;
    QPointer<Button> confirmDeleteBtn_;
    GameServices deleteService_ = GameServices::deletePost;
    QString paramsToReplaceKey_;
    int elementSelectedID_ = 0;
    QString failureText_;
    bool inFlight_ = false;
};

}  // namespace jardin
