// The solution's HTML report: its default name, its lines in order and its files.
#include "synthesis/engine/HtmlReport.h"

#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "shared/FilePath.h"
#include "shared/PictureFile.h"
#include "shared/ProjectInfo.h"
#include "shared/TextLine.h"
#include "synthesis/engine/Area.h"
#include "synthesis/engine/Mechanism.h"
#include "synthesis/engine/PathPoint.h"
#include "synthesis/engine/Spline.h"

namespace vesk {

namespace fs = std::filesystem;

// Keeps the project name as it is when it names an existing file; otherwise it drops the project's
// folder and puts its file name in the data folder, so a project "work/gear.vesk" that is not yet
// a file with data folder "data" gives "data/gear.vesk".
std::string ReportBaseName(const std::string& projectName, const std::string& dataDir) {
  if (shared::IsFile(projectName)) return projectName;
  return (fs::path(dataDir) / fs::path(projectName).filename()).string();
}

// The base name's tail is replaced by the solution's ID followed by ".html", so every solution of
// one project gets its own report name.
std::string DefaultReportName(const std::string& projectName, const std::string& dataDir, int32_t id) {
  return shared::ReplaceNameTail(ReportBaseName(projectName, dataDir), std::to_string(id) + ".html");
}

std::string THtmlReport::MechPictureName() const { return shared::ReportPictureName(FileName, "Mech.bmp"); }

std::string THtmlReport::GraphPictureName() const { return shared::ReportPictureName(FileName, "Graph.bmp"); }

void THtmlReport::WriteLines(std::ostream& out) const {
  // Each line the page gets goes through this helper, so every line ends with shared::kLineEnd,
  // whatever the text holds.
  const auto line = [&](const std::string& text) { out << text << shared::kLineEnd; };
  shared::WriteHtmlPageHead(
      out, {Title + " - V" + Version, shared::FileNameHtml(BaseName),
            shared::FileNameHtml(fs::path(ProjectName).filename().string()), Date, Time, Options.AutoPrint});
  if (Options.ProjectInfo && Info) Info->WriteHTML(out);
  // The picture table needs both the drawing option and a mechanism; its heading is the
  // mechanism's escaped name and ID, with " [Optimized]" added for an optimized one.
  if (Options.Drawing && Mechanism) {
    line("<table border=\"1\" bordercolor=\"#000000\">");
    line("<tr><td colspan=\"1\" bgcolor=\"#C0C0C0\"><font face=\"Arial\" size=\"3\"><b>" +
         shared::HtmlEscape(Mechanism->Name) + " " + std::to_string(Mechanism->ID) + "</b>" +
         (Mechanism->Optimized ? " [Optimized]" : ""));
    line("</font></td></tr>");
    line("<tr><td><img src=\"" + shared::PictureUrl(MechPictureName()) + "\"></td></tr>");
    // The graph rows appear only when a graph picture exists, just as Save writes the graph's
    // picture file only then, so the page never links a missing picture.
    if (GraphPicture) {
      line("<tr><td bgcolor=\"#C0C0C0\"><font face=\"Arial\" size=\"3\">");
      line("<b>" + shared::HtmlEscape(GraphCaption) + "</b></font></td></tr>");
      line("<tr><td><img src=\"" + shared::PictureUrl(GraphPictureName()) + "\"></td></tr>");
    }
    line("</table>");
    line("<p></p>");
  }
  // Each later table needs its source and its option together; the tables follow in a fixed order.
  if (Mechanism && Options.Properties) Mechanism->WriteHtml(out);
  if (Mechanism && Graph && Options.PathData) Mechanism->PathPoints.WriteHtml(out, *Graph);
  if (Curve && Options.Curve) Curve->WriteHtml(out);
  if (GroundAreas && Options.Areas) GroundAreas->WriteHtml(out);
  if (CouplerAreas && Options.Areas) CouplerAreas->WriteHtml(out);
  shared::WriteHtmlPageFooter(out, ProductURL, Title, Notice);
}

std::vector<std::string> THtmlReport::Save() const {
  const std::string failurePrefix = "Cannot write report file \"" + FileName + "\": ";
  // A name with no file part, such as one ending in a folder separator, fails before any picture
  // or page is queued.
  if (fs::path(FileName).filename().empty()) throw std::runtime_error(failurePrefix + "no file name.");
  // The whole page is composed in memory first, so its text is complete before any file is queued.
  std::ostringstream lines;
  WriteLines(lines);
  std::vector<std::string> written;
  shared::TReplacingFiles files;
  // Each picture is queued with its BMP bytes, the ".tmp~" temporary suffix and a failure prefix
  // of its own, and its name is recorded in the order queued.
  const auto picture = [&](const std::string& name, const shared::TRaster& raster) {
    files.Add(name, shared::BmpFileBytes(name, raster), ".tmp~", shared::PictureFailurePrefix(name));
    written.push_back(name);
  };
  picture(MechPictureName(), MechPicture);
  if (GraphPicture) picture(GraphPictureName(), *GraphPicture);
  // The page takes its place last, when its pictures are there.
  files.Add(FileName, shared::Latin1Html(lines.str()), ".tmp~", failurePrefix);
  files.Commit();
  // The page's name is added only after Commit returns, so it comes last in the list, after the
  // pictures.
  written.push_back(FileName);
  return written;
}

}  // namespace vesk
