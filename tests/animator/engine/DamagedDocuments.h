// Mechanism documents damaged the ways files get damaged (a wrong checksum line, text in a number
// field, a file cut off in the joint list, a link letter that names no joint, values beyond what
// can be typed, blank records, joints that share a letter), each with the warnings the reader
// must give; shared by the reader's, the view's and mechtool's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "animator/engine/AniMechanism.h"
#include "shared/TabLine.h"

namespace damaged {

// CRC-16/XMODEM of "quintabole" and the lines, written out here bit by bit so that the tests do
// not lean on the store's own checksum code.
inline uint16_t KeyedCrc(const std::vector<std::string>& lines) {
  uint32_t crc = 0;
  std::string text = "quintabole";
  for (const std::string& line : lines) text += line;
  for (const unsigned char byte : text) {
    for (int bit = 7; bit >= 0; --bit) {
      const bool in = ((byte >> bit) & 1) != 0;
      const bool top = (crc & 0x8000) != 0;
      crc = (crc << 1) & 0xFFFF;
      if (in != top) crc ^= 0x1021;
    }
  }
  return static_cast<uint16_t>(crc);
}

// The four-bar preset's content lines, without a checksum line.
inline std::vector<std::string> FourBarLines() {
  quillon::TAniMechanism mechanism;
  shared::TTabLines lines;
  mechanism.SaveToTabLines(lines);
  return lines.Lines;
}

inline std::string WithChecksum(std::vector<std::string> lines) {
  lines.push_back(std::to_string(KeyedCrc(lines)));
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

inline std::string WithoutChecksum(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Index of the first line that starts with prefix (the tests' documents all hold it).
inline size_t LineStarting(const std::vector<std::string>& lines, const std::string& prefix) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i].rfind(prefix, 0) == 0) return i;
  return lines.size();
}

struct TCase {
  const char* Name;
  // The file's text, made from the four-bar's lines.
  std::function<std::string(std::vector<std::string>)> Text;
  // The warnings, "@" standing for the quoted file name.
  std::vector<std::string> Warnings;
  // The damage is in what is read, so a save keeps it (a letter of a missing joint stays).
  bool Lasting = false;
};

// The lines of a section appended to the document.
inline std::vector<std::string> WithSection(std::vector<std::string> lines, const std::string& name,
                                            const std::vector<std::string>& records) {
  lines.push_back("[" + name + ">");
  lines.insert(lines.end(), records.begin(), records.end());
  lines.push_back("<" + name + "]");
  return lines;
}

inline std::vector<TCase> Cases() {
  const std::vector<std::string> clean = FourBarLines();
  // The line number, from 1, of the clean document's first line that starts with prefix, plus
  // ahead; and of the appended section's first record plus ahead.
  const auto line = [&clean](const std::string& prefix, size_t ahead = 0) {
    return std::to_string(LineStarting(clean, prefix) + 1 + ahead);
  };
  const auto appended = [&clean](size_t ahead) { return std::to_string(clean.size() + 2 + ahead); };
  const std::string huge = " 1.79000000000000E+0308";
  std::vector<TCase> cases{
      {"whole, with its checksum", [](std::vector<std::string> l) { return WithChecksum(l); }, {}},
      // Written by hand: no checksum line at all, and joints without their flags.
      {"by hand, without a checksum",
       [](std::vector<std::string> l) {
         const size_t b = LineStarting(l, "B\t");
         l[b] = l[b].substr(0, l[b].find('\t', l[b].find('\t', 2) + 1));
         return WithoutChecksum(l);
       },
       {}},
      {"checksum line off by one",
       [](std::vector<std::string> l) {
         l.push_back(std::to_string((KeyedCrc(l) + 1) % 65536));
         return WithoutChecksum(l);
       },
       {"[Warning] The checksum line of @ does not match its content."}},
      {"number field abc",
       [](std::vector<std::string> l) {
         const size_t b = LineStarting(l, "B\t");
         l[b] = "B\tabc" + l[b].substr(l[b].find('\t', 2));
         return WithChecksum(l);
       },
       {"[Warning] 1 value of @ could not be read as a number and was taken as 0."}},
      {"cut off in the joint list",
       [](std::vector<std::string> l) {
         const size_t c = LineStarting(l, "C\t");
         l.resize(c + 1);
         l[c] = l[c].substr(0, l[c].find('\t', 2));
         return WithoutChecksum(l);
       },
       {"[Warning] @ is cut short: the section \"Joints\" (line " + line("[Joints>") + ") has no end mark.",
        "[Warning] 1 record of @ is cut short; what is missing was taken as 0: joint C (line " + line("C\t") +
            ")."}},
      {"link letter that names no joint",
       [](std::vector<std::string> l) {
         const size_t cd = LineStarting(l, "CD\t");
         l[cd] = "CX" + l[cd].substr(2);
         return WithChecksum(l);
       },
       {"[Warning] Letters of links in @ name no joint: X in CX."},
       true},
      // The tracer, so that the linkage moves as before with the value taken as 0.
      {"joint beyond the typed bounds",
       [huge](std::vector<std::string> l) {
         const size_t e = LineStarting(l, "E\t");
         l[e] = "E\t" + huge + l[e].substr(l[e].find('\t', 2));
         return WithChecksum(l);
       },
       {"[Warning] 1 value of @ outside -1E6 m to 1E6 m was taken as 0: x of joint E (line " + line("E\t") +
        ")."}},
      // Only the last joint of a letter is one the links find; the others are dropped.
      {"joints sharing a letter",
       [](std::vector<std::string> l) {
         const size_t b = LineStarting(l, "B\t");
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(b), {"B\t1\t1", "b\t2\t2\t1\t1\t1\t1\t0\t1"});
         return WithChecksum(l);
       },
       {"[Warning] 2 records of @ were dropped for a later one of the same name: joint B (line " +
        line("B\t") + "), joint B (line " + line("B\t", 1) + ")."}},
      {"drawing turned beyond the typed bounds",
       [](std::vector<std::string> l) {
         const size_t d = LineStarting(l, "[DXF>") + 1;
         l[d] = l[d].substr(0, l[d].rfind('\t')) + "\t 7.00000000000000E+0000";
         return WithChecksum(l);
       },
       {"[Warning] 1 value of @ outside -360 to 360 degrees was taken as 0: the angle of the drawing of link "
        "AD (line " +
        line("[DXF>", 1) + ")."}},
      {"law section beyond the typed bounds",
       [](std::vector<std::string> l) {
         const size_t a = LineStarting(l, "[Input A>") + 2;
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(a),
                  "0\t 2.00000000000000E+0006\t 1.00000000000000E+0000");
         return WithChecksum(l);
       },
       {"[Warning] 1 record of @ outside 1E-6 s to 1E6 s was dropped: section 1 of Input A (line " +
        line("[Input A>", 2) + ")."}},
      {"curve point beyond the typed bounds",
       [](std::vector<std::string> l) {
         return WithChecksum(
             WithSection(l, "Curve", {"0\t0\t0\t0\t0\t0", "0\t0", "-1E308\t0.1", "0.1\t0.1"}));
       },
       {"[Warning] 1 record of @ outside -1E6 m to 1E6 m was dropped: curve point 1 (line " + appended(2) +
        ")."}},
      {"curve rotation beyond the typed bounds",
       [](std::vector<std::string> l) {
         return WithChecksum(
             WithSection(l, "Curve", {"1\t0\t0\t0\t0\t0", "0\t0", "0.1\t0\t0\t0\t-1E308", "0.1\t0.1"}));
       },
       {"[Warning] 1 record of @ outside -360000 to 360000 degrees was dropped: curve point 1 (line " +
        appended(2) + ")."}},
      {"blank curve records",
       [](std::vector<std::string> l) {
         std::vector<std::string> records{"0\t0\t0\t0\t0\t0", "0\t0", "0.1\t0.1"};
         records.insert(records.end(), 3000, "");
         records.insert(records.end(), {"\t", " \t "});
         return WithChecksum(WithSection(l, "Curve", records));
       },
       {"[Warning] 3002 blank records of the curve in @ were dropped: lines " + appended(3) + ", " + appended(4) +
        ", " + appended(5) + ", " + appended(6) + ", " + appended(7) + " and 2997 more."}},
      {"area beyond the typed bounds",
       [](std::vector<std::string> l) {
         return WithChecksum(WithSection(l, "Areas", {"0\t0\t1\t1", "0\t0\t1\t1E7\tAB"}));
       },
       {"[Warning] 1 record of @ outside -1E6 m to 1E6 m was dropped: area 1 (line " + appended(1) + ")."}},
      // A value that is no number drops its record as one beyond the bounds does: taken as 0 it
      // would put a point where the curve has none.
      {"curve point that is no number",
       [](std::vector<std::string> l) {
         return WithChecksum(WithSection(l, "Curve", {"0\t0\t0\t0\t0\t0", "0\t0", "0.1\tNAN", "0.1\t0.1"}));
       },
       {"[Warning] 1 record of @ with a value that is no number was dropped: curve point 1 (line " + appended(2) +
        ")."}},
      {"law section beyond the double range",
       [](std::vector<std::string> l) {
         const size_t a = LineStarting(l, "[Input A>") + 2;
         l.insert(l.begin() + static_cast<std::ptrdiff_t>(a), "0\t 1.00000000000000E+0000\t1E309");
         return WithChecksum(l);
       },
       {"[Warning] 1 record of @ with a value that is no number was dropped: section 1 of Input A (line " +
        line("[Input A>", 2) + ")."}},
  };
  // A blank record in each list no editor leaves blank: dropped, naming its line.
  const std::pair<const char*, const char*> blanks[] = {
      {"[Joints>", "the joints"}, {"[Links>", "the links"}, {"[Dyads>", "the dyads"}, {"[Input A>", "Input A"}};
  for (const auto& [section, named] : blanks) {
    const std::string at = section;
    cases.push_back({section,
                     [at](std::vector<std::string> l) {
                       l.insert(l.begin() + static_cast<std::ptrdiff_t>(LineStarting(l, at) + 2), " \t ");
                       return WithChecksum(l);
                     },
                     {std::string("[Warning] 1 blank record of ") + named + " in @ was dropped: line " +
                      line(section, 2) + "."}});
  }
  return cases;
}

inline std::vector<std::string> Expected(const TCase& c, const std::string& file) {
  std::vector<std::string> warnings;
  for (std::string w : c.Warnings) {
    const size_t at = w.find('@');
    if (at != std::string::npos) w.replace(at, 1, "\"" + file + "\"");
    warnings.push_back(w);
  }
  return warnings;
}

}  // namespace damaged
