// The two walks of a file to print, and the check that the second saw the
// file the first one checked.
#include "tools/clubtool/walked_print.h"

#include "tv/platform/translation.h"

TDataStatus PrintWalked(TClubFile& file, const std::string& shownName, const TPrinterMaker& make) {
  TOutlineWalker first;
  if (TDataStatus walked = file.Walk(first); !walked.Ok()) return walked;
  const std::unique_ptr<TClubPrinter> printer = make(first.Outline());
  // The second walk outlines the file again: what the printer was told
  // before the items must still hold after them.
  TOutlineWalker second;
  TWalkerPair both(second, *printer);
  const TDataStatus walked = file.Walk(both);
  if (walked.Ok() && second.Outline() == first.Outline()) {
    printer->Finish();
    return TDataStatus::Done();
  }
  if (walked.Ok())
    return TDataStatus::Failed(FormatText(
        TrUtf8("%s changed while it was read, and what was printed is incomplete."), {shownName}));
  return TDataStatus::Failed(
      FormatText(TrUtf8("%s changed while it was read, and what was printed is incomplete: %s"),
                 {shownName, walked.Message()}));
}
