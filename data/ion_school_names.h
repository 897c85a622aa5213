// The school names of the reference ions in the languages of the editor.
#pragma once

#include <span>
#include <string_view>

/// A name that the school books of `Language` give the reference ion whose
/// English Name is `Ion`.
struct TSchoolName {
  std::string_view Language;
  std::string_view Name;
  std::string_view Ion;
};

/// Every school name, by language.
std::span<const TSchoolName> SchoolNames();
