#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <vector>

// Byte images built by hand, shift by shift, so that format tests do not lean
// on the packing code they check.
inline void AppendLe(std::vector<std::uint8_t>& out, std::uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

inline std::vector<std::uint8_t> RawRecord(std::int16_t kaisu, double date, std::int16_t number,
                                           std::initializer_list<std::int32_t> prizes) {
    std::vector<std::uint8_t> out;
    AppendLe(out, static_cast<std::uint16_t>(kaisu), 2);
    AppendLe(out, std::bit_cast<std::uint64_t>(date), 8);
    AppendLe(out, static_cast<std::uint16_t>(number), 2);
    for (std::int32_t prize : prizes) AppendLe(out, static_cast<std::uint32_t>(prize), 4);
    return out;
}

inline std::vector<std::uint8_t> RawDates(std::initializer_list<double> dates) {
    std::vector<std::uint8_t> out;
    for (double d : dates) AppendLe(out, std::bit_cast<std::uint64_t>(d), 8);
    return out;
}

inline std::vector<std::uint8_t> Concat(std::initializer_list<std::vector<std::uint8_t>> parts) {
    std::vector<std::uint8_t> out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}
