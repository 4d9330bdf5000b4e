#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "TroveDown.h"

namespace trovedown {

// UTF-8 to UTF-16; a byte sequence that is not valid UTF-8 gives U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);

// A length-prefixed wide-character string (see TroveWStr) owned by this object.
class TroveWideString {
public:
    // Holds a copy of `chars`; Get() is null when the memory could not be had.
    explicit TroveWideString(std::u16string_view chars);
    ~TroveWideString();
    TroveWideString(const TroveWideString&) = delete;
    TroveWideString& operator=(const TroveWideString&) = delete;

    TroveWStr Get() const { return chars_; }

private:
    TroveWChar* chars_ = nullptr;
};

}  // namespace trovedown
