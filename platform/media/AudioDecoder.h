#pragma once
// Encoded audio files to clips: the formats audio downloads name by their file extension,
// decoded with the ffmpeg libraries.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/media/AudioClip.h"

namespace korvan::media {

enum class AudioType { UNKNOWN = 0, AAC, AIFF, IT, MOD, MPEG, OGGVORBIS, S3M, WAV, XM };

// The format of a file name or url by its extension (query cut, case ignored): ".aac", ".aif",
// ".aiff", ".it", ".mod", ".mp2", ".mp3", ".ogg", ".s3m", ".wav", ".xm"; UNKNOWN otherwise.
AudioType AudioTypeFromFileName(std::string_view nameOrUrl);

// Decodes a whole file into a clip named `name` of float frames at the file's own rate and
// channel count. `type` helps find the container (UNKNOWN lets the bytes tell). Fails with
// std::runtime_error saying what was wrong when the bytes hold no decodable audio stream.
// Any thread.
std::shared_ptr<AudioClip> DecodeAudio(std::span<const std::uint8_t> bytes, AudioType type, std::string name);

}  // namespace korvan::media
