#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "OleDate.h"

namespace digitrove {

// The day of a "yyyy-mm-dd" or "yyyy/mm/dd" text the test knows to be a date.
inline double Day(const char* text) {
    return *ParseDate(text);
}

// The bytes of a results-text fixture under tests/fixtures/csv.
inline std::string Fixture(const char* name) {
    std::ifstream in(std::filesystem::path(DIGITROVE_FIXTURES) / "csv" / name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace digitrove
