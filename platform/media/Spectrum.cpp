/*
 * Turns the newest samples of a block into frequency magnitudes. The samples are weighted by a
 * window, put through a real FFT of twice the bin count, and scaled by the sum of the window's
 * weights, so that levels stay comparable between windows. The FFT's configuration is kept per
 * thread and rebuilt when the size changes.
 */
#include "platform/media/Spectrum.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <vector>

#include <kiss_fftr.h>

namespace korvan::media {

namespace {

float WindowAt(FFTWindow window, size_t i, size_t n) {
    // Dividing by n - 1 makes x run from 0 to a full turn, so the first and last samples get the
    // same weight.
    const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n - 1);
    switch (window) {
        case FFTWindow::Rectangular: return 1.0f;
        case FFTWindow::Triangle:
            return static_cast<float>(1.0 - std::abs((static_cast<double>(i) - (n - 1) / 2.0) / ((n - 1) / 2.0)));
        case FFTWindow::Hamming: return static_cast<float>(0.54 - 0.46 * std::cos(x));
        case FFTWindow::Hanning: return static_cast<float>(0.5 - 0.5 * std::cos(x));
        case FFTWindow::Blackman: return static_cast<float>(0.42 - 0.5 * std::cos(x) + 0.08 * std::cos(2 * x));
        case FFTWindow::BlackmanHarris:
            return static_cast<float>(0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) -
                                      0.01168 * std::cos(3 * x));
    }
    return 1.0f;
}

struct FftConfig {
    kiss_fftr_cfg cfg;
    explicit FftConfig(int n) : cfg(kiss_fftr_alloc(n, 0, nullptr, nullptr)) {}
    ~FftConfig() { kiss_fftr_free(cfg); }
};

}  // namespace

void ComputeSpectrum(std::span<const float> samples, std::span<float> bins, FFTWindow window) {
    const size_t count = bins.size();
    if (count < 64 || count > 8192 || (count & (count - 1)) != 0)
        throw std::invalid_argument("a spectrum has a power of two from 64 to 8192 bins, not " + std::to_string(count));
    const size_t n = count * 2;
    std::vector<float> input(n, 0.0f);
    const size_t take = std::min(n, samples.size());
    // With 64 bins n is 128. Given 100 samples, first is 28 and input[0] to input[27] stay zero;
    // given 1000, the copy starts at sample 872.
    const size_t first = n - take;
    double windowSum = 0;
    for (size_t i = 0; i < n; ++i) {
        const float w = WindowAt(window, i, n);
        windowSum += w;
        if (i >= first) input[i] = samples[samples.size() - take + (i - first)] * w;
    }
    std::vector<kiss_fft_cpx> output(n / 2 + 1);
    thread_local std::unique_ptr<FftConfig> config;
    thread_local size_t configured = 0;
    if (configured != n) {
        config = std::make_unique<FftConfig>(static_cast<int>(n));
        configured = n;
    }
    kiss_fftr(config->cfg, input.data(), output.data());
    const double scale = windowSum > 0 ? 1.0 / windowSum : 0.0;
    // The transform gives count + 1 values; the last one, at exactly half the sample rate, has no
    // bin and is left out.
    for (size_t k = 0; k < count; ++k)
        bins[k] = static_cast<float>(std::hypot(output[k].r, output[k].i) * scale);
}

}  // namespace korvan::media
