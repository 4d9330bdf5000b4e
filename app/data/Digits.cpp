#include "Digits.h"

#include <cstdio>

namespace digitrove {
namespace {

// Digit k (0-based) of the number's text zero-padded to `width`; numbers wider
// than `width` keep all their digits, and only the leading ones are taken.
void Split(int number, int width, std::int16_t* digits[]) {
    if (number < 0) {
        for (int k = 0; k < width; ++k) *digits[k] = 10;
        return;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%0*d", width, number);
    for (int k = 0; k < width; ++k) *digits[k] = static_cast<std::int16_t>(text[k] - '0');
}

}  // namespace

void SplitDigits3(int number, std::int16_t& hundreds, std::int16_t& tens, std::int16_t& units) {
    std::int16_t* digits[] = {&hundreds, &tens, &units};
    Split(number, 3, digits);
}

void SplitDigits4(int number, std::int16_t& thousands, std::int16_t& hundreds, std::int16_t& tens,
                  std::int16_t& units) {
    std::int16_t* digits[] = {&thousands, &hundreds, &tens, &units};
    Split(number, 4, digits);
}

void FilterDigitKey(int& keyCode, const std::function<void()>& beep) {
    if (keyCode >= 0 && keyCode < 32) return;
    if (keyCode < '0' || keyCode > '9') {
        keyCode = 0;
        if (beep) beep();
    }
}

}  // namespace digitrove
