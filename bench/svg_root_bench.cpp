// What reading a picture's root element costs: the declared size is read for every picture at
// start-up, and a band is cut from the large ones when they are rasterised in rows.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui/svg_text.h"

namespace {

// Every picture the game ships, as text.
const std::vector<std::string>& GamePictures() {
  static const std::vector<std::string> pictures = [] {
    std::vector<std::string> texts;
    const auto assets = std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assets)) {
      if (entry.path().extension() != ".svg") continue;
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << file.rdbuf();
      texts.push_back(text.str());
    }
    return texts;
  }();
  return pictures;
}

void BM_SvgDeclaredSizeOfEveryPicture(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& svg : GamePictures()) {
      benchmark::DoNotOptimize(platform::ui::SvgDeclaredSize(svg));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(GamePictures().size()));
}
BENCHMARK(BM_SvgDeclaredSizeOfEveryPicture);

void BM_SvgBandOfEveryPicture(benchmark::State& state) {
  for (auto _ : state) {
    for (const std::string& svg : GamePictures()) {
      benchmark::DoNotOptimize(platform::ui::SvgBand(svg, 10, 20));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(GamePictures().size()));
}
BENCHMARK(BM_SvgBandOfEveryPicture);

}  // namespace
