#include "platform/native/speech/desktop/VoicePitch.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

std::optional<double> medianPitchHz(const PcmAudio& audio) {
    if (audio.channels != 1 || audio.sampleRate <= 0) return std::nullopt;
    // Pitch needs no more than 4 kHz of the signal: every two samples averaged into one.
    const auto* in = reinterpret_cast<const qint16*>(audio.samples.constData());
    const qsizetype count = audio.samples.size() / 2;
    const int rate = audio.sampleRate / 2;
    std::vector<float> x(size_t(count / 2));
    for (size_t i = 0; i < x.size(); ++i) x[i] = 0.5f * (float(in[2 * i]) + float(in[2 * i + 1]));

    const int frame = rate * 40 / 1000, hop = rate * 20 / 1000;
    const int minLag = rate / 400, maxLag = rate / 70;
    if (hop <= 0 || x.size() < size_t(frame + maxLag)) return std::nullopt;
    std::vector<double> energies;
    for (size_t start = 0; start + frame + maxLag <= x.size(); start += hop) {
        double e = 0;
        for (int i = 0; i < frame; ++i) e += double(x[start + i]) * x[start + i];
        energies.push_back(e);
    }
    const double loudest = *std::max_element(energies.begin(), energies.end());

    std::vector<double> pitches;
    std::vector<double> r(size_t(maxLag) + 2, 0.0);
    for (size_t k = 0; k < energies.size(); ++k) {
        const size_t start = k * size_t(hop);
        const double e0 = energies[k];
        if (e0 < loudest * 1e-3) continue;  // 30 dB under the loudest: no voice to measure
        for (int lag = 1; lag <= maxLag + 1; ++lag) {
            double c = 0, el = 0;
            for (int i = 0; i < frame; ++i) {
                c += double(x[start + i]) * x[start + i + lag];
                el += double(x[start + i + lag]) * x[start + i + lag];
            }
            r[size_t(lag)] = c / std::sqrt(e0 * el + 1.0);
        }
        // A period is a peak after a dip: noise, its energy in its low frequencies, is alike at every
        // short lag and has none.
        const auto isPeak = [&](int lag) {
            return r[size_t(lag)] >= r[size_t(lag) - 1] && r[size_t(lag)] >= r[size_t(lag) + 1];
        };
        int bestLag = 0;
        for (int lag = minLag; lag <= maxLag; ++lag)
            if (isPeak(lag) && (bestLag == 0 || r[size_t(lag)] > r[size_t(bestLag)])) bestLag = lag;
        if (bestLag == 0) continue;
        const double best = r[size_t(bestLag)];
        const double dip = *std::min_element(r.begin() + 1, r.begin() + bestLag);
        if (best < 0.6 || dip > best - 0.5) continue;  // not periodic: a consonant, noise
        // A period's multiples are nearly as periodic: the shortest such lag, not an octave below.
        for (int lag = minLag; lag < bestLag; ++lag)
            if (isPeak(lag) && r[size_t(lag)] >= 0.9 * best &&
                *std::min_element(r.begin() + 1, r.begin() + lag) <= r[size_t(lag)] - 0.5) {
                bestLag = lag;
                break;
            }
        pitches.push_back(double(rate) / bestLag);
    }
    if (pitches.size() < 3) return std::nullopt;
    std::nth_element(pitches.begin(), pitches.begin() + qsizetype(pitches.size() / 2), pitches.end());
    return pitches[pitches.size() / 2];
}

}  // namespace platform
