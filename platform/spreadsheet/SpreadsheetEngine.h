#pragma once
// The project's spreadsheet engine, reached as Excel is reached: late-bound, through the ProgID
// "Excel.Application". It answers the members a program uses to write a one-sheet workbook cell by
// cell and to show it:
//
//   Application  Visible, SheetsInNewWorkbook, Workbooks, ActiveWorkbook, ActiveSheet, ActiveWindow,
//                Quit
//   Workbooks    Add, Count, Item(i)
//   Workbook     ActiveSheet, Worksheets(i), Sheets(i), SaveAs(file), Close, Saved, FullName
//   Worksheet    Name, Cells(row, column) (read: the cell; written: its value), Columns(i),
//                Range(cell, cell)
//   Range        Value, NumberFormat, NumberFormatLocal, Font, Select, Row, Column; of Columns(i):
//                ColumnWidth; of Range(cell, cell): AutoFilter (on a heading row: filters the rows
//                below it down to the last one written)
//   Font         Name, FontStyle, Bold, Italic, Underline, Strikethrough, Size, Color, ColorIndex
//   Window       SplitRow, SplitColumn, FreezePanes (of the active workbook's first sheet)
//
// Anything else raises the automation error an automation server raises for a member it lacks. A
// SaveAs that cannot write its file raises EOleSysError whose code is the system's error number
// (errno), so that the caller can tell the user why.
// Workbooks are Office Open XML files written with libxlsxwriter (XlsxBook.h: rows in order, cells
// fixed once saved). Text put into a cell whose format is not "@" and that reads as a number becomes
// that number, as typed input would. Visible := True opens the workbook last saved in the desktop's
// spreadsheet program, through the UI backend's shell.

#include "platform/core/Variant.h"

namespace platform::spreadsheet {

inline constexpr const char* kExcelProgId = "Excel.Application";

/// A new application object of the engine.
DispatchPtr CreateSpreadsheetApplication();

/// Registers the engine under "Excel.Application" in the ProgID factory (replacing what was there).
void RegisterSpreadsheetEngine();

}  // namespace platform::spreadsheet
