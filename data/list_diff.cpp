// Matching two versions of the lists entry by entry.
#include "data/list_diff.h"

#include <string_view>
#include <unordered_map>

#include "data/ion_reference.h"
#include "data/spreadsheet_change.h"

namespace {

// Compares two versions of the ion list and the two comment lists and turns the differences into
// lines of text. DiffClubLists runs each list through its head fields first and its entries
// second, and every difference found goes through Add, which stores the change and keeps the
// counters in step. Entries are first paired by key, the name for an ion and the whole text for a
// comment; what stays unpaired is removed or added, except that comments get a second pairing by
// spreadsheet look. DifferenceLines then writes the stored changes out, using the counters for the
// head line of each list and for the closing summary.
constexpr std::string_view kArrow = " \x1A ";  // CP437's right arrow

// A flat copy of what is compared in an ion. Name and Symbol are views into the ion's own strings,
// so the collection must outlive its entries and stay unchanged meanwhile. The defaulted
// comparison covers all four fields, so a difference in any of them makes a Changed entry.
struct TIonEntry {
  std::string_view Name, Symbol;
  int Valence = 0;
  uint8_t Flag = 0;
  bool operator==(const TIonEntry&) const = default;
};

std::vector<TIonEntry> IonEntries(const TIonCollection& ions) {
  std::vector<TIonEntry> entries;
  entries.reserve(static_cast<size_t>(ions.Count()));
  for (int i = 0; i < ions.Count(); ++i) {
    const TIon* ion = ions.At(i);
    // An absent ion still takes an entry, so that an entry's index is also its position in the
    // list. Its empty name pairs it with another absent or nameless ion.
    if (ion == nullptr) {
      entries.emplace_back();
      continue;
    }
    entries.push_back({StrOf(ion->Name.get()), StrOf(ion->Symbol.get()), ion->Valence, ion->Flag});
  }
  return entries;
}

std::vector<std::string_view> CommentEntries(const TStringCollection& comments) {
  std::vector<std::string_view> entries;
  entries.reserve(static_cast<size_t>(comments.Count()));
  for (int i = 0; i < comments.Count(); ++i) entries.push_back(StrOf(comments.At(i)));
  return entries;
}

// "2+", or "2+ (flag 7)" for a flag byte that is neither 0 nor 1.
std::string ChargeOf(const TIonEntry& ion) {
  // Any flag but 0 is shown as plus, so flags 1 and 7 would read alike; the addition below keeps a
  // change from 1 to 7 visible in the text.
  std::string text = ChargeText(ion.Valence, ion.Flag != 0);
  if (ion.Flag > 1) text += " (flag " + std::to_string(ion.Flag) + ")";
  return text;
}

std::string IonText(const TIonEntry& ion) {
  return std::string(ion.Name) + " " + std::string(ion.Symbol) + " " + ChargeOf(ion);
}

// "Lead Pb 2+ → 4+" when only the charge changed, else the new symbol too.
std::string IonChangeText(const TIonEntry& before, const TIonEntry& after) {
  std::string text = IonText(before) + std::string(kArrow);
  // The name is not repeated after the arrow, because the two entries were paired by name and
  // share it. A symbol going from Co to CO with the same charge reads "Cobalt Co 2+", the arrow,
  // then "CO 2+".
  if (before.Symbol != after.Symbol) text += std::string(after.Symbol) + " ";
  return text + ChargeOf(after);
}

std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// For each entry of `after`, the index of the entry of `before` with the
// same key (occurrence by occurrence), or -1; `matched` marks the entries
// of `before` that were found.
template <class Entry, class KeyOf>
std::vector<int> MatchByKey(const std::vector<Entry>& before, const std::vector<Entry>& after,
                            KeyOf keyOf, std::vector<bool>& matched) {
  std::unordered_map<std::string_view, std::vector<int>> places;
  // Walking backwards leaves the lowest index at the end of each list, where pop_back takes it
  // first. With A, B, A before and A, A after, the places of A are {2, 0}: the first A gets 0, the
  // second gets 2, and B stays unmatched. Equal keys are thus paired in order, and no entry is
  // used twice.
  for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i)
    places[keyOf(before[static_cast<size_t>(i)])].push_back(i);
  std::vector<int> match(after.size(), -1);
  matched.assign(before.size(), false);
  for (size_t k = 0; k < after.size(); ++k) {
    auto found = places.find(keyOf(after[k]));
    if (found == places.end() || found->second.empty()) continue;
    match[k] = found->second.back();
    found->second.pop_back();
    matched[static_cast<size_t>(match[k])] = true;
  }
  return match;
}

