// Cells that a spreadsheet would take as a formula. A teacher opens the
// table in one, and a cell such as =HYPERLINK(...) would run there, so such
// a cell leaves clubtool behind an apostrophe, which spreadsheets read as
// "text follows", and comes back without it.
#pragma once

#include <string>
#include <string_view>

/// `cell` as `csv` writes it: with one more apostrophe in front when,
/// after the apostrophes it already begins with, it begins with `=`, `+`,
/// `-`, `@`, a tab or a carriage return. A cell that really begins with
/// apostrophes before such a character gets one more too, so that
/// CellFromFormulaSafe can always tell the added one.
std::string FormulaSafeCell(std::string_view cell);

/// Undoes FormulaSafeCell: takes away the first apostrophe of a cell that
/// begins with apostrophes followed by one of those characters, and leaves
/// every other cell as it is.
void CellFromFormulaSafe(std::string& cell);

/// Whether CellFromFormulaSafe would take an apostrophe away from `cell`.
bool IsFormulaSafeCell(std::string_view cell);
