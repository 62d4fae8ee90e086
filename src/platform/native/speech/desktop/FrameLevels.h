#pragma once

#include <QList>
#include <algorithm>
#include <cmath>

// Header-only: the speech engine and the scoring module, which links none of the engine's code,
// measure a recording's frames alike.
namespace platform::frame_levels {

inline constexpr double kDigitalSilenceDb = -120.0;

// A frame's level in dBFS, its mean taken out.
inline double levelDb(const qint16* samples, int count) {
    double mean = 0.0;
    for (int i = 0; i < count; ++i) mean += samples[i];
    mean /= count;
    double sum = 0.0;
    for (int i = 0; i < count; ++i) sum += (samples[i] - mean) * (samples[i] - mean);
    const double rms = std::sqrt(sum / count) / 32768.0;
    return rms > 0.0 ? std::max(20.0 * std::log10(rms), kDigitalSilenceDb) : kDigitalSilenceDb;
}

// The level of rank `index` from the quietest (from the loudest when `fromLoudest`).
inline double ranked(QList<double> levels, qsizetype index, bool fromLoudest) {
    index = std::clamp<qsizetype>(index, 0, levels.size() - 1);
    if (fromLoudest) index = levels.size() - 1 - index;
    std::nth_element(levels.begin(), levels.begin() + index, levels.end());
    return levels[index];
}

// The recording's noise floor (its 10th percentile frame) and its loud frames (the fifth loudest).
inline double floorDb(const QList<double>& levels) { return ranked(levels, levels.size() / 10, false); }
inline double loudDb(const QList<double>& levels) { return ranked(levels, 4, true); }

}  // namespace platform::frame_levels
