#include "Digits.h"

namespace digitrove {
namespace {

// Digit k (0-based) of the number's decimal text zero-padded to `width`; a
// number wider than `width` keeps all its digits and only the leading ones are
// taken. Arithmetic rather than formatting: the engine splits numbers in its
// innermost loops.
void Split(int number, int width, std::int16_t* digits[]) {
    if (number < 0) {
        for (int k = 0; k < width; ++k) *digits[k] = kNoDigit;
        return;
    }
    char text[12];
    int length = 0;
    do {
        text[length++] = static_cast<char>(number % 10);
        number /= 10;
    } while (number > 0);
    while (length < width) text[length++] = 0;
    // text holds the digits least significant first; the leading `width` are at the end.
    for (int k = 0; k < width; ++k) *digits[k] = text[length - 1 - k];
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
