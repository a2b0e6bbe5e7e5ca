#include "services/SessionToken.h"

#include "services/RememberedAnswers.h"

namespace jardin {

namespace {
QString& stored() {
    static QString token;
    return token;
}
}  // namespace

QString SessionToken::value() {
    return stored();
}

// The answers remembered for the session are its user's: a new session, or none, starts
// without them.
void SessionToken::set(const QString& token) {
    if (token != stored())
        RememberedAnswers::clear();
    stored() = token;
}

void SessionToken::clear() {
    RememberedAnswers::clear();
    stored().clear();
}

}  // namespace jardin