// Whether the matched entries keep their order.
bool KeepsOrder(const std::vector<int>& match) {
  int last = -1;
  for (int index : match) {
    // Added entries have no old place and say nothing about order: {0, -1, 2} keeps it, {1, 0}
    // does not.
    if (index < 0) continue;
    if (index < last) return false;
    last = index;
  }
  return true;
}

void Add(TListDifferences& list, TEntryChange::TKind kind, std::string text, bool bySpreadsheet) {
  list.Changes.push_back({kind, std::move(text), bySpreadsheet});
  // Reordered raises no counter; ListLine relies on that to recognise a list in which nothing but
  // the order differs.
  if (kind == TEntryChange::Added) ++list.Added;
  if (kind == TEntryChange::Removed) ++list.Removed;
  if (kind == TEntryChange::Changed || kind == TEntryChange::HeadChanged) ++list.Changed;
  if (bySpreadsheet) ++list.BySpreadsheet;
}

template <class List>
void DiffHeads(const List& before, const List& after, const THeadFields& fields,
               TListDifferences& list) {
  // Taking the values as int lets one lambda serve head fields of different widths and makes
  // to_string print them as numbers.
  auto compare = [&list](const char* what, int old, int now) {
    if (old != now)
      Add(list, TEntryChange::HeadChanged,
          std::string(what) + " " + std::to_string(old) + std::string(kArrow) + std::to_string(now),
          false);
  };
  if (fields.Limit) compare("limit", before.Limit, after.Limit);
  if (fields.Delta) compare("delta", before.Delta, after.Delta);
  if (fields.Duplicates) compare("duplicates", before.Duplicates, after.Duplicates);
}

void DiffIons(const TIonCollection& beforeList, const TIonCollection& afterList,
              TListDifferences& list) {
  const std::vector<TIonEntry> before = IonEntries(beforeList), after = IonEntries(afterList);
  std::vector<bool> matched;
  // Since the name is the key, a renamed ion shows as one removed and one added, even when its
  // symbol and charge are the same.
  const std::vector<int> match = MatchByKey(
      before, after, [](const TIonEntry& ion) { return ion.Name; }, matched);
  for (size_t i = 0; i < before.size(); ++i)
    if (!matched[i]) Add(list, TEntryChange::Removed, IonText(before[i]), false);
  for (size_t k = 0; k < after.size(); ++k) {
    if (match[k] < 0) {
      Add(list, TEntryChange::Added, IonText(after[k]), false);
      continue;
    }
    const TIonEntry& old = before[static_cast<size_t>(match[k])];
    if (old == after[k]) continue;
    // Only the symbols decide the spreadsheet mark; valence and flag have no part in it.
    Add(list, TEntryChange::Changed, IonChangeText(old, after[k]),
        LooksChangedBySpreadsheet(old.Symbol, after[k].Symbol));
  }
  if (!KeepsOrder(match))
    Add(list, TEntryChange::Reordered, "the ions come in another order", false);
}

