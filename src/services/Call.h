#pragma once

// The request task pattern, written once:
//
//   const auto result = co_await call<PostDataServiceResponse>(request);
//   if (result.outcome == CallOutcome::Data) use(*result.data());
//
// It sends the request and waits; logs network and HTTP failures (HandleErrorInService); decodes
// the envelope; logs envelope errors (DebugErrorsInOperation); and tells the outcome. A request
// whose session is refused (a 401 of any operation but login) waits for the session to be renewed
// and is sent again once, as built, with the new token (SessionExpiry); its outcome is that of the
// second answer. Screens add only their own reactions (alerts, buttons, loading indicators).
//
// A repeated read (RememberedAnswers::revalidates) asks If-None-Match with the validator of its
// last answer; a 304 gives the remembered outcome again, decoded before, with `unchanged` set: the
// screen has nothing to rebuild.
//
// An operation whose answer is not read (a deletion, a favourite, a save) goes through
// callUnread(request); it succeeded when result.answered(): see docs/ARCHITECTURE.md.

#include <optional>
#include <typeindex>

#include "runtime/Routine.h"
#include "services/Envelope.h"
#include "services/Json.h"
#include "services/RememberedAnswers.h"
#include "services/SessionExpiry.h"
#include "services/WebClient.h"
#include "services/WebServicesUtility.h"

namespace jardin {

enum class CallOutcome {
    TransportError,  // no HTTP answer (connection, name resolution, TLS, refused certificate)
    HttpError,       // a status of 400 or above; the envelope is not decoded
    NoOperations,    // "operations" absent or empty, or a body that could not be decoded
    EnvelopeErrors,  // ErrorInOperation() was true; the errors are logged, the data unused
    NoData,          // the first operation has no data
    Data,            // the first operation's data is there
};

template <typename T>
struct CallResult {
    using Outcome = CallOutcome;

    Outcome outcome = Outcome::NoOperations;
    WebResponse response;
    // The decoded envelope (present from NoOperations with an absent or empty list onwards; not
    // after a failure or a body that could not be decoded).
    std::optional<WebServiceOperation<T>> envelope;
    // True when the body was there but could not be decoded.
    bool undecodable = false;
    // True when the backend answered that nothing changed (304): the outcome and the envelope
    // are those of the previous answer, and `response` is the 304.
    bool unchanged = false;

    // The first operation's data when the outcome is Data; null otherwise.
    const T* data() const {
        return outcome == Outcome::Data && envelope ? envelope->firstData() : nullptr;
    }
    bool hasData() const { return outcome == Outcome::Data; }
    // The backend did the operation: the answer is the envelope, with an operation and no error,
    // with or without data. The whole of success for an operation whose answer is not read.
    bool answered() const { return outcome == Outcome::Data || outcome == Outcome::NoData; }
    bool failed() const {
        return outcome == Outcome::TransportError || outcome == Outcome::HttpError;
    }
    // Nothing usable came back: no answer, an HTTP error, a body that could not be decoded or
    // envelope errors. A screen shows it as a failed load; an empty answer is not one.
    bool loadFailed() const {
        return failed() || undecodable || outcome == Outcome::EnvelopeErrors;
    }
};

namespace call_detail {
// "could not decode" line; the reason is left out for answers that may carry a token (login).
void logUndecodable(const WebResponse& response, const QString& reason);
// The validator of the answer (its ETag), or empty.
QByteArray validatorOf(const WebResponse& response);

// Remembers an answer the screen could use, with its validator; forgets any earlier one otherwise.
template <typename T>
void rememberAnswer(const QByteArray& identity, const CallResult<T>& result) {
    const QByteArray validator = validatorOf(result.response);
    if (!result.answered() || validator.isEmpty()) {
        RememberedAnswers::forget(identity);
        return;
    }
    auto decoded = std::make_shared<CallResult<T>>(result);
    decoded->response.body.clear();
    const qint64 bytes = result.response.body.size();
    RememberedAnswers::remember(identity,
                                {validator, typeid(CallResult<T>), std::move(decoded), bytes});
}
}  // namespace call_detail

// The outcome of one backend call; never throws for network, HTTP or decoding failures.
template <typename T>
Task<CallResult<T>> call(WebRequest request) {
    CallResult<T> result;
    const bool revalidated = RememberedAnswers::revalidates(request);
    QByteArray identity;
    std::shared_ptr<const RememberedAnswers::Answer> kept;
    if (revalidated) {
        identity = RememberedAnswers::identityOf(request);
        kept = RememberedAnswers::find(identity, typeid(CallResult<T>));
        if (kept)
            request.headers.append({QByteArrayLiteral("If-None-Match"), kept->validator});
    }
    // Sent again as built (same body, same headers) should the session be renewed.
    WebRequest again = request;
    result.response = co_await WebClient::send(std::move(request));
    if (SessionExpiry::refused(again, result.response)) {
        if (co_await SessionExpiry::renewed(again)) {
            WebServicesUtility::renewBearer(again);
            result.response = co_await WebClient::send(again);
            if (SessionExpiry::refused(again, result.response))
                SessionExpiry::expire();
        }
    }
    if (result.response.failed()) {
        WebServicesUtility::HandleErrorInService(result.response);
        result.outcome =
            result.response.isHttpError() ? CallOutcome::HttpError : CallOutcome::TransportError;
        co_return std::move(result);
    }
    if (kept && result.response.httpStatus == 304) {
        WebResponse unchanged = std::move(result.response);
        result = *static_cast<const CallResult<T>*>(kept->decoded.get());
        result.response = std::move(unchanged);
        result.unchanged = true;
        co_return std::move(result);
    }
    QString reason;
    auto envelope = decodeJson<WebServiceOperation<T>>(result.response.body, &reason);
    if (!envelope) {
        call_detail::logUndecodable(result.response, reason);
        result.undecodable = true;
        result.outcome = CallOutcome::NoOperations;
        co_return std::move(result);
    }
    result.envelope = std::move(envelope);
    const auto& operations = result.envelope->operations;
    if (!operations || operations->isEmpty()) {
        result.outcome = CallOutcome::NoOperations;
    } else if (result.envelope->ErrorInOperation()) {
        result.envelope->DebugErrorsInOperation();
        result.outcome = CallOutcome::EnvelopeErrors;
    } else if (!operations->first().data) {
        result.outcome = CallOutcome::NoData;
    } else {
        result.outcome = CallOutcome::Data;
    }
    if (revalidated)
        call_detail::rememberAnswer(identity, result);
    co_return std::move(result);
}

// The data of an operation whose answer is not read: any JSON value, so that no shape of it makes
// the answer undecodable.
using UnreadAnswer = nlohmann::json;

// The request task pattern for an operation whose answer is not read: its data is decoded as any
// value; success is answered().
Task<CallResult<UnreadAnswer>> callUnread(WebRequest request);

}  // namespace jardin
