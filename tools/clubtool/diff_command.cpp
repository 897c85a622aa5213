// The diff command.
#include "tools/clubtool/diff_command.h"

#include <ostream>

#include "exchange/lists_file.h"
#include "exchange/utf8_out.h"
#include "io/visible_text.h"
#include "lang/text.h"
#include "tv/platform/cp437.h"

namespace {

std::string Cp437Form(std::string_view utf8) {
  return Utf8ToCp437(utf8);
}

// The lines of the differences in CP437, as the entries in them are: their
// translated words too, so that the whole line turns into UTF-8 once.
class TCp437Messages {
 public:
  TCp437Messages() : before_(SetShownForm(&Cp437Form)) {}
  ~TCp437Messages() { (void)SetShownForm(before_); }
  TCp437Messages(const TCp437Messages&) = delete;
  TCp437Messages& operator=(const TCp437Messages&) = delete;

 private:
  TShownForm before_;
};

std::vector<std::string> Cp437DifferenceLines(const TClubDifferences& differences) {
  const TCp437Messages inCp437;
  return DifferenceLines(differences);
}

}  // namespace

void WriteDifferences(std::ostream& out, const TClubDifferences& differences) {
  TUtf8Out text(out);
  for (const std::string& line : Cp437DifferenceLines(differences)) {
    text.Cp437(line);
    text << "\n";
  }
  text.Flush();
}

int DiffCommand(const std::string& before, const std::string& after, std::ostream& out,
                std::ostream& err) {
  TClubFromJson lists[2] = {ListsFromAnyFile(before), ListsFromAnyFile(after)};
  const std::string* paths[2] = {&before, &after};
  for (size_t k = 0; k < 2; ++k) {
    if (!lists[k].Data) {
      err << "clubtool: " << VisibleLine(lists[k].Error) << "\n";
      return 2;
    }
    WriteReadingNotes(err, *paths[k], lists[k]);
  }
  // A head is compared only where both files give it: a CSV table has none.
  TClubHeadFields compareHeads{};
  for (size_t at = 0; at < compareHeads.size(); ++at)
    compareHeads[at] = lists[0].HeadGiven[at].Both(lists[1].HeadGiven[at]);
  const TClubDifferences differences = DiffClubLists(*lists[0].Data, *lists[1].Data, compareHeads);
  WriteDifferences(out, differences);
  return differences.Equal() ? 0 : 1;
}
