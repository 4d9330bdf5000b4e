/*
 * Converts one draw's result between the in-memory record and its 32-byte little-endian disk form,
 * and builds the record of a draw with no known result. Pack and unpack use the same offsets,
 * which leave no gap from byte 0 to byte 31.
 */
#include "TousenRecord.h"

#include <algorithm>

#include "ByteOrder.h"

namespace digitrove {

PackedTousenRecord PackTousenRecord(const TousenRecord& record) {
    PackedTousenRecord out{};
    StoreLittleEndian(out.data() + 0, record.Kaisu);
    StoreLittleEndian(out.data() + 2, record.TDate);
    // Number comes right after the eight bytes of the double at offset 2, so no field is aligned,
    // and each one is stored byte by byte at its offset.
    StoreLittleEndian(out.data() + 10, record.Number);
    StoreLittleEndian(out.data() + 12, record.Straight);
    StoreLittleEndian(out.data() + 16, record.Box);
    StoreLittleEndian(out.data() + 20, record.SetStraight);
    StoreLittleEndian(out.data() + 24, record.SetBox);
    StoreLittleEndian(out.data() + 28, record.Mini);
    return out;
}

TousenRecord UnpackTousenRecord(std::span<const std::uint8_t> bytes) {
    PackedTousenRecord in{};
    // Copies at most 32 bytes into a zeroed buffer and ignores any extra bytes. A 20-byte tail
    // fills Kaisu through Box, and SetStraight, SetBox and Mini read as zero.
    std::copy_n(bytes.begin(), std::min(bytes.size(), kTousenRecordSize), in.begin());
    TousenRecord record;
    record.Kaisu = LoadLittleEndian<std::int16_t>(in.data() + 0);
    record.TDate = LoadLittleEndian<double>(in.data() + 2);
    record.Number = LoadLittleEndian<std::int16_t>(in.data() + 10);
    record.Straight = LoadLittleEndian<std::int32_t>(in.data() + 12);
    record.Box = LoadLittleEndian<std::int32_t>(in.data() + 16);
    record.SetStraight = LoadLittleEndian<std::int32_t>(in.data() + 20);
    record.SetBox = LoadLittleEndian<std::int32_t>(in.data() + 24);
    record.Mini = LoadLittleEndian<std::int32_t>(in.data() + 28);
    return record;
}

TousenRecord NotRegisteredRecord(std::int16_t kaisu, double date) {
    TousenRecord record;
    record.Kaisu = kaisu;
    record.TDate = date;
    // The prizes keep their zero defaults, and a Number of -1 makes IsRegistered false.
    record.Number = kNotRegistered;
    return record;
}

}  // namespace digitrove
