#include "BuiltinOperations.h"

namespace jardin::server {

void registerBuiltinOperations(OperationRegistry& registry) {
    registerLoginOperation(registry);
    registerFirebaseFcmOperation(registry);
}

}  // namespace jardin::server
