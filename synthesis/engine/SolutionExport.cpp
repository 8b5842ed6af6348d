// The export sequences of a solution: animator document, workbook and SAM deck.
#include "synthesis/engine/SolutionExport.h"

#include <stdexcept>

#include "shared/ProjectInfo.h"
#include "shared/TabLine.h"
#include "shared/Workbook.h"
#include "synthesis/engine/Mechanism.h"
#include "synthesis/engine/Spline.h"

namespace vesk {

namespace {

// The store filled with the document's sections and named after the file.
shared::TTabLines& FillAnimatorDocument(TMechanism& solution, const TSpline& curve, const shared::TProjectInfo& info,
                                        const std::string& fileName) {
  // The tab-line store is shared process-wide, so it is cleared first; otherwise sections left
  // from an earlier export would open this document.
  shared::TTabLines& lines = shared::TabLines();
  lines.Clear();
  // The solution writes its sections into that same store, so they come before the curve's and the
  // project's sections.
  solution.ExportToAnimator();
  curve.ExportTabLines(lines);
  info.WriteInfoSection(lines);
  lines.SetFileName(fileName);
  return lines;
}

}  // namespace

void ExportAnimatorDocument(TMechanism& solution, const TSpline& curve, const shared::TProjectInfo& info,
                            const std::string& fileName) {
  FillAnimatorDocument(solution, curve, info, fileName).SaveToFile();
}

std::string AnimatorDocumentText(TMechanism& solution, const TSpline& curve, const shared::TProjectInfo& info,
                                 const std::string& fileName) {
  shared::TTabLines& lines = FillAnimatorDocument(solution, curve, info, fileName);
  // The checksum line is appended here because no save runs; the text then matches what
  // ExportAnimatorDocument writes.
  lines.AppendCrc();
  std::string text = lines.Text();
  // The text is copied first; clearing afterwards leaves the shared store empty for the next
  // export.
  lines.Clear();
  return text;
}

void ExportWorkbook(TMechanism& solution, const shared::TProjectInfo& info, const TWorkbookOptions& options,
                    shared::TWorkbook& book) {
  if (options.Data) solution.ExportExcelPath(book.AddSheet("Data"));
  if (options.Properties) {
    shared::TWorksheet& sheet = book.AddSheet("Properties");
    // Row is passed by reference and advanced by the info writer; the increment leaves one blank
    // row before the properties.
    int32_t row = 1;
    info.WriteToExcel(row, sheet, shared::kSynthesisInfoFill);
    ++row;
    solution.ExportExcelProperties(row, sheet);
  }
  // The charts draw from the motion data, which the dialog keeps with them.
  if (options.Graphs && book.Worksheet("Data")) solution.ExportExcelCharts(book);
  // This is done last so "Properties" ends up active even though later sheets were added in front
  // of it.
  if (options.Properties) book.Activate("Properties");
}

void ExportSamDeck(const TMechanism& solution, const std::string& fileName) {
  // ExportSam returns false for a type SAM cannot take; that refusal text is raised here.
  if (!solution.ExportSam(fileName)) throw std::runtime_error(TMechanism::kSamRefusal);
}

}  // namespace vesk
