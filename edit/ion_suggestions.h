// TIonSuggestions: the list of known ions beside the ion dialog's name
// field. It shows the ions of the reference with a name that starts as the
// name does (ignoring case and the spaces around it): the name the dialog
// opens with, then as it is typed. Choosing one fills in the name, the
// symbol, the valence and the sign. Nothing is filled in until the teacher
// chooses: typing only changes what the list shows.
//
// Keys: Down in the name field enters the list, Up from its first row goes
// back; Enter, Space or a double click chooses, and the focus returns to the
// name. The list takes no part in Tab order while it is empty.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/ion_reference.h"
#include "tv/controls/list_viewer.h"

class TCluster;
class TInputLine;

/// The stream type number of TIonSuggestions.
constexpr uint16_t kIonSuggestionsType = 511;

class TIonSuggestions : public TListViewer {
 public:
  /// A list that follows `nameLine` and fills the other three controls.
  /// Every link is to a sibling in the same dialog; any may be nullptr,
  /// and a missing one is left alone when an ion is chosen.
  TIonSuggestions(const TRect& bounds, TScrollBar* vScrollBar, TInputLine* nameLine,
                  TInputLine* symbolLine, TInputLine* valenceLine, TCluster* signBox);
  /// Load: the list viewer's record, then the four links. It comes back
  /// empty.
  explicit TIonSuggestions(TStream& stream);
  void Store(TStream& stream) const override;

  void Draw() override;
  void HandleEvent(TEvent& event) override;
  /// "Sulfate      SO4     2-": the name, the symbol and the charge.
  std::string GetText(int item, int maxLen) override;
  /// Chooses `item`: fills in the dialog's fields from it.
  void SelectItem(int item) override;

  /// Shows the known ions that `name`, without the spaces around it,
  /// starts.
  void Follow(std::string_view name);
  /// Follows the name line as it is now; for a dialog just filled in.
  void FollowNameLine();
  const std::vector<TReferenceMatch>& Matches() const { return matches_; }

  TInputLine* NameLine = nullptr;
  TInputLine* SymbolLine = nullptr;
  TInputLine* ValenceLine = nullptr;
  TCluster* SignBox = nullptr;

 private:
  bool HandleNameLineKey(const TEvent& event);
  bool HandleOwnKey(const TEvent& event);
  void ReturnToName();

  std::vector<TReferenceMatch> matches_;
  std::string followed_;  // the name the list was last made for
};

/// Registers TIonSuggestions as stream type 511.
void RegisterIonSuggestions();
