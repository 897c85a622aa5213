// The layering of the source tree, read from its include lines: a file may
// include files of its own layer and of the layers below it, never one above
// or beside it, and no chain of includes between files comes back to where
// it began. The build refuses an upward include by itself (each layer's
// target sees only its own and its lower layers' folders); this check also
// reads what the compiler would not refuse, such as a path that climbs out
// of its folder with "..", and the tests' own includes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tests/dos/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct TLayer {
  std::string folder;              // relative to the project root, "/" separated
  std::vector<std::string> below;  // the layers it builds on directly
};

// Arrows point down only. Layers side by side (menus and controls, rez and
// the tools) do not see each other.
const std::vector<TLayer> kLayers = {
    // The catalogs' lookup serves every layer and uses none.
    {"lang", {}},
    {"io", {"lang"}},
    {"dos", {"io"}},
    {"saving", {"io"}},
    {"tv/objects", {"dos"}},
    {"tv/platform", {"tv/objects"}},
    {"tv/views", {"tv/platform"}},
    {"tv/menus", {"tv/views"}},
    {"tv/controls", {"tv/views"}},
    {"tv/app", {"tv/menus", "tv/controls"}},
    {"tv/dialogs", {"tv/app"}},
    {"data", {"tv/objects", "saving"}},
    {"edit", {"data", "tv/dialogs"}},
    {"exchange", {"data", "tv/platform"}},
    {"app", {"edit", "exchange"}},
    {"rez", {"edit"}},
    {"tools/clubtool", {"edit", "exchange", "tv/platform"}},
    {"tools/tvdemo", {"tv/dialogs"}},
    // The terminal benchmark drives the programs through the end-to-end
    // tests' terminal harness; the fuzz targets check with the tests' own
    // helpers.
    {"bench", {"app", "rez", "tools/clubtool", "tools/tvdemo", "tests"}},
    {"fuzz", {"app", "rez", "tools/clubtool", "tools/tvdemo", "tests"}},
    {"tests", {"app", "rez", "tools/clubtool", "tools/tvdemo"}},
};

// Every layer each layer may use: the ones below it, followed down.
std::map<std::string, std::set<std::string>> Reachable(const std::vector<TLayer>& layers) {
  std::map<std::string, std::vector<std::string>> direct;
  for (const TLayer& layer : layers) direct[layer.folder] = layer.below;
  std::map<std::string, std::set<std::string>> reachable;
  for (const TLayer& layer : layers) {
    std::vector<std::string> pending = layer.below;
    std::set<std::string>& seen = reachable[layer.folder];
    while (!pending.empty()) {
      std::string next = pending.back();
      pending.pop_back();
      if (!seen.insert(next).second) continue;
      for (const std::string& further : direct[next]) pending.push_back(further);
    }
  }
  return reachable;
}

// The layer a file belongs to: the longest folder that holds it, or "".
std::string LayerOf(const std::string& file, const std::vector<TLayer>& layers) {
  std::string best;
  for (const TLayer& layer : layers) {
    if (file.starts_with(layer.folder + "/") && layer.folder.size() > best.size())
      best = layer.folder;
  }
  return best;
}

bool IsSource(const fs::path& path) {
  const std::string extension = path.extension().string();
  return extension == ".h" || extension == ".cpp" || extension == ".hpp" || extension == ".inc";
}

// The project's files that include, or are included, with their includes
// resolved the way the compiler's search path does: the including file's
// folder first (for quoted names), then the tests' own folder for a test,
// then the project root. Names found nowhere in the tree (the system's and
// the libraries' headers) are left out.
struct TIncludeGraph {
  std::map<std::string, std::vector<std::string>> includes;
};

