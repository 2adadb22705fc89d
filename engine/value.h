// TValue: one field value in the engine's logical form, as record buffers, key expressions, SQL
// and drivers exchange it. Dates count days with 1 January of year 1 as day 1; times count
// milliseconds since midnight; timestamps count milliseconds since the start of day 1.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

struct TDate {
    std::int32_t Days = 0;
    auto operator<=>(const TDate&) const = default;
};
struct TTime {
    std::int32_t Milliseconds = 0;
    auto operator<=>(const TTime&) const = default;
};
struct TTimestamp {
    double Milliseconds = 0;
    auto operator<=>(const TTimestamp&) const = default;
};
using TBytes = std::vector<std::uint8_t>;

class TValue {
public:
    using Storage = std::variant<std::monostate, std::string, std::int64_t, double, bool, TDate, TTime,
                                 TTimestamp, TBytes>;

    TValue() = default;
    TValue(std::string V) : FData(std::move(V)) {}
    TValue(const char* V) : FData(std::string(V)) {}
    TValue(std::int64_t V) : FData(V) {}
    TValue(int V) : FData(std::int64_t{V}) {}
    TValue(double V) : FData(V) {}
    TValue(bool V) : FData(V) {}
    TValue(TDate V) : FData(V) {}
    TValue(TTime V) : FData(V) {}
    TValue(TTimestamp V) : FData(V) {}
    TValue(TBytes V) : FData(std::move(V)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(FData); }
    template <class T> bool Holds() const { return std::holds_alternative<T>(FData); }
    template <class T> const T& Get() const { return std::get<T>(FData); }
    const Storage& Data() const { return FData; }
    bool operator==(const TValue&) const = default;

private:
    Storage FData;
};

} // namespace engine
