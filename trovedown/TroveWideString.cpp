#include "TroveWideString.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

namespace trovedown {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Decodes one code point at `pos`, advancing `pos` past it (by one byte when invalid).
char32_t DecodeOne(std::string_view s, std::size_t& pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        ++pos;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1Fu, least = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0Fu, least = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07u, least = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    if (pos + extra >= s.size()) {
        ++pos;
        return kReplacement;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const auto next = static_cast<unsigned char>(s[pos + i]);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return kReplacement;
        }
        cp = (cp << 6) | (next & 0x3Fu);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;  // an over-long form, a surrogate or beyond U+10FFFF: the lead byte alone
        return kReplacement;
    }
    pos += extra + 1;
    return cp;
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const char32_t cp = DecodeOne(utf8, pos);
        if (cp < 0x10000) {
            out.push_back(static_cast<char16_t>(cp));
        } else {
            const char32_t v = cp - 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (v >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (v & 0x3FF)));
        }
    }
    return out;
}

TroveWideString::TroveWideString(std::u16string_view chars) {
    if (chars.size() >= std::numeric_limits<std::uint32_t>::max() / 2 - 4) return;
    // The prefix counts bytes, two per code unit, as the system's own
    // length-prefixed strings do.
    const auto byteLength = static_cast<std::uint32_t>(chars.size() * sizeof(TroveWChar));
    // The prefix, the code units and the terminating zero in one block; the
    // code units start 4 bytes in, which keeps them 16-bit aligned.
    auto* block = static_cast<unsigned char*>(
        std::malloc(sizeof byteLength + (chars.size() + 1) * sizeof(TroveWChar)));
    if (block == nullptr) return;
    std::memcpy(block, &byteLength, sizeof byteLength);
    chars_ = reinterpret_cast<TroveWChar*>(block + sizeof byteLength);
    if (!chars.empty()) std::memcpy(chars_, chars.data(), chars.size() * sizeof(TroveWChar));
    chars_[chars.size()] = 0;
}

TroveWideString::~TroveWideString() {
    if (chars_ != nullptr)
        std::free(reinterpret_cast<unsigned char*>(chars_) - sizeof(std::uint32_t));
}

}  // namespace trovedown
