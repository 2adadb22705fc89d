// Whether the machine has somewhere to play a sound. Starting SDL's audio without one makes the
// audio libraries print their failures on every try; asking first keeps a beep quiet there.
#pragma once

namespace fw {

// True when SDL_AUDIODRIVER names a driver, a sound server listens, or the kernel lists a card.
bool SoundDevicePresent();

} // namespace fw
