// The project file's framing: header, program and format version, the records in their order,
// the ground drawing's name, "[end]" and the checksum line.
#include "synthesis/engine/ProjectFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "shared/SynthCanvas2D.h"
#include "shared/Complex.h"
#include "shared/FilePath.h"
#include "shared/ProjectInfo.h"
#include "shared/RealText.h"
#include "shared/TextLine.h"
#include "shared/dxf/DXFDrawing.h"
#include "synthesis/engine/AppOptions.h"
#include "synthesis/engine/Area.h"
#include "synthesis/engine/Drawing.h"
#include "synthesis/engine/FileValidate.h"
#include "synthesis/engine/MechanismList.h"
#include "synthesis/engine/ProjectText.h"
#include "synthesis/engine/Spline.h"
#include "synthesis/engine/SynthOptions.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

// The program information's header, version and format version; that object reads and saves
// settings, so a tool cannot make one just for these.
struct TFraming {
  std::string Header = "[Vesk]";
  std::string Version = "1.6.4";
  int32_t FileFormatVersion = 2;
};
const TFraming& Defaults() {
  static const TFraming framing;
  return framing;
}

std::string NextLine(std::istream& in) {
  std::string line;
  if (!shared::ReadTextLine(in, line)) throw EFileReadError(kNotVeskFile);
  return line;
}

// A name relative to the folder when it lies below or beside it; the path itself otherwise.
std::string RelativeName(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return path;
  const fs::path relative = shared::FullNormal(path).lexically_relative(shared::FullNormal(folder));
  return relative.empty() ? path : relative.generic_string();
}

std::string PathOf(const std::string& stored, const std::string& folder) {
  if (stored.empty()) return "";
  std::string name = stored;
  // Files written on Windows separate folders with "\".
  std::replace(name.begin(), name.end(), '\\', '/');
  const fs::path path(name);
  if (path.is_absolute() || folder.empty()) return name;
  return (fs::path(folder) / path).lexically_normal().string();
}

// The lines from start to where the stream stands, as the reader counts them (a last line
// without its line end is one); -1 when the stream cannot tell or go back.
int64_t LinesRead(std::istream& in, std::streamoff start) {
  in.clear();
  const std::streamoff stop = in.tellg();
  if (start < 0 || stop < start || !in.seekg(start)) return -1;
  std::string text(size_t(stop - start), '\0');
  if (!in.read(text.data(), std::streamsize(text.size()))) return -1;
  return int64_t(shared::SplitTextLines(text).size());
}

// What the record a refusal "File read error in T...!" names holds, in the user's words; empty
// for a name not listed.
constexpr std::string_view kRecordRefusal = "File read error in ";

std::string RecordWords(const std::string& refusal) {
  const std::string_view text(refusal);
  if (text.substr(0, kRecordRefusal.size()) != kRecordRefusal) return "";
  std::string_view name = text.substr(kRecordRefusal.size());
  name = name.substr(0, name.find('!'));
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  static const std::pair<std::string_view, const char*> kWords[] = {
      {"TProjectInfoDialog", "the project information"},
      {"TSynthOptions", "the synthesis options"},
      {"TMechanismList", "the solution list"},
      {"TMechanism", "a solution"},
      {"TJointList", "the joints of a solution"},
      {"TJoint", "a joint"},
      {"TLinkList", "the links of a solution"},
      {"TLink", "a link"},
      {"TMatrix2", "a link's rotation matrix"},
      {"TPathPointList", "the path of a solution"},
      {"TPathPoint", "a path point"},
      {"TErrorObject", "the errors of a solution"},
      {"TInputFunction", "the input function of a solution"},
      {"TPrePointList", "the precision points"},
      {"TPrePoint", "a curve point"},
      {"TSpline", "the curve"},
      {"TAreaList", "a list of pivot areas"},
      {"TArea", "a pivot area"},
      {"TComplexPointList", "a list of points"},
      {"TComplexPoint", "a point"},
      {"TComplex", "a point"},
      {"TCanvas2D", "a view"},
  };
  for (const auto& [className, words] : kWords)
    if (name == className) return words;
  return "";
}

