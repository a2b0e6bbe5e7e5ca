/*
 * Keeps one process-wide token string in a function-local static; callers get copies of it.
 */
#include "services/SessionToken.h"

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

void SessionToken::set(const QString& token) {
    stored() = token;
}

void SessionToken::clear() {
    stored().clear();
}

}  // namespace jardin
