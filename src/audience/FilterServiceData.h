#pragma once

#include <QList>

#include "audience/FilterData.h"
#include "services/Json.h"

namespace jardin {

// The data of the filters and receivers answers, and the body of the receivers request.
struct FilterServiceData {
    QList<FilterData> filters;
};
JARDIN_RECORD(FilterServiceData, filters)

// The data of the receivers answer, read with each receiver's detail.
struct ReceiversAnswerData {
    QList<ReceiverAnswer> filters;
};
JARDIN_RECORD(ReceiversAnswerData, filters)

}  // namespace jardin
