#pragma once
// The import's ways in: run mode 12 (no window; qvtool import) and the window's menu command.

#include "platform/core/Variant.h"

namespace framework {

class TfrmSingle;

/// The import of run mode 12. `param`: [file, mode ("add", "change", "both"), dry run (Boolean),
/// sheet (from 0; -1 the first), encoding ("", "utf8", "gb", "big5"), report workbook ("" none)].
/// Answers [status, lines]: status 0 when every row went in (or would), 1 when rows were refused,
/// 2 when the import could not run; lines the report (screen texts).
platform::Variant RunUnattendedImport(TfrmSingle& form, const platform::Variant& param);

/// Hands the window its import command and run mode 12 (SpreadsheetImportHooks).
void RegisterSpreadsheetImport();

}  // namespace framework
