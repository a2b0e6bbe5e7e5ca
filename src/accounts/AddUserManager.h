#pragma once

#include <QList>
#include <QPointer>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "services/CreationRequests.h"
#include "services/WebRequest.h"

namespace jardin {

class ActivateButton;

// Creates an account on the backend (createUser) from the form's inputs: the mandatory ones are
// name, e-mail and phone, the optional ones course and notes, in that order. "usuario creado" is
// logged once the backend confirmed; the first password is shown once, and failures are told.
// Sending the same inputs again after a failure sends the same creation: an account the backend
// made for the first one is not made twice, and its first password is the one shown.
class AddUserManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* resultTMP MEMBER resultTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* passwordTMP MEMBER passwordTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* errorTMP MEMBER errorTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon MEMBER loadingIcon_ NOTIFY bindingsChanged)
    Q_PROPERTY(bool sending READ isSending NOTIFY sendingChanged)
  public:
    static constexpr auto kCreatedLog = "usuario creado";
    static constexpr auto kCreatedText = "Cuenta creada para %1. Contraseña inicial:";
    static constexpr auto kNetworkErrorText =
        "No se pudo crear la cuenta. Revisa tu conexión a internet e inténtalo de nuevo.";
    static constexpr auto kServerErrorText =
        "No se pudo crear la cuenta. Inténtalo de nuevo en un momento.";

    explicit AddUserManager(QObject* parent = nullptr) : Component(parent) {}

    // Sends the inputs' texts; `form` (may be null) is emptied once the account exists.
    void CreateUser(const QList<TextInput*>& mandatoryInputFields,
                    const QList<TextInput*>& optionalInputFields, ActivateButton* form = nullptr);

    bool isSending() const { return sending_; }

  signals:
    void bindingsChanged();
    void sendingChanged();

  private:
    Routine CreateUserRoutine(WebRequest request, QPointer<ActivateButton> form);
    void showError(const QString& message);
    void setSending(bool sending);

    TextLabel* resultTMP_ = nullptr;
    TextLabel* passwordTMP_ = nullptr;
    TextLabel* errorTMP_ = nullptr;
    ViewObject* loadingIcon_ = nullptr;
    bool sending_ = false;
    CreationRequests creations_;
};

}  // namespace jardin
