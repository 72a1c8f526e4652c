// Reads a recording of the speaker (raw 16-bit mono samples at 48 kHz, as
// SDL's disk audio driver writes them) and lists what was played in it:
//
//   tone START END          a stretch of sound between two silences
//   note START END PITCH    a stretch of one pitch inside it
//
// START and END are sample positions (fractions where a pitch changes inside a
// half-period), PITCH is in Hz. Silence is two or more zero samples in a row;
// a square wave crosses zero only between two samples, or on one.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

struct Note {
  double start, end, pitch_hz;
};

// The half-periods of one tone: the times its level flips, from its start.
std::vector<double> FlipTimes(const std::vector<std::int16_t>& s, std::size_t first,
                              std::size_t last) {
  std::vector<double> flips{static_cast<double>(first)};
  for (std::size_t i = first + 1; i + 1 <= last; ++i) {
    const int a = s[i - 1], b = s[i];
    if (b == 0 && i + 1 <= last && ((a > 0 && s[i + 1] < 0) || (a < 0 && s[i + 1] > 0))) {
      flips.push_back(static_cast<double>(i));
      ++i;  // the sample after the zero already has the new sign
    } else if ((a > 0 && b < 0) || (a < 0 && b > 0)) {
      flips.push_back(static_cast<double>(i - 1) + static_cast<double>(a) / (a - b));
    }
  }
  return flips;
}

bool Same(double a, double b) {
  return std::fabs(a - b) <= std::max(1.0, 0.01 * b);
}

// Splits a tone into notes where the half-period changes. A pitch change in
// the middle of a half-period keeps its phase: the mixed half-period tells
// where the change lay.
std::vector<Note> Notes(const std::vector<double>& flips, double end) {
  std::vector<double> half;
  for (std::size_t i = 1; i < flips.size(); ++i) half.push_back(flips[i] - flips[i - 1]);
  std::vector<Note> notes;
  double note_start = flips.front();
  double sum = 0;
  int count = 0;
  auto close = [&](double at) {
    notes.push_back({note_start, at, count > 0 ? 24000.0 * count / sum : 0});
    note_start = at;
    sum = 0;
    count = 0;
  };
  for (std::size_t j = 0; j < half.size(); ++j) {
    const double d = half[j];
    if (count == 0 || Same(d, sum / count)) {
      sum += d;
      ++count;
      continue;
    }
    const double h1 = sum / count;
    const bool has_next = j + 1 < half.size();
    const double h2 = has_next ? half[j + 1] : d;
    if (has_next && !Same(d, h2) && !Same(h1, h2)) {
      // d = e + (h1 - e) * h2 / h1, e being the part played at the old pitch.
      const double e = (d - h2) / (1 - h2 / h1);
      close(flips[j] + std::clamp(e, 0.0, d));
      continue;  // the mixed half-period belongs to neither note
    }
    close(flips[j]);
    sum = d;
    count = 1;
  }
  close(end);
  // A note closed with nothing counted is the tail of a mixed half-period.
  std::vector<Note> kept;
  for (const Note& n : notes)
    if (n.end > n.start) kept.push_back(n);
  return kept;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s RECORDING.raw\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
    return 2;
  }
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::vector<std::int16_t> s(bytes.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);

  std::size_t i = 0;
  while (i < s.size()) {
    if (s[i] == 0) {
      ++i;
      continue;
    }
    const std::size_t first = i;
    std::size_t last = i;
    while (i < s.size() && (s[i] != 0 || (i + 1 < s.size() && s[i + 1] != 0))) {
      if (s[i] != 0) last = i;
      ++i;
    }
    std::printf("tone %zu %zu\n", first, last);
    // The stop lies on the last sample, which holds half the level.
    for (const Note& n : Notes(FlipTimes(s, first, last), static_cast<double>(last)))
      std::printf("note %.2f %.2f %.2f\n", n.start, n.end, n.pitch_hz);
  }
  return 0;
}
