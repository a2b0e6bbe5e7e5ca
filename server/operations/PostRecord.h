#pragma once

#include "../Envelope.h"

namespace jardin::server {

class Statement;
struct OperationContext;

// The SELECT every post answer starts from; a caller appends its WHERE clause. The columns are
// the ones postRecord() reads.
inline constexpr const char* kPostColumns = R"sql(
SELECT p.id, p.sender_id, p.title, p.description, p.date, u.name, u.surname
FROM posts p JOIN users u ON u.id = p.sender_id
)sql";

// One post as the client's PostData, from a row of kPostColumns (media and receivers included).
Json postRecord(OperationContext& context, Statement& row);

}  // namespace jardin::server