TIncludeGraph ReadIncludeGraph(const fs::path& root, const std::vector<TLayer>& layers) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
  TIncludeGraph graph;
  std::set<std::string> tops;
  for (const TLayer& layer : layers) tops.insert(layer.folder.substr(0, layer.folder.find('/')));
  for (const std::string& top : tops) {
    std::error_code error;
    if (!fs::is_directory(root / top, error)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      if (!entry.is_regular_file() || !IsSource(entry.path())) continue;
      const std::string file = fs::relative(entry.path(), root).generic_string();
      std::ifstream in(entry.path());
      std::string line;
      std::vector<std::string>& found = graph.includes[file];
      while (std::getline(in, line)) {
        std::smatch match;
        if (!std::regex_search(line, match, kInclude)) continue;
        const std::string name = match[2];
        std::vector<fs::path> folders;
        if (match[1] == "\"") folders.push_back(entry.path().parent_path());
        if (file.starts_with("tests/")) folders.push_back(root / "tests");
        folders.push_back(root);
        for (const fs::path& folder : folders) {
          const fs::path candidate = folder / name;
          if (fs::is_regular_file(candidate, error)) {
            found.push_back(fs::relative(fs::weakly_canonical(candidate), root).generic_string());
            break;
          }
        }
      }
    }
  }
  return graph;
}

// One line for each include that reaches beside or above its layer, and for
// each file that lies in no layer (directly in tv/, say) or includes one.
std::vector<std::string> UpwardIncludes(const TIncludeGraph& graph,
                                        const std::vector<TLayer>& layers) {
  const auto reachable = Reachable(layers);
  std::vector<std::string> faults;
  for (const auto& [file, includes] : graph.includes) {
    const std::string from = LayerOf(file, layers);
    if (from.empty()) {
      faults.push_back(file + " lies in no layer's folder");
      continue;
    }
    const std::set<std::string>& below = reachable.at(from);
    for (const std::string& included : includes) {
      const std::string to = LayerOf(included, layers);
      if (to == from || below.contains(to)) continue;
      if (to.empty()) {
        faults.push_back(file + " includes " + included + ", which lies in no layer's folder");
        continue;
      }
      std::string allowed;
      for (const std::string& name : below) allowed += ", " + name;
      faults.push_back(file + " includes " + included + ", but " + from + " may use only itself" +
                       allowed);
    }
  }
  return faults;
}

// Each chain of includes that comes back to its start, as "a -> b -> a".
std::vector<std::string> IncludeCycles(const TIncludeGraph& graph) {
  enum class TMark { kNone, kOnPath, kDone };
  std::map<std::string, TMark> marks;
  std::vector<std::string> path;
  std::vector<std::string> cycles;
  // An explicit stack keeps a deep chain from using up the real one.
  for (const auto& [start, unused] : graph.includes) {
    if (marks[start] != TMark::kNone) continue;
    std::vector<std::pair<std::string, size_t>> stack{{start, 0}};
    marks[start] = TMark::kOnPath;
    path.push_back(start);
    while (!stack.empty()) {
      auto& [file, next] = stack.back();
      const auto it = graph.includes.find(file);
      if (it == graph.includes.end() || next == it->second.size()) {
        marks[file] = TMark::kDone;
        path.pop_back();
        stack.pop_back();
        continue;
      }
      const std::string included = it->second[next++];
      if (marks[included] == TMark::kOnPath) {
        std::string cycle;
        for (auto at = std::find(path.begin(), path.end(), included); at != path.end(); ++at)
          cycle += *at + " -> ";
        cycles.push_back(cycle + included);
      } else if (marks[included] == TMark::kNone) {
        marks[included] = TMark::kOnPath;
        path.push_back(included);
        stack.emplace_back(included, 0);
      }
    }
  }
  return cycles;
}

