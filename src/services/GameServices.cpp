/*
 * Turns enum values into text through Qt's meta-object data, so renaming an enumerator changes the
 * text; a value without one, such as 99, gives "99".
 */
#include "services/GameServices.h"

namespace jardin {

namespace {
template <typename E>
QString enumName(E value) {
    const QMetaEnum meta = QMetaEnum::fromType<E>();
    if (const char* key = meta.valueToKey(static_cast<int>(value)))
        return QString::fromLatin1(key);
    return QString::number(static_cast<qint32>(value));
}
}  // namespace

QString serviceName(GameServices service) {
    return enumName(service);
}

QString environmentName(DatabaseToAim environment) {
    return enumName(environment);
}

}  // namespace jardin
