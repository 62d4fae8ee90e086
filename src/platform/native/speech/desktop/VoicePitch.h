#pragma once

#include <optional>

#include "platform/media/PcmAudio.h"

namespace platform {

// The median pitch of a recording's voiced stretches, in Hz (70 to 400); nullopt when too little of
// it is periodic to tell. 16-bit mono.
std::optional<double> medianPitchHz(const PcmAudio& audio);

}  // namespace platform
