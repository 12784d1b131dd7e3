"""Prints what a workbook holds, as openpyxl reads it, one fact a line."""
import re
import sys
import zipfile

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
sheet = book.worksheets[0]
print("sheets", len(book.worksheets))
# openpyxl takes a missing attribute for true, so the workbook part is read as written.
with zipfile.ZipFile(sys.argv[1]) as package:
    print("calculation", re.search(r"<calcPr[^>]*>", package.read("xl/workbook.xml").decode()).group())
print("filter", sheet.auto_filter.ref)
print("active", sheet.sheet_view.selection[0].activeCell)
for column in ("A", "B"):
    print("width", column, sheet.column_dimensions[column].width)
for row in sheet.iter_rows():
    print("row", " | ".join(
        "%s %s%s" % (type(cell.value).__name__, cell.value, " bold" if cell.font.b else "")
        for cell in row))