// The texts gone (not `matched`) and the new ones (no `match`) paired
// where the new looks like a spreadsheet's conversion of the old: first
// those with the same value in another form, found by their value, then
// any other look-alike, by trying each pair while there are few enough.
void PairConversions(const std::vector<std::string_view>& before,
                     const std::vector<std::string_view>& after, const std::vector<int>& match,
                     const std::vector<bool>& matched, std::vector<bool>& told,
                     std::vector<int>& convertedFrom) {
  std::unordered_map<std::string, std::vector<int>> byValue;
  size_t gone = 0, added = 0;
  for (int i = static_cast<int>(before.size()) - 1; i >= 0; --i) {
    if (matched[static_cast<size_t>(i)]) continue;
    ++gone;
    // Texts with an empty key are left out of the map, so a new text whose key is empty finds
    // nothing here and waits for the second pass.
    if (std::string key = SpreadsheetValueKey(before[static_cast<size_t>(i)]); !key.empty())
      byValue[key].push_back(i);
  }
  for (size_t k = 0; k < after.size(); ++k) {
    if (match[k] >= 0) continue;
    ++added;
    auto found = byValue.find(SpreadsheetValueKey(after[k]));
    if (found == byValue.end() || found->second.empty()) continue;
    convertedFrom[k] = found->second.back();
    told[static_cast<size_t>(convertedFrom[k])] = true;
    found->second.pop_back();
  }
  // The second pass may compare each text gone with each new one, so its cost grows with the
  // product. The bound is 4194304: 2048 gone and 2048 added are still tried, one more of either is
  // not. Beyond it the pairs found by value stand, and the rest are told as removed and added.
  constexpr size_t kMostPairsTried = size_t{1} << 22;
  if (gone * added > kMostPairsTried) return;
  for (size_t k = 0; k < after.size(); ++k) {
    // The condition on convertedFrom[k] ends the search at the first look-alike, so each new text
    // takes at most one old one, the earliest still free.
    for (size_t i = 0; match[k] < 0 && convertedFrom[k] < 0 && i < before.size(); ++i) {
      if (matched[i] || told[i] || !LooksChangedBySpreadsheet(before[i], after[k])) continue;
      told[i] = true;
      convertedFrom[k] = static_cast<int>(i);
    }
  }
}

void DiffComments(const TStringCollection& beforeList, const TStringCollection& afterList,
                  TListDifferences& list) {
  const std::vector<std::string_view> before = CommentEntries(beforeList),
                                      after = CommentEntries(afterList);
  std::vector<bool> matched;
  const std::vector<int> match = MatchByKey(
      before, after, [](std::string_view text) { return text; }, matched);
  // A comment gone and one new that looks like a spreadsheet's form of it
  // are one change.
  std::vector<bool> told(before.size(), false);
  // PairConversions reads -1 as "not yet paired" and indexes `told` by the old list and this one
  // by the new, so both need their full size before the call.
  std::vector<int> convertedFrom(after.size(), -1);
  PairConversions(before, after, match, matched, told, convertedFrom);
  for (size_t i = 0; i < before.size(); ++i)
    if (!matched[i] && !told[i]) Add(list, TEntryChange::Removed, Quoted(before[i]), false);
  for (size_t k = 0; k < after.size(); ++k) {
    if (convertedFrom[k] >= 0) {
      Add(list, TEntryChange::Changed,
          Quoted(before[static_cast<size_t>(convertedFrom[k])]) + std::string(kArrow) +
              Quoted(after[k]),
          true);
    } else if (match[k] < 0) {
      Add(list, TEntryChange::Added, Quoted(after[k]), false);
    }
  }
  // Only exact matches are weighed here; a converted comment that also moved does not count as a
  // reordering.
  if (!KeepsOrder(match))
    Add(list, TEntryChange::Reordered, "the comments come in another order", false);
}

constexpr const char* kDiffListNames[3] = {"Ions", "First comments", "Second comments"};

std::string Counted(int count, const char* what) {
  return std::to_string(count) + " " + what;
}

std::string ListLine(size_t at, const TListDifferences& list) {
  std::string line = std::string(kDiffListNames[at]) + ": ";
  if (list.Changes.empty()) return line + "no change";
  std::vector<std::string> parts;
  if (list.Added > 0) parts.push_back(Counted(list.Added, "added"));
  if (list.Removed > 0) parts.push_back(Counted(list.Removed, "removed"));
  if (list.Changed > 0) parts.push_back(Counted(list.Changed, "changed"));
  // There are changes but none was counted, which leaves Reordered as the only kind present.
  if (parts.empty()) return line + "the same entries in another order";
  for (size_t i = 0; i < parts.size(); ++i) line += (i ? ", " : "") + parts[i];
  return line;
}

