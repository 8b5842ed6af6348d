// The HTML report page: its lines in order, the pictures beside it, and its text conversions.
#include "animator/engine/HtmlReport.h"

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "animator/engine/AniMechanism.h"
#include "shared/FilePath.h"
#include "shared/PictureFile.h"
#include "shared/ProjectInfo.h"
#include "shared/TextLine.h"

namespace quillon {

namespace {

// True when the title, client, author or date, or any comment line, holds a character other than a
// space or a tab. An empty comment list counts as blank, because all_of is true on an empty range.
bool HasProjectInfo(const shared::TProjectInfo& info) {
  const auto blank = [](const std::string& text) {
    return text.find_first_not_of(" \t") == std::string::npos;
  };
  return !blank(info.Title) || !blank(info.Client) || !blank(info.Author) || !blank(info.Date) ||
         !std::all_of(info.Comments.begin(), info.Comments.end(), blank);
}

}  // namespace

std::string THtmlReport::DrawingFileName() const { return shared::ReportPictureName(FileName, "Mech.jpg"); }

std::string THtmlReport::GraphFileName() const { return shared::ReportPictureName(FileName, "Graph.jpg"); }

// The picture rows take their file names from DrawingFileName and GraphFileName, as Save does, so
// the img links point at the files Save writes beside the page. Project information is written
// only when the option is on, Info is set and at least one field is not blank.
void THtmlReport::WriteLines(std::ostream& out) const {
  const char* end = shared::kLineEnd;
  const auto line = [&](const std::string& text) { out << text << end; };
  shared::WriteHtmlPageHead(out, {Title + " - V" + Version, FileNameHtml(FileName),
                                  FileNameHtml(DocumentName), Date, Time, Options.AutoPrint});
  if (Options.ProjectInfo && Info && HasProjectInfo(*Info)) Info->WriteHTML(out);
  if (Options.Drawing && Mechanism) {
    const std::string drawing = DrawingFileName();
    line("<table border=\"1\" bordercolor=\"#000000\">");
    line("<tr><td colspan=\"1\" bgcolor=\"#C0C0C0\"><font face=\"Arial\" size=\"3\"><b>" +
         shared::HtmlEscape(Mechanism->PresetName) + "</b>" + (Mechanism->Optimized ? " [Optimized]" : "") +
         "</font></td></tr>");
    line("<tr><td><img src=\"" + shared::PictureUrl(drawing) + "\"></td></tr>");
    // The graph row needs only a GraphPicture callback. GraphSeriesName is escaped like the preset
    // name, so markup in either name shows as text.
    if (GraphPicture) {
      const std::string graph = GraphFileName();
      line("<tr><td bgcolor=\"#C0C0C0\"><font face=\"Arial\" size=\"3\">");
      line("<b>" + shared::HtmlEscape(GraphSeriesName) + "</b></font></td></tr>");
      line("<tr><td><img src=\"" + shared::PictureUrl(graph) + "\"></td></tr>");
    }
    line("</table>");
    line("<p></p>");
  }
  if (Mechanism) {
    if (Options.Properties) Mechanism->WritePropertiesHTML(out, Polar);
    if (Options.PathData) Mechanism->WritePathPointsHTML(out, Polar);
    if (Options.Curve) Mechanism->Curve.WriteHTML(out, Polar);
    if (Options.Areas) Mechanism->Areas.WriteHTML(out, Polar);
  }
  shared::WriteHtmlPageFooter(out, ProductURL, Title, Notice);
}

// The whole page is built in memory before any file is staged, so a table that raises here leaves
// the disk untouched. A FileName such as "reports/" has an empty filename part and is refused
// before anything else.
std::vector<std::string> THtmlReport::Save() const {
  const std::string failurePrefix = "Cannot write report file \"" + FileName + "\": ";
  if (std::filesystem::path(FileName).filename().empty())
    throw std::runtime_error(failurePrefix + "no file name.");
  std::ostringstream lines;
  WriteLines(lines);
  std::vector<std::string> written;
  shared::TReplacingFiles files;
  // Renders the picture through take(), encodes it as JPEG bytes and stages it with its own
  // failure prefix. A take() that throws stops Save before Commit is reached.
  const auto picture = [&](const std::string& name, const std::function<shared::TRaster()>& take) {
    files.Add(name, shared::JpegFileBytes(name, take()), ".tmp~", shared::PictureFailurePrefix(name));
    written.push_back(name);
  };
  if (Options.Drawing && Mechanism) {
    if (DrawingPicture) picture(DrawingFileName(), DrawingPicture);
    if (GraphPicture) picture(GraphFileName(), GraphPicture);
  }
  // The page takes its place last, when its pictures are there.
  files.Add(FileName, Latin1Html(lines.str()), ".tmp~", failurePrefix);
  files.Commit();
  // The page is listed only after Commit returns, so the list always ends with the page, after its
  // pictures.
  written.push_back(FileName);
  return written;
}

}  // namespace quillon