// A header and the source of the same name are one module. Each group of
// product modules (the tests, benchmarks and fuzz targets left out) that
// depend on each other in a circle, by includes from either of their files,
// as "a <-> b <-> c", unless it is one of `allowed`.
std::vector<std::string> ModuleCircles(const TIncludeGraph& graph,
                                       const std::set<std::set<std::string>>& allowed) {
  const auto moduleOf = [](const std::string& file) {
    return fs::path(file).replace_extension().generic_string();
  };
  const auto isProduct = [](const std::string& file) {
    return !file.starts_with("tests/") && !file.starts_with("bench/") && !file.starts_with("fuzz/");
  };
  std::map<std::string, std::set<std::string>> uses;
  for (const auto& [file, includes] : graph.includes) {
    if (!isProduct(file)) continue;
    std::set<std::string>& used = uses[moduleOf(file)];
    for (const std::string& included : includes) {
      if (isProduct(included) && moduleOf(included) != moduleOf(file))
        used.insert(moduleOf(included));
    }
  }
  // The strongly connected parts of the modules' graph (Tarjan's method).
  std::map<std::string, int> index;
  std::map<std::string, int> lowest;
  std::vector<std::string> stack;
  std::set<std::string> onStack;
  std::vector<std::string> circles;
  std::function<void(const std::string&)> visit = [&](const std::string& module) {
    const int at = static_cast<int>(index.size());
    index[module] = lowest[module] = at;
    stack.push_back(module);
    onStack.insert(module);
    for (const std::string& used : uses[module]) {
      if (!index.contains(used)) {
        visit(used);
        lowest[module] = std::min(lowest[module], lowest[used]);
      } else if (onStack.contains(used)) {
        lowest[module] = std::min(lowest[module], index[used]);
      }
    }
    if (lowest[module] != index[module]) return;
    std::set<std::string> part;
    do {
      part.insert(stack.back());
      onStack.erase(stack.back());
      stack.pop_back();
    } while (!part.contains(module));
    if (part.size() < 2 || allowed.contains(part)) return;
    std::string circle;
    for (const std::string& member : part) circle += (circle.empty() ? "" : " <-> ") + member;
    circles.push_back(circle);
  };
  std::vector<std::string> modules;
  for (const auto& [module, unused] : uses) modules.push_back(module);
  for (const std::string& module : modules) {
    if (!index.contains(module)) visit(module);
  }
  return circles;
}

// A view and the group that owns it need each other (view.h and group.h say
// why); no other modules may.
const std::set<std::set<std::string>> kAllowedCircles = {{"tv/views/group", "tv/views/view"}};

// The lines sorted, one a line, so that a failure lists every fault.
std::string Lines(std::vector<std::string> lines) {
  std::sort(lines.begin(), lines.end());
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(IncludeGraphTest, TheLayersThemselvesPointDownOnly) {
  for (const auto& [layer, below] : Reachable(kLayers))
    EXPECT_FALSE(below.contains(layer)) << layer;
}

TEST(IncludeGraphTest, TheTreeIncludesDownwardsOnlyAndWithoutCycles) {
  const TIncludeGraph graph = ReadIncludeGraph(CLUBED_SOURCE_DIR, kLayers);
  ASSERT_TRUE(graph.includes.contains("tv/views/frame.cpp")) << "the tree was read";
  EXPECT_EQ(Lines(UpwardIncludes(graph, kLayers)), "");
  EXPECT_EQ(Lines(IncludeCycles(graph)), "");
}

TEST(IncludeGraphTest, NoTwoModulesOfTheProgramsNeedEachOther) {
  const TIncludeGraph graph = ReadIncludeGraph(CLUBED_SOURCE_DIR, kLayers);
  EXPECT_EQ(Lines(ModuleCircles(graph, kAllowedCircles)), "");
}

// Circles between modules that no chain of includes between files shows: a
// source that includes the other's header both ways, and one through a third
// module; the allowed pair, and the tests' own, pass.
TEST(IncludeGraphTest, FindsModulesThatNeedEachOther) {
  TTempDir dir;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"tv/menus/bar.h", "#pragma once\n"},
      {"tv/menus/bar.cpp", "#include \"tv/menus/bar.h\"\n#include \"tv/menus/run.h\"\n"},
      {"tv/menus/run.h", "#pragma once\n"},
      {"tv/menus/run.cpp", "#include \"tv/menus/run.h\"\n#include \"tv/menus/bar.h\"\n"},
      {"data/a.h", "#pragma once\n"},
      {"data/a.cpp", "#include \"data/a.h\"\n#include \"data/b.h\"\n"},
      {"data/b.h", "#include \"data/c.h\"\n"},
      {"data/c.h", "#pragma once\n"},
      {"data/c.cpp", "#include \"data/a.h\"\n"},
      {"tv/views/view.h", "#pragma once\n"},
      {"tv/views/view.cpp", "#include \"tv/views/group.h\"\n"},
      {"tv/views/group.h", "#include \"tv/views/view.h\"\n"},
      {"tests/one.h", "#pragma once\n"},
      {"tests/one.cpp", "#include \"tests/two.h\"\n"},
      {"tests/two.h", "#pragma once\n"},
      {"tests/two.cpp", "#include \"tests/one.h\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories(fs::path(dir.Path()) / fs::path(name).parent_path());
    std::ofstream(dir / name) << text;
  }
  const TIncludeGraph graph = ReadIncludeGraph(dir.Path(), kLayers);
  EXPECT_EQ(Lines(IncludeCycles(graph)), "") << "no chain of includes between files";
  EXPECT_EQ(Lines(ModuleCircles(graph, kAllowedCircles)),
            "data/a <-> data/b <-> data/c\n"
            "tv/menus/bar <-> tv/menus/run\n");
  EXPECT_EQ(Lines(ModuleCircles(graph, {})),
            "data/a <-> data/b <-> data/c\n"
            "tv/menus/bar <-> tv/menus/run\n"
            "tv/views/group <-> tv/views/view\n");
}

