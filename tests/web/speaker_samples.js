// Reads the speaker's rendered samples: where each sound starts and ends, and
// the half-periods of its square wave (the distances between sign changes).
'use strict';

const kSampleRateHz = 48000;
const kLoud = 0.02; // the wave is +-0.15; silence is exactly 0

// The sounds in `samples`: { start, end } sample indexes (end exclusive); a
// sound ends where `minSilence` silent samples follow.
function sounds(samples, minSilence = 240) {
  const found = [];
  let start = -1;
  let lastLoud = -1;
  for (let i = 0; i < samples.length; ++i) {
    if (Math.abs(samples[i]) <= kLoud) continue;
    if (start < 0 || i - lastLoud > minSilence) {
      if (start >= 0) found.push({ start, end: lastLoud + 1 });
      start = i;
    }
    lastLoud = i;
  }
  if (start >= 0) found.push({ start, end: lastLoud + 1 });
  return found;
}

// Sign changes between `start` and `end`, as fractional sample positions.
function signChanges(samples, start, end) {
  const changes = [];
  let previous = 0;
  for (let i = start; i < end; ++i) {
    const v = samples[i];
    if (Math.abs(v) <= kLoud) continue;
    if (previous !== 0 && Math.sign(v) !== Math.sign(previous)) changes.push(i);
    previous = v;
  }
  return changes;
}

// The longest run of silent samples inside a sound (a gap between its notes).
function longestGap(samples, start, end) {
  let longest = 0;
  let run = 0;
  for (let i = start; i < end; ++i) {
    run = Math.abs(samples[i]) <= kLoud ? run + 1 : 0;
    longest = Math.max(longest, run);
  }
  return longest;
}

// The pitch heard between two sample positions, from its half-periods.
function pitchHz(samples, start, end) {
  const changes = signChanges(samples, start, end);
  if (changes.length < 3) return 0;
  const halfPeriod = (changes[changes.length - 1] - changes[0]) / (changes.length - 1);
  return kSampleRateHz / (2 * halfPeriod);
}

module.exports = { kSampleRateHz, sounds, signChanges, longestGap, pitchHz };
