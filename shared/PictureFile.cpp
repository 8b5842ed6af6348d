// BMP (4 bits per pixel, VGA palette) and JPEG writers for the pictures of the views.
#include "shared/PictureFile.h"

#include <jpeglib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/FilePath.h"

namespace shared {

// The order of these entries is the index stored for each BMP pixel and written as the file's
// palette.
const std::array<TColor, 16> kVga16Palette = {
    MakeColor(0x00, 0x00, 0x00), MakeColor(0x80, 0x00, 0x00), MakeColor(0x00, 0x80, 0x00),
    MakeColor(0x80, 0x80, 0x00), MakeColor(0x00, 0x00, 0x80), MakeColor(0x80, 0x00, 0x80),
    MakeColor(0x00, 0x80, 0x80), MakeColor(0xC0, 0xC0, 0xC0), MakeColor(0x80, 0x80, 0x80),
    MakeColor(0xFF, 0x00, 0x00), MakeColor(0x00, 0xFF, 0x00), MakeColor(0xFF, 0xFF, 0x00),
    MakeColor(0x00, 0x00, 0xFF), MakeColor(0xFF, 0x00, 0xFF), MakeColor(0x00, 0xFF, 0xFF),
    MakeColor(0xFF, 0xFF, 0xFF),
};

// Takes the least squared RGB distance, and ties go to the lower index. For (0x40,0x40,0x40),
// black and grey 0x80 are both 12288 away, so black (index 0) wins.
int NearestVga16Index(TColor color) {
  int best = 0;
  int bestDistance = 0;
  for (int i = 0; i < 16; ++i) {
    const TColor p = kVga16Palette[size_t(i)];
    const int dr = int(RedOf(color)) - RedOf(p);
    const int dg = int(GreenOf(color)) - GreenOf(p);
    const int db = int(BlueOf(color)) - BlueOf(p);
    // At most 3·255² = 195075, well within int.
    const int distance = dr * dr + dg * dg + db * db;
    if (i == 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

void QuantizeToVga16(TRaster& raster) {
  // Pictures hold few colours: remember the last one.
  uint32_t lastIn = 0, lastOut = 0;
  bool haveLast = false;
  for (uint32_t& pixel : raster.Pixels) {
    // Alpha is ignored: only the low 24 bits decide the colour.
    const TColor c = pixel & 0xFFFFFF;
    if (!haveLast || c != lastIn) {
      lastIn = c;
      // The result is made opaque whatever the input alpha was.
      lastOut = 0xFF000000u | kVga16Palette[size_t(NearestVga16Index(c))];
      haveLast = true;
    }
    pixel = lastOut;
  }
}

namespace {

// Pictures are written beside the target under this suffix, then renamed into place.
constexpr const char* kTemporarySuffix = ".tmp~";

[[noreturn]] void Fail(const std::string& fileName, const std::string& why) {
  throw std::runtime_error(PictureFailurePrefix(fileName) + why);
}

void CheckRaster(const std::string& fileName, const TRaster& raster) {
  // The product is taken in size_t, so a large width times height cannot overflow int before the
  // comparison.
  if (raster.Width <= 0 || raster.Height <= 0 ||
      raster.Pixels.size() != size_t(raster.Width) * size_t(raster.Height))
    Fail(fileName, "the picture is empty");
}

// Least significant byte first: 0x76 over 4 bytes gives 76 00 00 00.
void PutLE(std::string& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(char((value >> (8 * i)) & 0xFF));
}

}  // namespace

std::string PictureFailurePrefix(const std::string& fileName) {
  return "Cannot write picture file \"" + fileName + "\": ";
}

void SaveBmpFile(const std::string& fileName, const TRaster& raster) {
  WriteFileReplacing(fileName, BmpFileBytes(fileName, raster), kTemporarySuffix,
                     PictureFailurePrefix(fileName));
}

std::string BmpFileBytes(const std::string& fileName, const TRaster& raster) {
  CheckRaster(fileName, raster);
  const uint32_t width = uint32_t(raster.Width), height = uint32_t(raster.Height);
  // At 4 bits a pixel, rows are padded to whole 4-byte words: width 5 is 20 bits, which needs 4
  // bytes; width 9 is 36 bits, which needs 8.
  const uint32_t rowBytes = ((width * 4 + 31) / 32) * 4;
  // A 14-byte file header, a 40-byte info header and 16 four-byte palette entries make 118. This
  // is also the offset of the pixels.
  const uint32_t headerBytes = 14 + 40 + 16 * 4;
  const uint32_t imageBytes = rowBytes * height;
  std::string data;
  data.reserve(headerBytes + imageBytes);
  // BITMAPFILEHEADER
  data += "BM";
  // The whole file's size, followed by the reserved field and the pixel offset.
  PutLE(data, headerBytes + imageBytes, 4);
  PutLE(data, 0, 4);
  PutLE(data, headerBytes, 4);
  // BITMAPINFOHEADER: bottom-up rows, no compression, 16 palette entries.
  PutLE(data, 40, 4);
  PutLE(data, width, 4);
  // A positive height tells readers the rows are stored bottom-up.
  PutLE(data, height, 4);
  // One plane at 4 bits per pixel.
  PutLE(data, 1, 2);
  PutLE(data, 4, 2);
  PutLE(data, 0, 4);
  PutLE(data, imageBytes, 4);
  PutLE(data, 0, 4);
  PutLE(data, 0, 4);
  // Colours used is 16; the field after it, important colours, is 0 (all).
  PutLE(data, 16, 4);
  PutLE(data, 0, 4);
  // RGBQUAD entries: blue, green, red, reserved.
  for (TColor c : kVga16Palette) {
    data.push_back(char(BlueOf(c)));
    data.push_back(char(GreenOf(c)));
    data.push_back(char(RedOf(c)));
    data.push_back(0);
  }
  std::string row(rowBytes, '\0');
  // The bottom row is written first, as the positive height requires.
  for (int y = raster.Height - 1; y >= 0; --y) {
    // Clears the padding and the previous row's nibbles, since the pixels are ORed in below.
    std::fill(row.begin(), row.end(), '\0');
    for (int x = 0; x < raster.Width; ++x) {
      const int index = NearestVga16Index(raster.ColorAt(x, y));
      char& byte = row[size_t(x / 2)];
      // An even x goes in the high nibble and an odd x in the low: indices 12 then 9 give 0xC9.
      byte = char(uint8_t(byte) | (x % 2 == 0 ? index << 4 : index));
    }
    data += row;
  }
  return data;
}

namespace {

// libjpeg reports fatal errors through error_exit, which must not return.
struct TJpegError {
  // Must stay the first member, so that the err pointer libjpeg hands back can be cast to
  // TJpegError.
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

void JpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<TJpegError*>(info->err);
  (*info->err->format_message)(info, error->Message);
  // Control returns to the setjmp in EncodeJpeg, which destroys the compressor and reports
  // failure.
  std::longjmp(error->Jump, 1);
}

// The encoder's output, block by block into a string of the caller.
struct TJpegOutput {
  jpeg_destination_mgr Manager;
  std::string* Bytes;
  JOCTET Block[4096];
};

// Serves as init_destination and runs again after every flush, so the encoder always writes into
// an empty Block.
void StartBlock(j_compress_ptr info) {
  auto* out = reinterpret_cast<TJpegOutput*>(info->dest);
  out->Manager.next_output_byte = out->Block;
  out->Manager.free_in_buffer = sizeof out->Block;
}

boolean FlushBlock(j_compress_ptr info) {
  auto* out = reinterpret_cast<TJpegOutput*>(info->dest);
  // libjpeg calls this only when the block is full, so the whole block is appended. TRUE means no
  // suspension.
  out->Bytes->append(reinterpret_cast<const char*>(out->Block), sizeof out->Block);
  StartBlock(info);
  return TRUE;
}

void FinishBlocks(j_compress_ptr info) {
  auto* out = reinterpret_cast<TJpegOutput*>(info->dest);
  // At the end, only the bytes actually used of the last block are appended.
  out->Bytes->append(reinterpret_cast<const char*>(out->Block),
                     sizeof out->Block - out->Manager.free_in_buffer);
}

// Kept apart from SaveJpegFile so no object with a destructor lives across setjmp.
bool EncodeJpeg(const TRaster& raster, int quality, std::vector<JSAMPLE>& row, std::string& bytes,
                TJpegError& error) {
  jpeg_compress_struct info;
  TJpegOutput output;
  output.Manager.init_destination = StartBlock;
  output.Manager.empty_output_buffer = FlushBlock;
  output.Manager.term_destination = FinishBlocks;
  output.Bytes = &bytes;
  // The error manager is set before jpeg_create_compress, so even a failure while creating jumps
  // back here.
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JpegErrorExit;
  // setjmp returns 0 when first called and nonzero when JpegErrorExit jumps back.
  if (setjmp(error.Jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  info.dest = &output.Manager;
  info.image_width = JDIMENSION(raster.Width);
  info.image_height = JDIMENSION(raster.Height);
  // Three RGB samples per pixel, matching the row buffer of width · 3 that the caller allocates.
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  // TRUE forces baseline quantisation tables, which the widest range of readers accept.
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // Writes one scanline per call; jpeg_write_scanlines advances next_scanline.
  while (info.next_scanline < info.image_height) {
    const int y = int(info.next_scanline);
    for (int x = 0; x < raster.Width; ++x) {
      const TColor c = raster.ColorAt(x, y);
      row[size_t(3 * x)] = RedOf(c);
      row[size_t(3 * x + 1)] = GreenOf(c);
      row[size_t(3 * x + 2)] = BlueOf(c);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  // Finishing calls term_destination, which appends the partial last block.
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

void SaveJpegFile(const std::string& fileName, const TRaster& raster, int quality) {
  WriteFileReplacing(fileName, JpegFileBytes(fileName, raster, quality), kTemporarySuffix,
                     PictureFailurePrefix(fileName));
}

std::string JpegFileBytes(const std::string& fileName, const TRaster& raster, int quality) {
  CheckRaster(fileName, raster);
  // Allocated here, outside EncodeJpeg, so no vector destructor is skipped by a longjmp.
  std::vector<JSAMPLE> row(size_t(raster.Width) * 3);
  std::string data;
  TJpegError error;
  // Message is filled only on failure, by JpegErrorExit.
  if (!EncodeJpeg(raster, quality, row, data, error)) Fail(fileName, error.Message);
  return data;
}

namespace {

uint32_t GetLE(const std::string& bytes, size_t at, int count) {
  uint32_t value = 0;
  // Little-endian read: bytes 76 00 00 00 give 0x76. The caller must already have checked the
  // bounds.
  for (int i = count - 1; i >= 0; --i) value = (value << 8) | uint8_t(bytes[at + size_t(i)]);
  return value;
}

[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error(why); }

// Larger pictures are refused rather than allocated: no screen drawing comes near this.
constexpr int64_t kMaxBmpPixels = int64_t(1) << 26;

}  // namespace

TRaster ReadBmp(const std::string& bytes) {
  // File header 14 bytes, then at least the 40-byte information header.
  if (bytes.size() < 14 + 40 || bytes.compare(0, 2, "BM") != 0) Refuse("not a BMP picture.");
  const uint32_t dataOffset = GetLE(bytes, 10, 4);
  const uint32_t headerSize = GetLE(bytes, 14, 4);
  // The subtraction cannot wrap, because the file is already known to have at least 54 bytes.
  if (headerSize < 40 || headerSize > bytes.size() - 14) Refuse("unknown BMP header.");
  const int32_t width = int32_t(GetLE(bytes, 18, 4));
  const int32_t rawHeight = int32_t(GetLE(bytes, 22, 4));
  const uint32_t bits = GetLE(bytes, 28, 2);
  const uint32_t compression = GetLE(bytes, 30, 4);
  uint32_t colorsUsed = GetLE(bytes, 46, 4);
  if (compression != 0) Refuse("compressed BMP pictures are not read.");
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)
    Refuse("unsupported BMP colour depth.");
  // INT32_MIN has no positive height.
  if (width <= 0 || rawHeight == 0 || rawHeight == INT32_MIN) Refuse("the picture is empty.");
  const bool topDown = rawHeight < 0;
  const int32_t height = topDown ? -rawHeight : rawHeight;
  // The product is taken in 64 bits. The limit is 2^26 pixels, so 8192×8192 is exactly accepted.
  if (int64_t(width) * height > kMaxBmpPixels) Refuse("the picture is too large.");

  std::vector<TColor> palette;
  if (bits <= 8) {
    const uint32_t maxColors = 1u << bits;
    // A count of 0, or one beyond the depth's range, means the full 2^bits colours: 16 at 4 bits.
    if (colorsUsed == 0 || colorsUsed > maxColors) colorsUsed = maxColors;
    // The palette follows the info header, whatever size that header declares.
    const size_t paletteAt = 14 + size_t(headerSize);
    if (paletteAt + 4 * size_t(colorsUsed) > bytes.size()) Refuse("the palette is cut short.");
    for (uint32_t i = 0; i < colorsUsed; ++i) {
      const size_t at = paletteAt + 4 * size_t(i);
      // Palette entries are stored blue, green, red, reserved.
      palette.push_back(MakeColor(uint8_t(bytes[at + 2]), uint8_t(bytes[at + 1]), uint8_t(bytes[at])));
    }
  }
  // Rows are padded to 4 bytes: width 3 at 24 bits is 9 bytes, padded to 12.
  const size_t rowBytes = ((size_t(width) * bits + 31) / 32) * 4;
  // dataOffset is checked first, so the subtraction after it cannot wrap.
  if (dataOffset > bytes.size() || rowBytes * size_t(height) > bytes.size() - dataOffset)
    Refuse("the pixels are cut short.");

  TRaster raster(width, height);
  for (int32_t row = 0; row < height; ++row) {
    const size_t at = dataOffset + rowBytes * size_t(row);
    // In a bottom-up file, the first stored row is the picture's last line.
    const int32_t y = topDown ? row : height - 1 - row;
    for (int32_t x = 0; x < width; ++x) {
      TColor color = 0;
      if (bits == 24 || bits == 32) {
        const size_t p = at + size_t(x) * (bits / 8);
        color = MakeColor(uint8_t(bytes[p + 2]), uint8_t(bytes[p + 1]), uint8_t(bytes[p]));
      } else {
        const size_t bit = size_t(x) * bits;
        const uint32_t byte = uint8_t(bytes[at + bit / 8]);
        // Pixels are packed from the high bits down. At 4 bits, x = 0 shifts by 4 and x = 1 by 0;
        // at 1 bit, x = 3 shifts by 4.
        const uint32_t index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
        // An index beyond the palette shows black, as the desktop shows it.
        color = index < palette.size() ? palette[index] : kBlack;
      }
      // Every pixel read is made opaque.
      raster.Pixels[size_t(y) * size_t(width) + size_t(x)] = 0xFF000000u | color;
    }
  }
  return raster;
}

TRaster LoadBmpFile(const std::string& fileName) {
  const std::string prefix = "Cannot read picture file \"" + fileName + "\": ";
  std::ifstream in(fileName, std::ios::binary);
  if (!in) throw std::runtime_error(prefix + "the file cannot be opened.");
  // Reads the whole file into memory before parsing.
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Only bad() counts as a failure, since reading to the end normally sets the eof and fail bits.
  if (in.bad()) throw std::runtime_error(prefix + "reading failed.");
  try {
    return ReadBmp(bytes);
  } catch (const std::runtime_error& error) {
    // The reason from ReadBmp is kept, behind the file's own prefix.
    throw std::runtime_error(prefix + error.what());
  }
}

}  // namespace shared
