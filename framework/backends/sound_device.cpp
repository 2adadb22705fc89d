/*
 * Answers from environment variables, socket paths and one kernel file, without opening an audio
 * device; SoundDevicePresent stops at the first sign it finds.
 */
#include "framework/backends/sound_device.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fw {

namespace {

bool SoundServerListens() {
    if (std::getenv("PULSE_SERVER")) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    // Passing this makes a path that cannot be looked at count as absent instead of throwing.
    std::error_code error;
    for (const char* socket : {"pulse/native", "pipewire-0"})
        if (std::filesystem::exists(std::filesystem::path(runtime) / socket, error)) return true;
    return false;
}

bool KernelListsACard() {
    // "--- no soundcards ---" when the sound core is there without a card.
    std::ifstream cards("/proc/asound/cards");
    std::string first;
    // A missing or empty file fails the read and counts as no card.
    return std::getline(cards, first) && first.find("no soundcards") == std::string::npos;
}

} // namespace

bool SoundDevicePresent() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    return (driver && *driver) || SoundServerListens() || KernelListsACard();
}

} // namespace fw
