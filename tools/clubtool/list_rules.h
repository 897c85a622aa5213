// The rules that every description of the lists is read by, a CSV table or
// a JSON object alike: what CLUB.DTA can hold and the editor can open is
// taken, what the editor's own boxes would not take is taken with a
// warning, and the rest is refused. The readers name the place (a row, an
// item); these give the reasons.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

/// The most characters the editor's boxes take, in bytes of the file.
inline constexpr size_t kEditorNameLength = 12;
inline constexpr size_t kEditorSymbolLength = 7;
inline constexpr size_t kEditorCommentLength = 35;

/// The warnings about an ion that the file can hold but the ion dialog
/// would not take: no name, no symbol, a valence outside 1 to 4, a name or
/// symbol longer than the dialog's fields. Texts are the file's bytes.
std::vector<std::string> IonWarnings(std::string_view name, std::string_view symbol, int valence);

/// The warning about a comment longer than the comment box takes; empty
/// when there is none.
std::string CommentWarning(std::string_view text);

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
  std::map<std::string, std::string, std::less<>> places_;
};

/// "PLACE: TEXT", as every reason and warning is told.
std::string Placed(std::string_view place, std::string_view text);

/// Empty, or why a list's head cannot stand: a limit below the number of
/// items (the list would have to grow without saying so), or a negative
/// delta.
std::string HeadFault(long long limit, long long delta, size_t items);
