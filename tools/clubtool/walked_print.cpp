// The two walks of a file to print, and the check that the second saw the
// file the first one checked.
#include "tools/clubtool/walked_print.h"

#include "tv/platform/translation.h"

std::string PrintWalked(TClubFile& file, const std::string& shownName, const TPrinterMaker& make) {
  TOutlineWalker first;
  if (std::string error = file.Walk(first); !error.empty()) return error;
  const std::unique_ptr<TClubPrinter> printer = make(first.Outline());
  // The second walk outlines the file again: what the printer was told
  // before the items must still hold after them.
  TOutlineWalker second;
  TWalkerPair both(second, *printer);
  const std::string error = file.Walk(both);
  if (error.empty() && second.Outline() == first.Outline()) {
    printer->Finish();
    return {};
  }
  if (error.empty())
    return FormatText(TrUtf8("%s changed while it was read, and what was printed is incomplete."),
                      {shownName});
  return FormatText(TrUtf8("%s changed while it was read, and what was printed is incomplete: %s"),
                    {shownName, error});
}
