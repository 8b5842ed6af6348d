// TComplex arithmetic and its "[Vector]" text record.
#include "shared/Complex.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

#include "shared/RealText.h"
#include "shared/TextLine.h"

namespace shared {

// Reads the two lines that WriteToText writes. The count field is read but never checked. X and Y
// change only after both numbers parse, so a failing record leaves the value as it was.
void TComplex::ReadFromText(std::istream& in) {
  std::string line;
  if (!ReadTextLine(in, line) || line != "[Vector]")
    throw EFileReadError("File read error in TComplex!");
  if (!ReadTextLine(in, line)) throw EFileReadError("File read error in TComplex!");
  std::istringstream fields(line);
  std::string count, x, y;
  fields >> count >> x >> y;
  double newX = 0, newY = 0;
  if (!ParseReal(x, newX) || !ParseReal(y, newY)) throw EFileReadError("File read error in TComplex!");
  X = newX;
  Y = newY;
}

void TComplex::WriteToText(std::ostream& out) const {
  // The count written is always 2, so ReadFromText can read back what this writes.
  out << "[Vector]" << kLineEnd << "2 " << FormatRecordReal(X) << ' ' << FormatRecordReal(Y) << kLineEnd;
}

TComplex& TComplex::Assign(const TComplex& other) {
  X = other.X;
  Y = other.Y;
  return *this;
}

void TComplex::Clear() { Zero(); }

// The qualified call to TComplex::Assign skips virtual dispatch, so only X and Y are copied. The
// caller owns the object returned by new.
TComplex* TComplex::Clone() const {
  auto* copy = new TComplex();
  copy->TComplex::Assign(*this);
  return copy;
}

void TComplex::SetXY(double x, double y) {
  X = x;
  Y = y;
}

void TComplex::Zero() {
  X = 0;
  Y = 0;
}

void TComplex::CopyFrom(const TComplex& other) { Assign(other); }

double TComplex::Abs() const { return std::sqrt(X * X + Y * Y); }

double TComplex::Abs2() const { return X * X + Y * Y; }

// Takes atan of whichever ratio is at most 1 in size, so the quotient stays bounded. It then folds
// the angle into the quadrant of (X, Y). For example, (-1, 0) gives t = 0, then pi, and (0, -2)
// gives pi/2, then -pi/2. Zero gives 0.
double TComplex::Arg() const {
  double t;
  if (std::fabs(X) > std::fabs(Y))
    t = std::atan(std::fabs(Y / X));
  else if (Y != 0)
    t = std::numbers::pi / 2 - std::atan(std::fabs(X / Y));
  else
    t = 0;
  if (X < 0) t = std::numbers::pi - t;
  return Y >= 0 ? t : -t;
}

void TComplex::SetPolar(double length, double angle) {
  X = length * std::cos(angle);
  Y = length * std::sin(angle);
}

void TComplex::Conjugate() { Y = -Y; }

void TComplex::Normalize() {
  const double r = Abs();
  if (r > 0) {
    X /= r;
    Y /= r;
  }
}

void TComplex::SetUnit() {
  X = 1;
  Y = 0;
}

void TComplex::Negate() {
  X = -X;
  Y = -Y;
}

void TComplex::Scale(double f) {
  X *= f;
  Y *= f;
}

void TComplex::Rotate(double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  // The new X waits in a local because the new Y still needs the old X.
  const double x = X * c - Y * s;
  Y = X * s + Y * c;
  X = x;
}

void TComplex::Rot90() {
  const double x = -Y;
  Y = X;
  X = x;
}

void TComplex::Add(const TComplex& a, const TComplex& b) {
  // Both results are computed before either is stored, so a or b may be *this, as in AddTo.
  const double x = a.X + b.X, y = a.Y + b.Y;
  X = x;
  Y = y;
}

void TComplex::AddTo(const TComplex& a) { Add(*this, a); }

void TComplex::Sub(const TComplex& a, const TComplex& b) {
  const double x = a.X - b.X, y = a.Y - b.Y;
  X = x;
  Y = y;
}

void TComplex::SubFrom(const TComplex& a) { Sub(*this, a); }

void TComplex::SubFrom2(const TComplex& a, const TComplex& b) {
  const double x = X - a.X - b.X, y = Y - a.Y - b.Y;
  X = x;
  Y = y;
}

// Uses locals for the same reason as Add, so MulBy can pass *this as a.
void TComplex::Mul(const TComplex& a, const TComplex& b) {
  const double x = a.X * b.X - a.Y * b.Y;
  const double y = b.X * a.Y + a.X * b.Y;
  X = x;
  Y = y;
}

void TComplex::MulBy(const TComplex& a) { Mul(*this, a); }

// Multiplies a by the conjugate of b over |b|². For example, (1+i)/(1-i) gives d = 2, x = 0 and y
// = 1, which is i. A zero divisor stores kDivisionByZero in both parts.
void TComplex::Divide(const TComplex& a, const TComplex& b) {
  const double d = b.X * b.X + b.Y * b.Y;
  if (d > 0) {
    const double x = (a.X * b.X + a.Y * b.Y) / d;
    const double y = (b.X * a.Y - a.X * b.Y) / d;
    X = x;
    Y = y;
  } else {
    X = kDivisionByZero;
    Y = kDivisionByZero;
  }
}

void TComplex::DivBy(const TComplex& a) { Divide(*this, a); }

// The z part of the planar cross product. It is positive when a lies counterclockwise of this
// vector.
double TComplex::Cross(const TComplex& a) const { return X * a.Y - Y * a.X; }

double TComplex::Dot(const TComplex& a) const { return X * a.X + Y * a.Y; }

bool TComplex::NotEqual(const TComplex& a) const { return X != a.X || Y != a.Y; }

// Squared distance from p to the closed segment a–b. When a equals b, it is the squared distance
// to a.
double SegmentDistance2(const TComplex& p, const TComplex& a, const TComplex& b) {
  const double dx = b.X - a.X, dy = b.Y - a.Y;
  const double length2 = dx * dx + dy * dy;
  // The foot of the perpendicular, held on the segment; without a length there is no direction.
  const double t = length2 > 0 ? std::clamp(((p.X - a.X) * dx + (p.Y - a.Y) * dy) / length2, 0.0, 1.0) : 0.0;
  const double ex = a.X + t * dx - p.X, ey = a.Y + t * dy - p.Y;
  return ex * ex + ey * ey;
}

}  // namespace shared
