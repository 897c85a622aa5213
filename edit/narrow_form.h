// TNarrowForm: the layout of the dialogs that ED.REZ holds (the list chooser,
// the ion dialog) on a screen too narrow for their design. Rather than
// scroll sideways and cut the labels, the dialog is laid out as one column
// of controls in Tab order: a one-row field beside its label where both fit,
// else under it; a list as wide as the dialog allows under its label; the
// buttons in a row at the bottom, where they stay in view. What the dialog
// is too low for scrolls above them to the focused control. Where the
// design fits, it is kept.
#pragma once

#include <map>
#include <string>
#include <vector>

class TCluster;
class TDialog;

class TNarrowForm {
 public:
  /// Lays out `dialog`'s controls for its size: set as the dialog's
  /// Arrange, it runs after every change of size.
  void operator()(TDialog& dialog);

 private:
  /// Gives each cluster its items as designed.
  void RestoreItems(const TDialog& dialog);

  /// The items of each cluster as designed; a narrow cluster shows them
  /// without a closing explanation in parentheses ("First comments" for
  /// "First comments (after a right answer)") where they do not fit.
  std::map<const TCluster*, std::vector<std::string>> designedItems_;
};
