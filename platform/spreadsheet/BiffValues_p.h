#pragma once
// What FreeXL passes over in a BIFF8 workbook: the cached values of formula cells and Boolean cells.
// The "Workbook" stream is read out of its compound file and its cell records scanned once.

#include "platform/spreadsheet/SheetReader.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::spreadsheet {

/// Per sheet (in the workbook's order), the cells by (row, column) from 0. Empty when the file is
/// not a compound file with a workbook stream; damaged records end the scan of their sheet.
using BiffCells = std::vector<std::map<std::pair<uint32_t, uint16_t>, ReadCell>>;
BiffCells ReadFormulaAndBooleanCells(std::string_view file);

/// What is wrong with the workbook stream (a design text, GB), empty when it is sound. The stream is
/// found as FreeXL finds it; the mini stream must fit in its chain in the file (FreeXL allocates the
/// size the root entry declares before reading it); every record must lie inside the stream and be no
/// longer than BIFF8 allows, and each string of the shared-string table, the sheet names, number
/// formats and text cells inside its record (the shared strings across their CONTINUE records).
/// FreeXL trusts these sizes and counts, so a file that fails here is refused before FreeXL sees it.
std::string WorkbookStreamDamage(std::string_view file);

}  // namespace platform::spreadsheet
