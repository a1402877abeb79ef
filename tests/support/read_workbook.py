#!/usr/bin/python3
# Reads a spreadsheet file with a reader independent of the writers under test: openpyxl for Office
# Open XML workbooks, xlrd for BIFF8 (.xls) files. Prints one line per sheet ("sheet<TAB>name") and
# one per non-empty cell:
#   cell<TAB>row<TAB>column<TAB>type<TAB>value<TAB>number format<TAB>font name<TAB>bold<TAB>italic
#       <TAB>underline<TAB>strikethrough<TAB>size<TAB>colour
# rows and columns counted from 1, type s (text), n (number) or b (Boolean), the colour as RRGGBB
# or empty; tabs, line breaks and backslashes in texts escaped as \t \n \r \\.
# BIFF cells carry no formatting here: those columns stay empty. After a sheet's cells, its look:
#   width<TAB>column<TAB>characters     a column given a width of its own
#   frozen<TAB>rows<TAB>columns         panes frozen above and left of the split
#   filter<TAB>range                    an autofilter over that range ("A1:F96"; .xlsx only)
import sys


def esc(text):
    return (str(text).replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r"))


def kind(value):
    if isinstance(value, bool):
        return "b"
    if isinstance(value, (int, float)):
        return "n"
    return "s"


def number(value):
    return repr(float(value)) if not isinstance(value, bool) else ("1" if value else "0")


def xlsx(path):
    import openpyxl
    book = openpyxl.load_workbook(path)
    for sheet in book.worksheets:
        print("sheet\t" + esc(sheet.title))
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None:
                    continue
                font = cell.font
                colour = ""
                if font.color is not None and font.color.type == "rgb" and isinstance(font.color.rgb, str):
                    colour = font.color.rgb[-6:]
                value = cell.value if kind(cell.value) == "s" else number(cell.value)
                print("\t".join(["cell", str(cell.row), str(cell.column), kind(cell.value), esc(value),
                                 esc(cell.number_format), esc(font.name or ""), str(int(bool(font.b))),
                                 str(int(bool(font.i))), esc(font.u or ""), str(int(bool(font.strike))),
                                 str(font.sz or ""), colour]))
        from openpyxl.utils.cell import column_index_from_string, coordinate_from_string
        for dimension in sheet.column_dimensions.values():
            if dimension.customWidth and dimension.min:
                for column in range(dimension.min, dimension.max + 1):
                    print("width\t%d\t%s" % (column, repr(float(dimension.width))))
        if sheet.freeze_panes:
            letters, row = coordinate_from_string(sheet.freeze_panes)
            print("frozen\t%d\t%d" % (row - 1, column_index_from_string(letters) - 1))
        if sheet.auto_filter.ref:
            print("filter\t" + sheet.auto_filter.ref)


def xls(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    for sheet in book.sheets():
        print("sheet\t" + esc(sheet.name))
        for r in range(sheet.nrows):
            for c in range(sheet.ncols):
                cell = sheet.cell(r, c)
                if cell.ctype == xlrd.XL_CELL_EMPTY:
                    continue
                if cell.ctype == xlrd.XL_CELL_TEXT:
                    t, value = "s", cell.value
                elif cell.ctype == xlrd.XL_CELL_NUMBER:
                    t, value = "n", number(cell.value)
                else:
                    t, value = "b", number(cell.value)
                print("\t".join(["cell", str(r + 1), str(c + 1), t, esc(value)] + [""] * 8))
        for column, info in sorted(sheet.colinfo_map.items()):
            print("width\t%d\t%s" % (column + 1, repr(info.width / 256.0)))
        if sheet.panes_are_frozen:
            print("frozen\t%d\t%d" % (sheet.horz_split_pos, sheet.vert_split_pos))


def main():
    path = sys.argv[1]
    with open(path, "rb") as f:
        head = f.read(8)
    if head.startswith(b"PK"):
        xlsx(path)
    elif head == b"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1":
        xls(path)
    else:
        sys.exit("not a workbook: " + path)


main()
