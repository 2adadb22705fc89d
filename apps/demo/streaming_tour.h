// The demo's streaming part: reads a designed form, prints its tree and checks the round trip.
#pragma once

namespace demo {

// True when the written-back form reads and writes the same text again.
bool RunStreamingTour();

} // namespace demo
