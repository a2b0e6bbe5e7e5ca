#include "AddUserManager.h"

#include <exception>
#include <optional>

#include "accounts/AccountsLog.h"
#include "accounts/ActivateButton.h"
#include "accounts/CreateUserRecords.h"
#include "services/Call.h"
#include "services/WebServicesUtility.h"

namespace jardin {

namespace {

// A position past the end of the list yields null, as an unset input does, and both read as empty
// text. With a single optional input, the notes are sent as "".
QString textAt(const QList<TextInput*>& inputs, qsizetype index) {
    const TextInput* input = inputs.value(index);
    return input ? input->text() : QString();
}

// The first envelope error of a refused answer, when its body carries one.
QString refusalMessage(const WebResponse& response) {
    // An error body need not be an envelope; if it cannot be decoded or has no operations, the
    // empty result makes the caller use its general text.
    const auto envelope = decodeJson<WebServiceOperation<CreatedUser>>(response.body);
    if (!envelope || !envelope->operations || envelope->operations->isEmpty())
        return {};
    const auto& errors = envelope->operations->first().errors;
    return errors.isEmpty() ? QString() : errors.first().message;
}

}  // namespace

void AddUserManager::CreateUser(const QList<TextInput*>& mandatoryInputFields,
                                const QList<TextInput*>& optionalInputFields,
                                ActivateButton* form) {
    if (isSending())
        return;
    const CreateUserRequest request{textAt(mandatoryInputFields, 0),
                                    textAt(mandatoryInputFields, 1).trimmed(),
                                    textAt(mandatoryInputFields, 2), textAt(optionalInputFields, 0),
                                    textAt(optionalInputFields, 1)};
    std::optional<WebRequest> webRequest;
    try {
        const QString body = encodeJson(request, true);
        webRequest = creations_.forContent({body.toUtf8()}, [&] {
            return WebServicesUtility::GetPostWebRequest(GameServices::createUser, body, true);
        });
    } catch (const std::exception& error) {
        qCWarning(lcAccounts) << "createUser is not configured:" << error.what();
        showError(kServerErrorText);
        return;
    }
    routines.start(CreateUserRoutine(std::move(*webRequest), form));
}

Routine AddUserManager::CreateUserRoutine(WebRequest request, QPointer<ActivateButton> form) {
    setSending(true);
    for (TextLabel* label : {resultTMP_, passwordTMP_, errorTMP_})
        if (label)
            label->setActive(false);
    const auto result = co_await call<CreatedUser>(request);
    // A retry of the same account after any other answer is the same creation: the backend that
    // made it answers with the first password again.
    creations_.sent(request, result.hasData());
    using Outcome = CallOutcome;
    switch (result.outcome) {
        case Outcome::Data: {
            const CreatedUser& created = *result.data();
            qCInfo(lcAccounts) << kCreatedLog;
            if (resultTMP_) {
                resultTMP_->setText(QString::fromUtf8(kCreatedText).arg(created.email));
                resultTMP_->setActive(true);
            }
            if (passwordTMP_) {
                passwordTMP_->setText(created.password);
                passwordTMP_->setActive(true);
            }
            if (form)
                form->ClearInputFields();
            break;
        }
        case Outcome::TransportError:
            showError(kNetworkErrorText);
            break;
        case Outcome::HttpError: {
            const QString message = result.response.failureText(refusalMessage(result.response));
            showError(message.isEmpty() ? QString::fromUtf8(kServerErrorText) : message);
            break;
        }
        case Outcome::EnvelopeErrors:
            showError(result.envelope->operations->first().errors.value(0).message);
            break;
        case Outcome::NoOperations:
        case Outcome::NoData:
            showError(kServerErrorText);
            break;
    }
    setSending(false);
    if (form)
        form->CheckMandatoryInputFields();
}

void AddUserManager::showError(const QString& message) {
    if (!errorTMP_)
        return;
    errorTMP_->setText(message.isEmpty() ? QString::fromUtf8(kServerErrorText) : message);
    errorTMP_->setActive(true);
}

void AddUserManager::setSending(bool sending) {
    // Stored before the signal, so listeners that read the property see the new value.
    sending_ = sending;
    if (loadingIcon_)
        loadingIcon_->setActive(sending);
    emit sendingChanged();
}

}  // namespace jardin
