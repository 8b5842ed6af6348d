// The animation view's exports: the film of a cycle, the picture of the current step, the HTML
// report and the workbook. The sequences themselves are the engine's, shared with mechtool.
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "animator/app/AnimationFrm.h"
#include "animator/app/AppDialogs.h"
#include "animator/app/ExcelExportDlg.h"
#include "animator/app/GraphFrm.h"
#include "animator/app/InformationBox.h"
#include "animator/app/ProgressDlg.h"
#include "animator/engine/AniMechanism.h"
#include "animator/engine/ExcelExport.h"
#include "animator/engine/FilmWriter.h"
#include "animator/engine/HtmlReport.h"
#include "animator/engine/PictureExport.h"
#include "animator/engine/StdOut.h"
#include "shared/AniCanvas2D.h"
#include "shared/FilePath.h"
#include "shared/ProgramInfo.h"
#include "shared/Workbook.h"
#include "shared/qt/HTMLPrintDialog.h"
#include "shared/qt/ModalScope.h"
#include "shared/qt/PathName.h"
#include "shared/qt/XlsxWorkbook.h"

namespace quillon {

using shared::FromPath;
using shared::PathForLog;
using shared::ToPath;

bool TAnimationFrm::ExportAVI(const std::string& fileName) {
  if (!BeginLoop(TLoop::Film)) {
    StdOut().Warning(BusyText);
    return false;
  }
  TProgressDlg* const progress = AppDialogs().ProgressDlg;
  const auto finish = [&] {
    if (progress) progress->hide();
    EndLoop();
    SetTrackBarPosition(0);
    Invalidate();
  };
  const std::string failurePrefix = TFilmWriter::FailurePrefix(fileName);
  TFilmWriter::TRecorded recorded;
  try {
    // A folder that cannot take the film is told before a cycle is recorded for nothing.
    { const shared::TReplacingFile probe(fileName, ".avi~", failurePrefix); }
    const shared::TWorkFolder work("quillon-film", failurePrefix);
    TFilmWriter film(*FMechanism, work.Path());
    film.ShowStep = [this](int32_t step) { SetTrackBarPosition(step); };
    film.SavePicture = [this](const std::string& picture) { FCanvas->SaveBitmap(picture); };
    film.Progress = [progress] {
      if (progress) progress->StepIt();
      QCoreApplication::processEvents();
    };
    film.Cancelled = [this, progress] { return FilmStopped || (progress && progress->Cancelled); };
    if (progress) {
      progress->SetMax(3 * FMechanism->Len / 2);
      progress->show();
    }
    // The dialog appears before the first step is taken, and Cancel can reach it then.
    QCoreApplication::processEvents();
    try {
      recorded = film.Write(fileName);
    } catch (const std::runtime_error&) {
      // A Cancel before the first frame leaves nothing to film, which is no failure.
      if (!film.Cancelled() || !film.Avi.Pictures().empty()) throw;
      recorded.Cancelled = true;
    }
  } catch (...) {
    finish();
    throw;
  }
  finish();
  // A film the user cancelled is not played: the notice says what it kept.
  if (recorded.Cancelled && recorded.Frames == 0) {
    ShowInformation(
        QStringLiteral("The recording was cancelled before its first frame: no film was saved as %1.")
            .arg(shared::FromPath(fileName)));
    return false;
  }
  if (recorded.Cancelled)
    ShowInformation(
        QStringLiteral("The recording was cancelled: the film was saved as %1 with the %2 recorded "
                       "until then (steps 0 to %3 of %4).")
            .arg(shared::FromPath(fileName), recorded.Frames == 1
                                                 ? QStringLiteral("1 frame")
                                                 : QStringLiteral("%1 frames").arg(recorded.Frames))
            .arg(recorded.LastStep)
            .arg(FMechanism->Len));
  else
    OpenOrTell(PathForLog(fileName), SavedNotOpenedText(QStringLiteral("The film"), fileName));
  return true;
}

// ---------------------------------------------------------------------------------------------
// Picture, report and workbook exports.

void TAnimationFrm::ExportPicture(const std::string& fileName) {
  const std::string picture = SaveStepPicture(*FCanvas, fileName, FMechanism->CurrentStep);
  StdOut().Message("Saved: " + PathForLog(picture));
}

void TAnimationFrm::WriteHTMLReport() {
  shared::THTMLPrintDialog* const dialog = AppDialogs().HTMLPrintDialog;
  if (!dialog) return;
  const shared::TProgramInfo& program = shared::ProgramInfo();
  std::error_code error;
  std::filesystem::path proposed =
      std::filesystem::is_regular_file(FFileName, error)
          ? std::filesystem::path(FFileName)
          : std::filesystem::path(program.DataDir) / std::filesystem::path(FFileName).filename();
  proposed.replace_extension(".html");
  dialog->FileNameEdit->setText(FromPath(proposed.string()));
  if (ShowModal(*dialog) != QDialog::Accepted) return;
  // The dialog is gone from the screen before the drawing is taken; as while it was open, nothing
  // else may act (a fit, a clipboard take-over) until the pictures are taken.
  const shared::TModalScope pictures;
  QCoreApplication::processEvents();

  THtmlReport report;
  const std::string name = ToPath(dialog->FileNameEdit->text().trimmed());
  // A full name, so that the page finds its pictures wherever it is opened from.
  report.FileName = name.empty() ? name : shared::FullNormal(name).string();
  report.DocumentName = std::filesystem::path(FFileName).filename().string();
  shared::StampReport(report, program);
  report.Options = dialog->Options();
  report.Info = &ProjectInfo();
  report.Mechanism = FMechanism.get();
  report.Polar = FCanvas->Polar;
  report.DrawingPicture = [this] { return FCanvas->Picture(); };
  if (GraphVisible) {
    report.GraphPicture = [this] { return GraphFrm1->ReportPicture(); };
    const std::vector<std::string>& series = GraphFrm1->Data().SeriesNames();
    report.GraphSeriesName = series.empty() ? std::string() : series.front();
  }
  // Whole or not at all: a failure leaves an earlier report as it was and reaches the message box.
  report.Save();
  StdOut().Message("Saved: " + PathForLog(report.FileName));
  OpenOrTell(PathForLog(report.FileName), SavedNotOpenedText(QStringLiteral("The report"), report.FileName));
}

void TAnimationFrm::ExportToExcel() {
  TExcelExportDlg* const dialog = AppDialogs().ExcelExportDlg;
  if (!dialog || ShowModal(*dialog) != QDialog::Accepted) return;
  shared::TWorkbook book;
  WriteExcelWorkbook(book, GraphFrm1->Data(), *FMechanism, ProjectInfo(), dialog->Options(),
                     PropertiesSheetName, FCanvas->Polar);
  // Where the user's documents go, named after the document ("fourbar.xlsx", else "fourbar
  // (2).xlsx" and on): the temporary folder is cleared behind the user's back.
  std::string stem = std::filesystem::path(FFileName).stem().string();
  if (stem.empty()) stem = "Untitled";
  book.FileName = shared::ReserveBookFile(
      shared::ProgramInfo().DataDir,
      [&stem](int n) { return n == 1 ? stem + ".xlsx" : stem + " (" + std::to_string(n) + ").xlsx"; }, 9999);
  std::string saved;
  try {
    saved = shared::ShowWorkbook(book);
  } catch (const std::runtime_error&) {
    // The book takes its file's place only whole: a file that is still empty was not written.
    std::error_code error;
    if (std::filesystem::file_size(book.FileName, error) == 0 || error) {
      std::filesystem::remove(book.FileName, error);
      throw;
    }
    StdOut().Message("Saved: " + PathForLog(book.FileName));
    ShowInformation(SavedNotOpenedText(QStringLiteral("The workbook"), book.FileName));
    return;
  }
  StdOut().Message("Saved: " + PathForLog(saved));
}

}  // namespace quillon
