// The window's project file: the engine's reader and writer bound to the main window's parts.
#include "synthesis/app/ProjectStore.h"

#include <filesystem>
#include <string_view>
#include <system_error>

#include "shared/Canvas2D.h"
#include "shared/ProjectInfo.h"
#include "synthesis/engine/Drawing.h"
#include "synthesis/engine/FileValidate.h"
#include "synthesis/engine/ProjectFile.h"
#include "synthesis/engine/SynthOptions.h"

namespace vesk {

namespace fs = std::filesystem;

namespace {

TProjectFile Bound(TMainForm& form, shared::TProjectInfo& info, const std::string& groundName) {
  TProjectFile file;
  file.Info = &info;
  file.Options = &SynthOptions;
  file.List = &form.Solutions();
  file.GroundAreas = &form.GroundAreas();
  file.CouplerAreas = &form.CouplerAreas();
  file.Curve = &form.Curve();
  file.OutputDrawing = &Drawing();
  for (int view = 0; view < 3; ++view) file.Views[size_t(view)] = &form.Canvas(view);
  file.GroundDrawing = &form.GroundDrawing();
  file.GroundDrawingName = groundName;
  return file;
}

}  // namespace

void TWindowProjectStore::Read(const std::string& path) {
  TProjectFile file = Bound(fForm, fInfo, "");
  try {
    file.Open(path);
  } catch (const shared::EFileReadError& error) {
    // A refusal that says why already stands as it is.
    if (std::string_view(error.what()) != kNotVeskFile) throw;
    // The refusal says why where the checksum tells it; an empty file has no checksum to match.
    std::error_code failed;
    if (file.StatusCode == TFileValidate::kNotValid && fs::file_size(path, failed) == 0 && !failed)
      throw shared::EFileReadError(std::string(error.what()) + "\nThe file is empty: it holds no project.");
    if (file.StatusCode == TFileValidate::kNotValid)
      throw shared::EFileReadError(std::string(error.what()) +
                           "\nIts checksum does not match its contents: the file was changed after Vesk saved it, "
                           "or damaged.");
    if (file.StatusCode == TFileValidate::kMissing)
      throw shared::EFileReadError(std::string(error.what()) + "\nThe file does not exist.");
    throw;
  }
  fGroundDrawingName = file.GroundDrawingName;
}

void TWindowProjectStore::Write(const std::string& path) {
  TProjectFile file = Bound(fForm, fInfo, fGroundDrawingName);
  file.Save(path);
}

}  // namespace vesk
