// THtmlReport: the animator's HTML report page (heading, project information, pictures of the
// drawing and the graph, property, path, curve and area tables), written as ISO-8859-1 text.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "shared/HtmlPage.h"
#include "shared/PaintSurface.h"

namespace shared {
class TProjectInfo;
}  // namespace shared

namespace quillon {

class TAniMechanism;

using shared::FileNameHtml;
using shared::FileNameUrl;
using shared::Latin1Html;
using shared::THtmlReportOptions;

class THtmlReport : public shared::TReportStamp {
 public:
  // The report file as the file system names it (UTF-8 bytes); the pictures go beside it.
  std::string FileName;
  // The document's file name without directory, as the file system names it.
  std::string DocumentName;
  THtmlReportOptions Options;
  const shared::TProjectInfo* Info = nullptr;
  const TAniMechanism* Mechanism = nullptr;
  bool Polar = false;
  // The drawing and the graph as pictures, saved as JPEG files beside the page; no graph picture:
  // the graph is hidden and the report has the drawing only.
  std::function<shared::TRaster()> DrawingPicture;
  std::function<shared::TRaster()> GraphPicture;
  // The graph's first series, the heading of its picture.
  std::string GraphSeriesName;

  // FileName with its extension replaced by "Mech.jpg" and "Graph.jpg", where the page really is
  // (a link followed).
  std::string DrawingFileName() const;
  std::string GraphFileName() const;

  // The report's lines in Windows-1252, each ended by CR LF. Raises on the first failure of a
  // table; out then holds the lines written before it.
  void WriteLines(std::ostream& out) const;

  // Writes the report whole: the page as ISO-8859-1 to FileName and its pictures beside it. An
  // earlier report of that name is replaced only by a complete one: a table or a picture that
  // fails, a folder or a write-protected file in the place of one of the files, a disk that
  // fills up, each raise std::runtime_error naming the file and the reason, and leave every file
  // as it was. Gives the files written, pictures first.
  std::vector<std::string> Save() const;
};

}  // namespace quillon
