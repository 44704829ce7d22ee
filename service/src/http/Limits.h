#pragma once

#include <cstddef>

namespace norva {

// A JSON body larger than this is refused with 413 before it is read in full.
inline constexpr std::size_t maxJsonBodyBytes = 1024 * 1024;
// A refused body up to this size is still read (and dropped) so that the client receives the
// answer; a larger one closes the connection instead.
inline constexpr std::size_t maxDrainedBodyBytes = 8 * 1024 * 1024;
// Default for uploads (multipart); a setting of the service.
inline constexpr std::size_t defaultMaxUploadBytes = 25 * 1024 * 1024;

}  // namespace norva
