#pragma once
// The text a saved query scheme is stored as. Control characters separate its parts: 7 ends the row
// limit, 8 ends a grid row or a sort entry, 3 separates the parts of an advanced scheme.
//
//   grid page:      ROWS 7 (FIELD CRLF OPERATOR CRLF VALUE CRLF CONNECTOR 8)...
//   advanced page:  ROWS 7 WHERE 3 (ENTRY 8 FLAG TAB)... 3 DETAIL-FLAG 3 DETAIL-WHERE
//
// Texts are stored as the dialog shows them; the dialog converts them for the database.

#include "framework/query/QBEConditions.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace framework {

struct QbeGridScheme {
    std::string topRows;
    std::vector<QbeGridRow> rows;
};

struct QbeAdvancedScheme {
    std::string topRows;
    std::string where;
    std::vector<QbeSortEntry> sort;
    bool detail = false;
    std::string detailWhere;
};

/// Rows whose field and value are both empty, and rows of blanks only, are left out.
std::string EncodeGridScheme(const QbeGridScheme& scheme);
/// nullopt for a text without the end of the row limit.
std::optional<QbeGridScheme> DecodeGridScheme(std::string_view text);

std::string EncodeAdvancedScheme(const QbeAdvancedScheme& scheme);
/// nullopt for a text without the end of the row limit.
std::optional<QbeAdvancedScheme> DecodeAdvancedScheme(std::string_view text);

}  // namespace framework
