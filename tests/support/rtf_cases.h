#pragma once
// A table row of RTF reader tests: a named document and the paragraphs it must give.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace testron::test_support {

struct RtfCase {
    const char* name;
    std::string rtf;
    std::vector<std::string> paragraphs;
};

inline void PrintTo(const RtfCase& c, std::ostream* os) {
    *os << c.name;
}

inline std::string CaseName(const testing::TestParamInfo<RtfCase>& tested) {
    return tested.param.name;
}

}  // namespace testron::test_support
