#pragma once
// Reading a recording of the speaker (16-bit mono samples at 48 kHz): where
// each sound starts and stops, and the notes inside it. Silence is two or more
// zero samples in a row; a square wave crosses zero only between two samples,
// or on one. Used by the sound tests and the tone-edge benchmark.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace recording {

struct Note {
  double start, end, pitch_hz;  // sample positions; Hz
};

struct Sound {
  std::size_t first, last;  // first and last non-zero sample
  std::vector<Note> notes;
};

// The half-periods of one tone: the times its level flips, from its start.
inline std::vector<double> FlipTimes(const std::vector<std::int16_t>& s, std::size_t first,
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

inline bool Same(double a, double b) {
  return std::fabs(a - b) <= std::max(1.0, 0.01 * b);
}

// Splits a tone into notes where the half-period changes. A pitch change in
// the middle of a half-period keeps its phase: the mixed half-period tells
// where the change lay.
inline std::vector<Note> Notes(const std::vector<double>& flips, double end) {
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

// The samples of a raw little-endian recording; empty when it cannot be read.
inline std::vector<std::int16_t> Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
  std::vector<std::int16_t> s(bytes.size() / 2);
  for (std::size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<std::int16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                     static_cast<unsigned char>(bytes[2 * i + 1]) << 8);
  return s;
}

// Every sound of the recording with its notes. A sound stops on its last
// non-zero sample, which holds half the level.
inline std::vector<Sound> Sounds(const std::vector<std::int16_t>& s) {
  std::vector<Sound> sounds;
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
    sounds.push_back({first, last, Notes(FlipTimes(s, first, last), static_cast<double>(last))});
  }
  return sounds;
}

}  // namespace recording
