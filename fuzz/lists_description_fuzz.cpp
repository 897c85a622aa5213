// Fuzz target: the readers of a CSV table and a JSON object on arbitrary
// bytes. Besides finding crashes, leaks and undefined behaviour, it checks
// that lists a reader takes make a data file that, printed again as that
// reader's own text, is read back into the very same bytes.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "data/club_file.h"
#include "edit/register_editor_types.h"
#include "exchange/club_csv.h"
#include "exchange/club_json.h"
#include "tv/objects/memory_stream.h"

namespace {

std::string Encoded(const TClubData& data) {
  std::string bytes;
  if (!EncodeClubFile(data.Ions.get(), data.FirstComments.get(), data.SecondComments.get(), bytes))
    std::abort();
  return bytes;
}

// The data file `bytes` printed as the printer `make` gives prints it.
template <class Make>
std::string Printed(const std::string& bytes, Make make) {
  TOutlineWalker outline;
  TMemoryStream first(bytes);
  if (!WalkClubStream(first, "CLUB.DTA", outline).Ok()) std::abort();
  std::ostringstream text;
  {
    std::unique_ptr<TClubPrinter> printer = make(text, outline.Outline());
    TMemoryStream second(bytes);
    if (!WalkClubStream(second, "CLUB.DTA", *printer).Ok()) std::abort();
    printer->Finish();
  }
  return text.str();
}

template <class Read, class Make>
void RoundTrip(const std::string& input, Read read, Make make) {
  const TClubFromJson lists = read(input);
  if (!lists.Data) return;
  const std::string bytes = Encoded(*lists.Data);
  const TClubFromJson again = read(Printed(bytes, make));
  if (!again.Data || Encoded(*again.Data) != bytes) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  RegisterEditorTypes();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  const std::string input(reinterpret_cast<const char*>(bytes), size);
  RoundTrip(
      input, [](const std::string& text) { return ClubFromCsv(text); },
      [](std::ostream& out, const TClubOutline&) {
        return std::make_unique<TClubCsvPrinter>(out);
      });
  RoundTrip(
      input, [](const std::string& text) { return ClubFromJson(text); },
      [](std::ostream& out, const TClubOutline& outline) {
        return std::make_unique<TClubJsonPrinter>(out, outline);
      });
  return 0;
}
