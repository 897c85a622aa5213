// The data file by its path, for a caller that holds it no longer than one
// call: each opens the file, does one thing with it, and lets it go.
#include <utility>

#include "data/club_file.h"
#include "lang/text.h"

TClubReadResult ReadClubFile(const std::string& path, TListOrder order,
                             const std::string& shownName) {
  TClubFile file;
  if (TDataStatus opened = file.Open(path, shownName); !opened.Ok())
    return {nullptr, opened.Message()};
  return file.Read(order);
}

TClubSaveResult WriteClubFile(const std::string& path, const TIonCollection* ions,
                              const TStringCollection* firstComments,
                              const TStringCollection* secondComments) {
  TClubFile file;
  if (!file.Open(path).Ok()) {
    return {{},
            FormatText(TrMessage("Could not save %s: The file no longer exists, and a save does "
                                 "not create it."),
                       {file.ShownName()})};
  }
  return file.Save(ions, firstComments, secondComments);
}

TClubRecoveryResult CompleteInterruptedClubSave(const std::string& path) {
  TClubFile file;
  if (TDataStatus opened = file.Open(path); !opened.Ok()) return {std::move(opened), {}, true};
  return file.CompleteInterruptedSave();
}
