#pragma once
// What FreeXL passes over in a BIFF8 workbook: the cached values of formula cells and Boolean cells.
// The "Workbook" stream is read out of its compound file and its cell records scanned once.

#include "platform/spreadsheet/SheetReader.h"

#include <cstdint>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::spreadsheet {

/// Per sheet (in the workbook's order), the cells by (row, column) from 0. Empty when the file is
/// not a compound file with a workbook stream; damaged records end the scan of their sheet.
using BiffCells = std::vector<std::map<std::pair<uint32_t, uint16_t>, ReadCell>>;
BiffCells ReadFormulaAndBooleanCells(std::string_view file);

/// Whether the workbook stream's records hold what they declare: every record inside the stream and
/// no longer than BIFF8 allows, and each string of the shared-string table, the sheet names, number
/// formats and text cells inside its record (the shared strings across their CONTINUE records).
/// FreeXL trusts these counts and reads past its buffers when they lie, so a file that fails here is
/// refused before FreeXL sees it.
bool WorkbookStreamSound(std::string_view file);

}  // namespace platform::spreadsheet
