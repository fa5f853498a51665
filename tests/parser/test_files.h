#ifndef TEMPEX_TESTS_PARSER_TEST_FILES_H
#define TEMPEX_TESTS_PARSER_TEST_FILES_H

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

// The whole text of a test file; a missing file fails the calling test.
inline std::string readTestFile(const std::string& path) {
    std::ifstream in(path);
    EXPECT_TRUE(in) << path;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

#endif
