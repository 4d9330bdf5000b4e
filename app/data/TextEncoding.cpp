/*
 * Checks UTF-8 well-formedness by hand and converts between code page 932 and UTF-8 through iconv.
 * Both conversions share one helper, which opens a converter for each call and feeds the whole
 * input through a fixed stack buffer. Any invalid or unmappable byte makes the result empty.
 */
#include "TextEncoding.h"

#include <iconv.h>

#include <cerrno>

namespace digitrove {

bool IsValidUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    while (i < n) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        char32_t code = 0;
        // The lead byte fixes the sequence length and its payload bits. C0, C1 and F5 to FF never
        // start a valid sequence, because they could only give overlong two-byte forms or values
        // past U+10FFFF.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07u;
        } else {
            return false;
        }
        // The length is checked before the continuation loop, so it never reads past the end, and
        // a sequence cut off at the end fails here.
        if (n - i < static_cast<std::size_t>(length)) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0u) != 0x80u) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // E0 80 80 decodes to 0 and is rejected as overlong. ED A0 80 gives 0xD800, a surrogate,
        // and F4 90 80 80 gives 0x110000, past the last code point.
        if ((length == 3 && code < 0x800) || (length == 4 && code < 0x10000) || code > 0x10FFFF ||
            (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += static_cast<std::size_t>(length);
    }
    return true;
}

namespace {

// `bytes` converted from one character set to another; empty when they are not
// valid in the first, or a character has no place in the second.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view bytes) {
    const iconv_t cd = ::iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string in(bytes);
    std::string out;
    char* inPtr = in.data();
    std::size_t inLeft = in.size();
    bool ok = true;
    while (inLeft > 0) {
        char buffer[4096];
        char* outPtr = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = ::iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        out.append(buffer, sizeof buffer - outLeft);
        // E2BIG only means the 4096-byte buffer filled up. What the buffer holds has already been
        // kept, and the loop goes on with the rest of the input.
        if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
            ok = false;  // EILSEQ or EINVAL: not valid input, cut off in a character, or no place for it
            break;
        }
    }
    ::iconv_close(cd);
    if (!ok) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> Cp932ToUtf8(std::string_view bytes) {
    return Convert("UTF-8", "CP932", bytes);
}

std::optional<std::string> Utf8ToCp932(std::string_view text) {
    return Convert("CP932", "UTF-8", text);
}

}  // namespace digitrove
