#pragma once

#include <cstdint>
#include <string_view>

namespace digitrove {

// 3 selects NUMBERS3; every other value acts as NUMBERS4.
using GameKind = std::int16_t;

inline constexpr GameKind kNumbers3 = 3;
inline constexpr GameKind kNumbers4 = 4;

constexpr bool IsNumbers3(GameKind kind) { return kind == kNumbers3; }

// Number of digits of the game's winning numbers (3 or 4).
constexpr int DigitCount(GameKind kind) { return IsNumbers3(kind) ? 3 : 4; }

constexpr std::string_view GameName(GameKind kind) {
    return IsNumbers3(kind) ? "NUMBERS3" : "NUMBERS4";
}

}  // namespace digitrove
