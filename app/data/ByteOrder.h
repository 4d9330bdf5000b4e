/*
 * Converts arithmetic values to and from little-endian bytes through memcpy, so the byte order in
 * the data files is fixed whatever the host is; each function reverses the bytes only on a
 * big-endian host.
 */
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace digitrove {

// The data files are little-endian whatever the machine is.
template <typename T>
    requires std::is_arithmetic_v<T>
void StoreLittleEndian(std::uint8_t* out, T value) {
    std::array<std::uint8_t, sizeof(T)> bytes;
    std::memcpy(bytes.data(), &value, sizeof(T));
    // A uint16_t 0x0102 comes out as bytes 02 01 on either kind of host.
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes.begin(), bytes.end());
    std::copy(bytes.begin(), bytes.end(), out);
}

template <typename T>
    requires std::is_arithmetic_v<T>
T LoadLittleEndian(const std::uint8_t* in) {
    std::array<std::uint8_t, sizeof(T)> bytes;
    std::copy_n(in, sizeof(T), bytes.begin());
    if constexpr (std::endian::native == std::endian::big) std::reverse(bytes.begin(), bytes.end());
    T value;
    std::memcpy(&value, bytes.data(), sizeof(T));
    return value;
}

}  // namespace digitrove