char MarkOf(TEntryChange::TKind kind) {
  if (kind == TEntryChange::Added) return '+';
  if (kind == TEntryChange::Removed) return '-';
  return '~';
}

}  // namespace

// Looks at the stored changes and not at the counters, since a mere reordering is a difference
// that no counter shows.
bool TClubDifferences::Equal() const {
  for (const TListDifferences& list : Lists)
    if (!list.Changes.empty()) return false;
  return true;
}

// Index 0 is the ions, 1 and 2 the first and second comments, in Lists, compareHeads and
// kDiffListNames alike; the comment arrays here start at 0, hence the `at - 1`. All six list
// pointers are dereferenced and must not be null.
TClubDifferences DiffClubLists(const TClubLists& before, const TClubLists& after,
                               const TClubHeadFields& compareHeads) {
  TClubDifferences differences;
  const TStringCollection* beforeComments[2] = {before.FirstComments, before.SecondComments};
  const TStringCollection* afterComments[2] = {after.FirstComments, after.SecondComments};
  DiffHeads(*before.Ions, *after.Ions, compareHeads[0], differences.Lists[0]);
  DiffIons(*before.Ions, *after.Ions, differences.Lists[0]);
  for (size_t at = 1; at < 3; ++at) {
    DiffHeads(*beforeComments[at - 1], *afterComments[at - 1], compareHeads[at],
              differences.Lists[at]);
    DiffComments(*beforeComments[at - 1], *afterComments[at - 1], differences.Lists[at]);
  }
  return differences;
}

// Clears the counters and the marks together, because DifferenceLines reads the marks for its
// lines and the counters for the summary. The changes themselves stay: a comment paired with its
// converted form remains one change.
void ForgetSpreadsheetLooks(TClubDifferences& differences) {
  for (TListDifferences& list : differences.Lists) {
    list.BySpreadsheet = 0;
    for (TEntryChange& change : list.Changes) change.BySpreadsheet = false;
  }
}

// Each list gets its head line even when nothing changed, followed by its changes in the order
// they were added: head fields, removals, then additions and changes in the new list's order, and
// a reordering last.
std::vector<std::string> DifferenceLines(const TClubDifferences& differences) {
  std::vector<std::string> lines;
  for (size_t at = 0; at < differences.Lists.size(); ++at) {
    const TListDifferences& list = differences.Lists[at];
    lines.push_back(ListLine(at, list));
    for (const TEntryChange& change : list.Changes) {
      std::string line = std::string("  ") + MarkOf(change.Kind) + " " + change.Text;
      if (change.BySpreadsheet) line += "   (looks changed by a spreadsheet)";
      lines.push_back(std::move(line));
    }
  }
  if (std::string summary = SpreadsheetSummary(differences); !summary.empty())
    lines.push_back(std::move(summary));
  return lines;
}

// Adds both comment lists together and returns an empty string when nothing is marked, which
// DifferenceLines takes as no line to add. The verb follows the total: one ion alone "looks",
// while one ion and one comment "look".
std::string SpreadsheetSummary(const TClubDifferences& differences) {
  const int ions = differences.Lists[0].BySpreadsheet;
  const int comments = differences.Lists[1].BySpreadsheet + differences.Lists[2].BySpreadsheet;
  if (ions + comments == 0) return {};
  std::string text;
  if (ions > 0) text = Counted(ions, ions == 1 ? "ion" : "ions");
  if (ions > 0 && comments > 0) text += " and ";
  if (comments > 0) text += Counted(comments, comments == 1 ? "comment" : "comments");
  return text + (ions + comments == 1 ? " looks" : " look") + " changed by a spreadsheet.";
}
