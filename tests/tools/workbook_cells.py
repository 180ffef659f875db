#!/usr/bin/env python3
"""Prints every non-empty cell of a workbook as SHEET!CELL<TAB>TYPE<TAB>FORMAT<TAB>VALUE, the
way openpyxl reads it back: what a spreadsheet will take each cell for."""
import sys

import openpyxl

book = openpyxl.load_workbook(sys.argv[1])
print("sheets\t" + "|".join(book.sheetnames))
for sheet in book.worksheets:
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            value = cell.value.isoformat() if hasattr(cell.value, "isoformat") else cell.value
            print(f"{sheet.title}!{cell.coordinate}\t{cell.data_type}\t{cell.number_format}\t{value}")