std::string FolderOf(const std::string& path) {
  const fs::path parent = shared::FullNormal(path).parent_path();
  return parent.string();
}

}  // namespace

void TProjectFile::WriteText(std::ostream& out, const std::string& projectDirectory) {
  const TFraming& info = Defaults();
  const char* end = shared::kLineEnd;
  out << info.Header << end << info.Version << end << info.FileFormatVersion << end << "0" << end;
  Info->WriteToText(out);
  Options->WriteToText(out);
  List->Write(out);
  GroundAreas->Write(out);
  CouplerAreas->Write(out);
  Curve->Write(out);
  OutputDrawing->ProjectDirectory = projectDirectory;
  OutputDrawing->WriteToText(out);
  for (shared::TSynthCanvas2D* view : Views) view->Write(out);
  std::string name = RelativeName(GroundDrawingName, projectDirectory);
  std::replace(name.begin(), name.end(), '\r', ' ');
  std::replace(name.begin(), name.end(), '\n', ' ');
  out << name << end << "[end]" << end;
}

namespace {

// The refusal of a file that ends inside a part of the project.
class EFileCutShort : public EFileReadError {
 public:
  using EFileReadError::EFileReadError;
};

}  // namespace

void TProjectFile::ReadText(std::istream& in, const std::string& projectDirectory) {
  ReadText(in, projectDirectory, true);
}

void TProjectFile::ReadText(std::istream& in, const std::string& projectDirectory, bool loadGroundDrawing) {
  const std::streamoff start = in.tellg();
  const char* part = "the header";
  try {
    ReadParts(in, projectDirectory, part, loadGroundDrawing);
  } catch (const EFileReadError& error) {
    // Not a project at all: there is no part to name.
    if (!part) throw;
    const bool ended = in.eof();
    const int64_t lines = LinesRead(in, start);
    if (lines <= 0) throw;
    // A file cut short fails in whatever record it ends in: say where it ended.
    if (ended)
      throw EFileCutShort(std::string(error.what()) + "\nThe file ends at line " + std::to_string(lines) +
                          ", inside " + part + ": it was cut short.");
    // A record refused names the class that reads it: say where that is and what it holds.
    if (std::string_view(error.what()).rfind(kRecordRefusal, 0) != 0) throw;
    const std::string words = RecordWords(error.what());
    throw EFileReadError(std::string(error.what()) + "\nLine " + std::to_string(lines) + " of the file, inside " +
                         part + ", cannot be read" + (words.empty() ? "" : " as part of " + words) +
                         ": the file is damaged there.");
  }
}

void TProjectFile::ReadParts(std::istream& in, const std::string& projectDirectory, const char*& part,
                             bool loadGroundDrawing) {
  const TFraming& info = Defaults();
  if (NextLine(in) != info.Header) {
    part = nullptr;
    throw EFileReadError(kNotVeskFile);
  }
  NextLine(in);
  int32_t format = 0;
  if (!shared::ParseInt(NextLine(in), format)) throw EFileReadError(kNotVeskFile);
  if (format > info.FileFormatVersion) throw EFileReadError(kNewerFormat);
  if (format <= 1) throw EFileReadError(kBetaFormat);
  NextLine(in);
  part = "the project information";
  Info->ReadFromText(in);
  part = "the synthesis options";
  Options->ReadFromText(in);
  // The area lists draw their enlarged outline at the project's option.
  GroundAreas->MaxDistToArea = Options->MaxDistToArea;
  CouplerAreas->MaxDistToArea = Options->MaxDistToArea;
  part = "the solution list";
  List->Read(in);
  part = "the ground pivot areas";
  GroundAreas->Read(in);
  part = "the coupler pivot areas";
  CouplerAreas->Read(in);
  part = "the curve";
  Curve->Read(in);
  part = "the output-link drawing";
  OutputDrawing->ProjectDirectory = projectDirectory;
  OutputDrawing->ReadFromText(in);
  part = "the views";
  for (shared::TSynthCanvas2D* view : Views) view->Read(in);
  part = "the ground-link drawing's name";
  // An empty line is no drawing, not the project's folder.
  GroundDrawingName = PathOf(NextLine(in), projectDirectory);
  if (!loadGroundDrawing) return;
  GroundDrawing->Clear();
  std::error_code error;
  // Only a file: a name such as a device would never end or never stop reading.
  if (!GroundDrawingName.empty() && fs::is_regular_file(GroundDrawingName, error)) {
    try {
      GroundDrawing->LoadFromFile(GroundDrawingName);
    } catch (const std::exception&) {
      // An unreadable drawing leaves the project read and the drawing empty; its name stays.
      GroundDrawing->Clear();
    }
  }
  AppOptions.ShowGroundDrawing = GroundDrawing->Count() > 0;
}

