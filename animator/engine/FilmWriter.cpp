// The film of one cycle: the recording loop, the save and the clean-up of the pictures.
#include "animator/engine/FilmWriter.h"

#include <filesystem>
#include <stdexcept>
#include <utility>

#include "animator/engine/AniMechanism.h"
#include "animator/engine/PictureExport.h"
#include "shared/PictureFile.h"

namespace quillon {

TFilmWriter::TFilmWriter(TAniMechanism& mechanism, std::string folder)
    : Mechanism(mechanism), Folder(std::move(folder)) {
  Avi.FrameTime = 100;
}

std::string TFilmWriter::PictureName(const std::string& fileName, int32_t step) const {
  const std::filesystem::path film(fileName);
  return StepPictureName((std::filesystem::path(Folder) / film.stem()).string() + ".bmp", step);
}

std::string TFilmWriter::FailurePrefix(const std::string& fileName) {
  return "Cannot write film file \"" + fileName + "\": ";
}

TFilmWriter::TRecorded TFilmWriter::Write(const std::string& fileName) {
  const auto cancelled = [this] { return Cancelled && Cancelled(); };
  const auto progress = [this] {
    if (Progress) Progress();
  };
  TAniMechanism& m = Mechanism;
  TRecorded recorded;
  m.ResetFrame();
  for (;;) {
    if (cancelled()) {
      recorded.Cancelled = true;
      break;
    }
    const int32_t step = m.CurrentStep;
    if (ShowStep) ShowStep(step);
    if (step % 2 == 0) {
      const std::string picture = PictureName(fileName, step);
      try {
        SavePicture(picture);
      } catch (const std::runtime_error& error) {
        // The user asked for the film: it is named, the frame is a work file of it.
        std::string reason = error.what();
        const std::string pictureFailure = shared::PictureFailurePrefix(picture);
        if (reason.rfind(pictureFailure, 0) == 0) reason.erase(0, pictureFailure.size());
        throw std::runtime_error(FailurePrefix(fileName) + "the frame of step " + std::to_string(step) +
                                 " cannot be saved in the work folder \"" + Folder + "\": " + reason);
      }
      Avi.AddPicture(picture);
      recorded.LastStep = step;
    }
    progress();
    // Messages pumped by the progress may have moved the shown step; the recording goes on
    // from its own.
    m.SetFrame(step);
    if (m.NextFrame() > 0) break;
  }
  recorded.Frames = int32_t(Avi.Pictures().size());
  Avi.Save(fileName);
  progress();
  while (!cancelled() && Avi.DeleteNextPicture()) progress();
  return recorded;
}

}  // namespace quillon
