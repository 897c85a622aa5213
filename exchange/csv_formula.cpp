// The apostrophe before a cell that a spreadsheet would run, and its undoing.
#include "exchange/csv_formula.h"

namespace {

constexpr std::string_view kFormulaStarts = "=+-@\t\r";

// Whether `cell`, after its leading apostrophes, begins as a formula; how
// many apostrophes lead in `quotes`.
bool BeginsAsFormula(std::string_view cell, size_t& quotes) {
  quotes = cell.find_first_not_of('\'');
  return quotes != std::string_view::npos &&
         kFormulaStarts.find(cell[quotes]) != std::string_view::npos;
}

}  // namespace

std::string FormulaSafeCell(std::string_view cell) {
  size_t quotes = 0;
  if (BeginsAsFormula(cell, quotes)) return "'" + std::string(cell);
  return std::string(cell);
}

void CellFromFormulaSafe(std::string& cell) {
  if (IsFormulaSafeCell(cell)) cell.erase(0, 1);
}

bool IsFormulaSafeCell(std::string_view cell) {
  size_t quotes = 0;
  return BeginsAsFormula(cell, quotes) && quotes > 0;
}
