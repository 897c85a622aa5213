// The rules that every description of the lists is read by, a CSV table or
// a JSON object alike: what CLUB.DTA can hold and the editor can open is
// taken, what the editor's own boxes would not take is taken with a
// warning, and the rest is refused. The readers name the place (a row, an
// item); these give the reasons.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// The most characters the editor's boxes take, in bytes of the file.
inline constexpr size_t kEditorNameLength = 12;
inline constexpr size_t kEditorSymbolLength = 7;
inline constexpr size_t kEditorCommentLength = 35;

/// The warnings of a reading, each "PLACE: WHAT": the first ones as texts,
/// the rest only counted, so that a table of thousands of slips neither
/// buries the first ones nor spends its time on texts nobody reads.
class TReadingWarnings {
 public:
  static constexpr size_t kKept = 20;

  /// Adds the warning `make()` gives, made only while there is room.
  template <class Make>
  void Add(Make make) {
    if (kept_.size() < kKept) {
      kept_.push_back(make());
    } else {
      ++more_;
    }
  }
  const std::vector<std::string>& Kept() const { return kept_; }
  /// The number of warnings beyond those kept.
  size_t More() const { return more_; }

 private:
  std::vector<std::string> kept_;
  size_t more_ = 0;
};

/// Warns of what the file can hold of an ion at `place` but the ion dialog
/// would not take: no name, no symbol, a valence outside 1 to 4, a name or
/// symbol longer than the dialog's fields. Texts are the file's bytes.
void WarnOfIon(TReadingWarnings& warnings, std::string_view place, std::string_view name,
               std::string_view symbol, int valence);

/// Warns of a comment longer than the comment box takes.
void WarnOfComment(TReadingWarnings& warnings, std::string_view place, std::string_view text);

/// The entries of one list seen so far, to refuse a second entry with the
/// same name (or, for comments, the same text) where the list's
/// Duplicates is false: the editor could never tell the two apart.
class TEntryNames {
 public:
  /// `what` names an entry's key in the reasons: "name" or "comment".
  TEntryNames(bool duplicatesAllowed, std::string_view what)
      : duplicatesAllowed_(duplicatesAllowed), what_(what) {}

  /// Empty, or why `key` (bytes of the file) cannot join the list: an
  /// entry at `firstPlace` has it already. `place` says where this one is.
  std::string Add(std::string_view key, const std::string& place);

 private:
  bool duplicatesAllowed_;
  std::string what_;
  std::unordered_map<std::string, std::string> places_;
};

/// "PLACE: TEXT", as every reason and warning is told.
std::string Placed(std::string_view place, std::string_view text);

/// Empty, or why a list's head cannot stand: a limit below the number of
/// items (the list would have to grow without saying so), or a negative
/// delta.
std::string HeadFault(long long limit, long long delta, size_t items);
