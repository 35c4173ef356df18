// Reading one level piece (100 x 30 cells, 1,500 nodes) against parsing the same
// text with RapidJSON alone: the reader should add little to the parse.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <rapidjson/document.h>

#include "engine/core/Ref.h"
#include "game/level/QZMapReader.h"

namespace {

// A busy piece: a floor of blocks, scattered blocks, boards, props, enemies and
// decorations, listed in column order as the level tools write them.
const std::string& pieceText() {
    static const std::string text = [] {
        std::string s = R"({"grid_count_x":100,"grid_count_y":30,"isbossmap":0,"layers":[{"nodes":[)";
        const int types[] = {1, 0, 13, 11, 5, 2, 0, 18, 3, 12};
        char buf[256];
        for (int i = 0; i < 1500; ++i) {
            const double column = i / 15.0;
            const int row = (i * 7) % 30;
            const int type = types[i % 10];
            std::snprintf(buf, sizeof buf,
                          R"(%s{"a":%d,"b":"%s_%d.png","c":%d,"d":%.4f,"e":%d,"f":%d,"g":%d,"h":%.1f,"i":%d,"j":%d})",
                          i ? "," : "", 11000 + i % 50, type == 13 ? "bettle" : "block", i % 4, type, column, row,
                          i % 3 == 0, i % 5, (i % 7) * 0.5, i % 4, i % 9);
            s += buf;
        }
        s += "]}]}";
        return s;
    }();
    return text;
}

void BM_RapidJsonParseOnly(benchmark::State& state) {
    const std::string& text = pieceText();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(doc.IsObject());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RapidJsonParseOnly)->Unit(benchmark::kMicrosecond);

void BM_ReadMapPiece(benchmark::State& state) {
    const std::string& text = pieceText();
    QZMapReader* reader = QZMapReader::getInstance();
    for (auto _ : state) {
        MapData* piece = reader->readMapDataFromString(text.data(), text.size());
        benchmark::DoNotOptimize(piece);
        engine::AutoreleasePool::getInstance().clear();  // the piece goes with the frame
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadMapPiece)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
