// Conversions between the engine's logical values and the framework's: dates, times and
// timestamps to TDateTime and back, text of times, and exact decimals as text.
#pragma once

#include "engine/value.h"
#include "framework/core/datetime.h"
#include "framework/data/db_types.h"

#include <optional>

namespace fw {

// 0 for null; dates, times and timestamps as TDateTime.
TDateTime EngineToDateTime(const engine::TValue& Value);
engine::TValue DateTimeToEngine(TDateTime Value, TFieldType Type);
// "h:mm[:ss]" with the locale's time separator and an optional AM/PM; nothing for other text.
std::optional<TDateTime> ParseTime(std::string_view Text);
// Date, then optionally a time, separated by a blank; raises EConvertError.
TDateTime StrToDateTimeValue(std::string_view Text);

} // namespace fw