void TProjectFile::Save(const std::string& path) {
  // The record writers mark what they write as saved; a save that fails gives the parts back
  // their unsaved state, so the project still asks to be saved.
  const bool list = List->IsModified(), ground = GroundAreas->IsModified(), coupler = CouplerAreas->IsModified(),
             curve = Curve->IsModified(), drawing = OutputDrawing->GetModified();
  try {
    Write(path);
  } catch (...) {
    if (list) List->Modified = true;
    if (ground) GroundAreas->SetModified(true);
    if (coupler) CouplerAreas->SetModified(true);
    if (curve) Curve->SetModified(true);
    if (drawing) OutputDrawing->SetModified(true);
    throw;
  }
}

std::string TProjectFile::SignedText(const std::string& path) {
  std::ostringstream text;
  WriteText(text, FolderOf(path));
  std::string bytes = text.str();
  TFileValidate& validate = Checksum();
  validate.Key = kProjectKey;
  validate.Sign(bytes);
  if (validate.StatusCode != TFileValidate::kValid) throw std::runtime_error(validate.StatusText);
  return bytes;
}

void TProjectFile::Write(const std::string& path) {
  // Signed in memory and then written whole in place of the target: no file of its own beside
  // it, and a failure at any step leaves the old file as it was.
  shared::WriteFileReplacing(path, SignedText(path), ".vesk", "Cannot write \"" + path + "\": ");
}

TFileValidate& TProjectFile::Checksum() const { return Validate ? *Validate : FileValidate(); }

void TProjectFile::Open(const std::string& path) {
  TFileValidate& validate = Checksum();
  validate.Key = kProjectKey;
  validate.VerifyFile(path);
  StatusCode = validate.StatusCode;
  if (StatusCode == TFileValidate::kNotValid) RefuseIfCutShort(path);
  if (StatusCode == TFileValidate::kNotValid || StatusCode == TFileValidate::kMissing)
    throw EFileReadError(kNotVeskFile);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw EFileReadError(kNotVeskFile);
  ReadText(in, FolderOf(path));
}

void TProjectFile::RefuseIfCutShort(const std::string& path) {
  // A file cut after a whole line ends in whatever line that was; about one in eight ends in a
  // number, which the check takes for a checksum that does not match. Read as far as it goes, it
  // shows whether it ends inside a part; the drawings' display switches stay as they were.
  std::ifstream in(path, std::ios::binary);
  if (!in) return;
  const bool showGround = AppOptions.ShowGroundDrawing, showOutput = AppOptions.ShowOutputLinkDrawing;
  try {
    ReadText(in, FolderOf(path), false);
  } catch (const EFileCutShort&) {
    AppOptions.ShowGroundDrawing = showGround;
    AppOptions.ShowOutputLinkDrawing = showOutput;
    throw;
  } catch (const EFileReadError&) {
    // Whole but changed, or damaged: the checksum says so.
  }
  AppOptions.ShowGroundDrawing = showGround;
  AppOptions.ShowOutputLinkDrawing = showOutput;
}

}  // namespace vesk
