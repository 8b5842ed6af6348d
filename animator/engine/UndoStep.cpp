// Undo entries taken before an edit and kept only for a change.
#include "animator/engine/UndoStep.h"

#include <utility>

#include "animator/engine/AniMechanism.h"
#include "animator/engine/InputFunction.h"
#include "shared/RealText.h"
#include "shared/TabLine.h"

namespace quillon {

namespace {

std::vector<std::string> Snapshot(const TAniMechanism& mechanism) {
  shared::TTabLines& store = shared::TabLines();
  mechanism.PrepareUndoState(store);
  std::vector<std::string> lines = std::move(store.Lines);
  store.Clear();
  return lines;
}

}  // namespace

TUndoStep::TUndoStep(const TAniMechanism& mechanism) : Mechanism(mechanism), Before(Snapshot(mechanism)) {}

bool TUndoStep::Commit() {
  std::vector<std::string> before = std::move(Before);
  Before.clear();
  if (before.empty() || Snapshot(Mechanism) == before) return false;
  shared::TTabLines& store = shared::TabLines();
  store.Clear();
  store.Lines = std::move(before);
  store.PushHistory();
  return true;
}

void TakeDesignAsWritten(TAniMechanism& mechanism) {
  // True when the value was not yet as written.
  const auto round = [](double& value) {
    const double written = shared::AsWritten(value);
    const bool changed = written != value;
    value = written;
    return changed;
  };
  for (int32_t j = 0; j < mechanism.JointCount(); ++j) {
    TPositionRecord& design = mechanism.Joint(j).Positions[0];
    round(design.X);
    round(design.Y);
  }
  for (int32_t i = 0; i < mechanism.InputCount(); ++i) {
    TInputFunction& input = mechanism.Input(i);
    bool changed = false;
    for (int32_t k = 0; k < input.Count(); ++k) {
      TFunctionSection& section = *input.Section(k);
      double duration = section.Duration();
      double displacement = section.Displacement();
      if (!(round(duration) | round(displacement))) continue;
      section.SetValues(section.Law(), duration, displacement);
      changed = true;
    }
    if (changed) input.Prepare();
  }
  // A curve already as written keeps its change stamp: the curve editor's point stays current.
  TSpline& curve = mechanism.Curve;
  bool curveChanged = false;
  for (int32_t i = 0; i < curve.PointCount(); ++i) {
    shared::TPrePoint& point = curve.Point(i);
    double x = point.X;
    double y = point.Y;
    if (round(x) | round(y)) {
      point.SetXY(x, y);
      curveChanged = true;
    }
    curveChanged |= round(point.In) | round(point.Out);
  }
  for (double* value : {&curve.InWeight, &curve.TotalIn, &curve.OutWeight, &curve.TotalOut})
    curveChanged |= round(*value);
  // Tangents and arc lengths as a reader solves them from the coordinates written.
  if (curveChanged) curve.Rebuild();
  for (int32_t i = 0; i < mechanism.Areas.Count(); ++i) {
    TArea& area = mechanism.Areas.Item(i);
    for (shared::TComplex* corner : {&area.MinCorner, &area.MaxCorner}) {
      round(corner->X);
      round(corner->Y);
    }
  }
  mechanism.Calculate();
}

}  // namespace quillon