// A small tree with one fault of each kind, spelled in each way the
// compiler would take it.
TEST(IncludeGraphTest, FindsUpwardSidewaysAndCircularIncludes) {
  TTempDir dir;
  const std::vector<std::pair<std::string, std::string>> files = {
      {"dos/file.h", "#pragma once\n"},
      {"tv/views/view.h", "#include \"dos/file.h\"\n#include \"tv/views/group.h\"\n"},
      {"tv/views/group.h", "#include \"view.h\"\n"},
      {"tv/views/frame.cpp", "#include \"edit/list.h\"\n"},
      {"tv/menus/menu.h", "  #  include <tv/controls/button.h>\n"},
      {"tv/controls/button.h", "#include \"../../app/main.h\"\n"},
      {"edit/list.h", "#include \"tv/views/view.h\"\n#include <vector>\n"},
      {"app/main.h", "#include \"edit/list.h\"\n#include \"tests/helper.h\"\n"},
      {"tests/helper.h", "#include \"app/main.h\"\n"},
      {"tv/loose.h", "#include \"dos/file.h\"\n"},
      {"edit/uses_loose.h", "#include \"tv/loose.h\"\n"},
  };
  for (const auto& [name, text] : files) {
    fs::create_directories(fs::path(dir.Path()) / fs::path(name).parent_path());
    std::ofstream(dir / name) << text;
  }
  const TIncludeGraph graph = ReadIncludeGraph(dir.Path(), kLayers);

  std::vector<std::string> upward = UpwardIncludes(graph, kLayers);
  for (std::string& fault : upward) fault = fault.substr(0, fault.find(','));
  EXPECT_EQ(Lines(upward),
            "app/main.h includes tests/helper.h\n"
            "edit/uses_loose.h includes tv/loose.h\n"
            "tv/controls/button.h includes app/main.h\n"
            "tv/loose.h lies in no layer's folder\n"
            "tv/menus/menu.h includes tv/controls/button.h\n"
            "tv/views/frame.cpp includes edit/list.h\n");
  EXPECT_EQ(Lines(IncludeCycles(graph)),
            "app/main.h -> tests/helper.h -> app/main.h\n"
            "tv/views/view.h -> tv/views/group.h -> tv/views/view.h\n");
}

}  // namespace
