// The film of one cycle: the recording loop, the save and the clean-up of the pictures.
#include "animator/engine/FilmWriter.h"

#include <filesystem>
#include <utility>

#include "animator/engine/AniMechanism.h"
#include "animator/engine/PictureExport.h"

namespace quillon {

TFilmWriter::TFilmWriter(TAniMechanism& mechanism, std::string folder)
    : Mechanism(mechanism), Folder(std::move(folder)) {
  Avi.FrameTime = 100;
}

std::string TFilmWriter::PictureName(const std::string& fileName, int32_t step) const {
  const std::filesystem::path film(fileName);
  return StepPictureName((std::filesystem::path(Folder) / film.stem()).string() + ".bmp", step);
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
      SavePicture(picture);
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
