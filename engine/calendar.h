// Proleptic Gregorian day numbers as TDate counts them: 1 January of year 1 is day 1.
#pragma once

#include <cstdint>

namespace engine {

std::int32_t DaysFromCivil(int Year, int Month, int Day);
void CivilFromDays(std::int32_t Days, int& Year, int& Month, int& Day);
bool IsValidCivil(int Year, int Month, int Day);

constexpr std::int64_t MillisecondsPerDay = 86'400'000;

} // namespace engine
