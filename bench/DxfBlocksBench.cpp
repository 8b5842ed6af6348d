// Cost of taking in a DXF drawing of many blocks as the programs do when one is opened: read,
// bind every INSERT to its block, measure the extents (through the inserts), make the warning
// of what is not drawn, and draw it once on a paint box that keeps nothing. Shapes of 10,000
// and 100,000 blocks or inserts: every block inserted once by the ENTITIES section; a chain in
// which each block inserts the next; one block inserted by every INSERT after all the others;
// and a small block that fans out (each of six levels inserts the next eight times, 37,449
// copies) inserted by every INSERT, whose walk the drawing's budget bounds.
#include <benchmark/benchmark.h>

#include <limits>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "shared/AniCanvas2D.h"
#include "shared/Complex.h"
#include "shared/dxf/DXFDrawing.h"

namespace {

void Pair(std::string& text, int code, const std::string& value) {
  text += std::to_string(code) + "\n" + value + "\n";
}

std::string BlockName(int i) { return "B" + std::to_string(i); }

void Insert(std::string& text, const std::string& name, int x) {
  Pair(text, 0, "INSERT");
  Pair(text, 2, name);
  Pair(text, 10, std::to_string(x));
  Pair(text, 20, "0");
}

// Block i holds a line and, in a chain, an INSERT of block i + 1.
std::string Blocks(int count, bool chained) {
  std::string text;
  Pair(text, 0, "SECTION");
  Pair(text, 2, "BLOCKS");
  for (int i = 0; i < count; ++i) {
    Pair(text, 0, "BLOCK");
    Pair(text, 2, BlockName(i));
    Pair(text, 10, "0");
    Pair(text, 20, "0");
    Pair(text, 0, "LINE");
    Pair(text, 10, "0");
    Pair(text, 20, "0");
    Pair(text, 11, std::to_string(i + 1));
    Pair(text, 21, "1");
    if (chained && i + 1 < count) Insert(text, BlockName(i + 1), 1);
    Pair(text, 0, "ENDBLK");
  }
  Pair(text, 0, "ENDSEC");
  return text;
}

// F0 .. F5, each a line and (but the last) eight inserts of the next.
std::string FanOutBlocks() {
  std::string text;
  Pair(text, 0, "SECTION");
  Pair(text, 2, "BLOCKS");
  for (int i = 0; i < 6; ++i) {
    Pair(text, 0, "BLOCK");
    Pair(text, 2, "F" + std::to_string(i));
    Pair(text, 0, "LINE");
    Pair(text, 11, "1");
    for (int k = 0; k < 8 && i < 5; ++k) Insert(text, "F" + std::to_string(i + 1), k);
    Pair(text, 0, "ENDBLK");
  }
  Pair(text, 0, "ENDSEC");
  return text;
}

enum class TShape { EachOnce, Chain, LastMany, FanOut };

std::string Drawing(int count, TShape shape) {
  std::string text = shape == TShape::FanOut ? FanOutBlocks() : Blocks(count, shape == TShape::Chain);
  Pair(text, 0, "SECTION");
  Pair(text, 2, "ENTITIES");
  if (shape == TShape::Chain) {
    Insert(text, BlockName(0), 0);
  } else {
    const auto name = [&](int i) {
      return shape == TShape::FanOut ? std::string("F0") : BlockName(shape == TShape::EachOnce ? i : count - 1);
    };
    for (int i = 0; i < count; ++i) Insert(text, name(i), i);
  }
  Pair(text, 0, "ENDSEC");
  Pair(text, 0, "EOF");
  return text;
}

void Open(benchmark::State& state, TShape shape) {
  const std::string text = Drawing(int(state.range(0)), shape);
  for (auto _ : state) {
    shared::TDXFDrawing drawing;
    drawing.LoadFromString(text);
    constexpr double kInf = std::numeric_limits<double>::infinity();
    shared::TComplex min(kInf, kInf), max(-kInf, -kInf);
    drawing.UpdateExtent(min, max);
    benchmark::DoNotOptimize(max);
    benchmark::DoNotOptimize(drawing.UndrawnWarning());
    fuzz::TNullPaintBox box(640, 480);
    shared::TAniCanvas2D canvas(box, 1.0);
    canvas.SetWorldRect(min.X, max.X, min.Y, max.Y);
    drawing.Draw(canvas);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}

void BM_DxfEachBlockInsertedOnce(benchmark::State& state) { Open(state, TShape::EachOnce); }
void BM_DxfChainOfBlocks(benchmark::State& state) { Open(state, TShape::Chain); }
void BM_DxfLastBlockInsertedOften(benchmark::State& state) { Open(state, TShape::LastMany); }
void BM_DxfFanOutInsertedOften(benchmark::State& state) { Open(state, TShape::FanOut); }

}  // namespace

BENCHMARK(BM_DxfEachBlockInsertedOnce)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfChainOfBlocks)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLastBlockInsertedOften)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfFanOutInsertedOften)->Arg(10)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
