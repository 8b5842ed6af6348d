// Fuzz target: a whole mechanism document read as the animator opens one, taken as an undo entry
// and read back (a save of what was read back must be the same text from the second save on),
// solved at two step counts and painted.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <string>

#include "animator/engine/AniMechanism.h"
#include "animator/engine/MechanismHeader.h"
#include "fuzz/FuzzSupport.h"
#include "shared/AniCanvas2D.h"
#include "shared/TabLine.h"
#include "shared/TextLine.h"

// AddressSanitizer keeps 256 MB of freed memory in quarantine by default and hands freed pages
// back to the system, so every document's few hundred kilobytes of joints, links and records
// land on memory that is paged in afresh: that, not the document, took most of the time. 16 MB
// still holds the frees of dozens of documents, so a use after free within one is still caught.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=16:allocator_release_to_os_interval_ms=-1";
}

namespace {

// The step count the documents are read at: every joint, link and dyad holds arrays of this
// many steps, and the default count of 90 made them the largest part of a read's cost.
constexpr int32_t kReadSteps = 30;

// The store as it stands for the document's file: the name and the folder that drawing names are
// relative to, worked out once rather than for each save and read of an input.
void Name(shared::TTabLines& lines) {
  static const shared::TTabLines named = [] {
    shared::TTabLines store;
    store.SetFileName("/fuzz/doc.mech");
    return store;
  }();
  lines.FileName = named.FileName;
  lines.BaseDirectory = named.BaseDirectory;
}

// The lines a save writes, in a store named like the document.
shared::TTabLines SavedLines(const quillon::TAniMechanism& mechanism) {
  shared::TTabLines lines;
  Name(lines);
  mechanism.SaveToTabLines(lines);
  return lines;
}

std::string Saved(const quillon::TAniMechanism& mechanism) { return SavedLines(mechanism).Text(); }

// Reads the text into the mechanism; false when the reader refuses it.
bool Load(quillon::TAniMechanism& mechanism, const std::string& text) {
  shared::TTabLines lines;
  std::istringstream in(text);
  lines.LoadFromStream(in);
  Name(lines);
  try {
    mechanism.LoadFromTabLines(lines);
  } catch (const quillon::EMechanismError&) {
    return false;
  }
  return true;
}

// The document's first save, as lines. An undo entry holds the same lines, then its own
// section, but for the names of drawing files: without a file name a save keeps them whole
// rather than relative to the document's folder. For a document that names none the save is not
// written twice; otherwise it is written into own.
std::span<const std::string> FirstSave(const quillon::TAniMechanism& mechanism, const shared::TTabLines& entry,
                                       shared::TTabLines& own) {
  const bool namesDrawings = std::any_of(mechanism.Links.begin(), mechanism.Links.end(),
                                         [](const auto& link) { return !link->Drawing->FileName.empty(); });
  if (namesDrawings) {
    own = SavedLines(mechanism);
    return own.Lines;
  }
  const auto undo = std::find(entry.Lines.rbegin(), entry.Lines.rend(), "[Undo>");
  if (undo == entry.Lines.rend()) __builtin_trap();
  return std::span(entry.Lines).first(static_cast<size_t>(entry.Lines.rend() - undo) - 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::CreateServices();
  const std::string text(reinterpret_cast<const char*>(data), size);
  // Read into blank mechanisms: a read replaces all a mechanism holds and a solve starts
  // afresh, so the default four-bar's solve would only be thrown away.
  quillon::TAniMechanism mechanism{quillon::TAniMechanism::TBlank{}};
  mechanism.SetPositionCount(kReadSteps);
  if (!Load(mechanism, text)) return 0;

  // An undo entry holds the document as a save writes it, with its name and mark: read back,
  // it gives the same document with the same name and mark.
  shared::TTabLines entry, own;
  mechanism.PrepareUndoState(entry);
  const std::span<const std::string> first = FirstSave(mechanism, entry, own);
  quillon::TAniMechanism other{quillon::TAniMechanism::TBlank{}};
  other.SetPositionCount(kReadSteps);
  try {
    other.LoadFromTabLines(entry);
  } catch (const quillon::EMechanismError&) {
    __builtin_trap();
  }
  if (other.PresetName != mechanism.PresetName || other.Optimized != mechanism.Optimized) __builtin_trap();

  // The first save may settle what the document held loosely; from the second on, a save gives
  // back exactly what was read. Most documents are settled by the first: then the second save
  // is the first and the read above has shown it. Otherwise the second is read again, into a
  // mechanism that holds a document, as the animator's window takes one after another. The
  // saves are compared line by line, as the store holds them.
  const shared::TTabLines again = SavedLines(other);
  if (!std::ranges::equal(again.Lines, first)) {
    const std::string settled = again.Text();
    if (!Load(other, settled)) __builtin_trap();
    if (Saved(other) != settled) __builtin_trap();
  }

  fuzz::TNullPaintBox box(400, 300);
  shared::TAniCanvas2D canvas(box, 1.0);
  // Fewer steps than the read's, then as many again: the solve runs on arrays cut short and on
  // arrays grown after a solve.
  // The curve, the areas and the joints' paths stand still from frame to frame: they are drawn
  // with the first frame at each zoom, and the later frames draw what moves.
  const bool curve = mechanism.Curve.Visible, areas = mechanism.Areas.Visible;
  const uint8_t paths = mechanism.ShowPaths;
  for (const int32_t steps : {7, kReadSteps}) {
    mechanism.SetPositionCount(steps);
    mechanism.Calculate();
    shared::TComplex min, max;
    if (mechanism.GetExtent(min, max)) canvas.ZoomToRect(min, max);
    mechanism.Curve.Visible = curve;
    mechanism.Areas.Visible = areas;
    mechanism.ShowPaths = paths;
    for (const int32_t step : {0, mechanism.Len / 2, mechanism.Len}) {
      mechanism.SetFrame(step);
      mechanism.Paint(canvas);
      mechanism.Curve.Visible = mechanism.Areas.Visible = false;
      mechanism.ShowPaths = 0;
    }
  }
  return 0;
}
