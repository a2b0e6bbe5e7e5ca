/*
 * Writes one backend error message as an unquoted warning line.
 */
#include "services/Envelope.h"

#include "services/ServicesLog.h"

namespace jardin::envelope_detail {

void logError(const QString& message) {
    qCWarning(lcServices).noquote() << "Error: " + message;
}

}  // namespace jardin::envelope_detail
