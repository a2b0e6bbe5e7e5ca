#pragma once

// Records read from the match document keep their fields private and show them through read-only
// properties. The macro goes inside the class and gives the JSON reader access to the fields
// (keys are the field names exactly, read as services/Json.h reads every record).

#include "services/Json.h"

#define JARDIN_READ_ONLY_RECORD(Type, ...)                                                         \
    template <typename BasicJsonType,                                                              \
              nlohmann::detail::enable_if_t<nlohmann::detail::is_basic_json<BasicJsonType>::value, \
                                            int> = 0>                                              \
    friend void from_json(const BasicJsonType& nlohmann_json_j, Type& nlohmann_json_t) {           \
        if (nlohmann_json_j.is_null())                                                             \
            return;                                                                                \
        ::jardin::json_detail::requireType(nlohmann_json_j.is_object(), nlohmann_json_j,           \
                                           "an object (" #Type ")");                               \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(JARDIN_RECORD_READ_FIELD, __VA_ARGS__))           \
    }
