#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace digitrove {

// One draw's result as stored in the result files.
struct TousenRecord {
    std::int16_t Kaisu = 0;    // draw number, counted from 1
    double TDate = 0.0;        // OLE automation date of the draw
    std::int16_t Number = 0;   // winning number; negative (-1) = not registered
    std::int32_t Straight = 0;
    std::int32_t Box = 0;
    std::int32_t SetStraight = 0;
    std::int32_t SetBox = 0;
    std::int32_t Mini = 0;

    bool IsRegistered() const { return Number >= 0; }
    friend bool operator==(const TousenRecord&, const TousenRecord&) = default;
};

inline constexpr std::int16_t kNotRegistered = -1;

// Size of a packed record on disk.
inline constexpr std::size_t kTousenRecordSize = 32;

using PackedTousenRecord = std::array<std::uint8_t, kTousenRecordSize>;

// Little-endian, packed, no padding: Kaisu@0, TDate@2, Number@10, Straight@12,
// Box@16, SetStraight@20, SetBox@24, Mini@28.
PackedTousenRecord PackTousenRecord(const TousenRecord& record);

// Unpacks up to 32 bytes; bytes missing at the end (a truncated last record)
// read as zero.
TousenRecord UnpackTousenRecord(std::span<const std::uint8_t> bytes);

// A record of a draw without a known result: Number -1, every prize 0.
TousenRecord NotRegisteredRecord(std::int16_t kaisu, double date);

}  // namespace digitrove
