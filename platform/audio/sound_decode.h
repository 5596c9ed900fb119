// Decoding sound files to 16-bit samples for the device.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace platform {

struct DecodedSound {
    std::vector<int16_t> samples;  // interleaved
    int channels = 0;
    int frequency = 0;
};

// False for a RIFF file whose chunks run past its end or past the RIFF size, that lacks its
// format or data chunk, or whose format names no channels. Other files pass (the decoder judges).
bool wav_chunks_sound(std::span<const uint8_t> bytes);

// The whole sound in the bytes, mono or stereo; mixed down to mono when asked. False, with out
// untouched, when the bytes hold no complete sound of one or two channels.
bool decode_sound(std::span<const uint8_t> bytes, bool to_mono, DecodedSound& out);

}  // namespace platform
