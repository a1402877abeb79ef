#pragma once
// The readers behind OpenWorkbook, one per kind of file.

#include "platform/spreadsheet/SheetReader.h"

#include <memory>
#include <string>

namespace platform::spreadsheet {

/// `bytes`: the whole ".xlsx" file, kept by the reader.
std::unique_ptr<WorkbookReader> OpenXlsx(std::string bytes);
std::unique_ptr<WorkbookReader> OpenXls(const std::string& path);
/// `sheetName`: the file's name without its folder and extension; `separator` ',' or '\t'.
std::unique_ptr<WorkbookReader> OpenTextTable(std::string bytes, std::string sheetName, char separator,
                                              TextEncoding encoding);

}  // namespace platform::spreadsheet
