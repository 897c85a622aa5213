# Compares two runs of the benchmarks, as printed (Markdown tables, the same
# rows in the same order): every ratio of the first run (a cell such as
# "0.85×") beside the same cell of the second, how far it moved, and, where
# the row names an aim ("≤ 1.2×"), whether each run met it.
#
#   awk -f scripts/bench-drift.awk FIRST SECOND
function trim(text) {
  gsub(/^[ \t]+|[ \t]+$/, "", text)
  return text
}
function ratio(text) {
  text = trim(text)
  return text ~ /^[0-9]+(\.[0-9]+)?×$/ ? substr(text, 1, length(text) - length("×")) + 0 : -1
}
FNR == NR { second[FNR] = $0; next }
/^#+ / { section = $0; sub(/^#+ /, "", section); header = ""; next }
/^\|/ {
  if ($0 ~ /^\|[-:| ]+\|$/) next
  if (header == "") { header = $0; next }
  n = split($0, cells, "|")
  split(header, names, "|")
  split(second[FNR], others, "|")
  aim = -1
  for (i = 2; i < n; i++) {
    if (trim(names[i]) == "aim" && match(cells[i], /≤ *[0-9.]+×/)) {
      aim = substr(cells[i], RSTART, RLENGTH)
      gsub(/[^0-9.]/, "", aim)
      aim += 0
    }
  }
  ratios = 0
  for (i = 3; i < n; i++) if (ratio(cells[i]) >= 0) ratios++
  for (i = 3; i < n; i++) {
    a = ratio(cells[i])
    if (a < 0) continue
    # A program's ratio to itself says nothing.
    if (trim(cells[2]) == "clubed" && trim(names[i]) ~ /^clubed's ratio/) continue
    b = ratio(others[i])
    label = section ": " trim(cells[2])
    # The second cell too where it names the step rather than a figure.
    if (trim(cells[3]) !~ /^[0-9]/) label = label ", " trim(cells[3])
    column = trim(names[i])
    if (column ~ /ratio/) column = ratios > 1 ? trim(names[i - 1]) : ""
    if (column != "") label = label " (" column ")"
    moved = "not measured"
    if (b >= 0) moved = "—"
    if (b >= 0 && a > 0) moved = sprintf("%+.0f%%", (b - a) / a * 100)
    met = ""
    if (aim > 0 && b >= 0) {
      if (a <= aim && b <= aim) met = "in both runs"
      else if (a <= aim) met = "in the first run only"
      else if (b <= aim) met = "in the second run only"
      else met = "in neither run"
    }
    later = "—"
    if (b >= 0) later = sprintf("%.2f×", b)
    aimText = ""
    if (aim > 0) aimText = sprintf("≤ %g×", aim)
    printf "| %s | %.2f× | %s | %s | %s | %s |\n", label, a, later, moved, aimText, met
  }
}
/^$/ { header = "" }
