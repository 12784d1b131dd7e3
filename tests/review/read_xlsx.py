"""Prints what a workbook holds, as openpyxl reads it, one fact a line."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
print("sheets", len(book.worksheets))
print("filter", sheet.auto_filter.ref)
print("active", sheet.sheet_view.selection[0].activeCell)
for column in ("A", "B"):
    print("width", column, sheet.column_dimensions[column].width)
for row in sheet.iter_rows():
    print("row", " | ".join(
        "%s %s%s" % (type(cell.value).__name__, cell.value, " bold" if cell.font.b else "")
        for cell in row))
