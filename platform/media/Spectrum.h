#pragma once
// Frequency spectra of sample blocks, as audio sources report them.

#include <span>

namespace korvan::media {

enum class FFTWindow { Rectangular, Triangle, Hamming, Hanning, Blackman, BlackmanHarris };

// Fills `bins` (a power of two from 64 to 8192) with the magnitudes of the frequencies from 0 up
// to half the sample rate, bin i covering i to i + 1 times rate / (2 x bins.size()). `samples`
// holds the latest 2 x bins.size() samples of one channel, oldest first; fewer are taken as
// preceded by silence. The magnitudes are normalised so that a full-scale sine reads about 0.5
// in its bin. std::invalid_argument for another bin count.
void ComputeSpectrum(std::span<const float> samples, std::span<float> bins, FFTWindow window);

}  // namespace korvan::media
