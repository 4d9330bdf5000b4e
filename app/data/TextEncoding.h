#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace digitrove {

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates,
// nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Code page 932 (Shift_JIS as Windows writes it) to UTF-8; empty when the bytes
// are not valid code page 932 text.
std::optional<std::string> Cp932ToUtf8(std::string_view bytes);

// UTF-8 to code page 932; empty when the text is not valid UTF-8 or a character
// has no place in code page 932.
std::optional<std::string> Utf8ToCp932(std::string_view text);

}  // namespace digitrove
