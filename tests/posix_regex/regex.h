// Enough of POSIX's <regex.h> for GoogleTest, whose own patterns on Windows lack sets, groups and
// counts. With it, MatchesRegex() means the same on both systems.
#pragma once

#include <cstddef>

struct regex_t {
  void* compiled;
};
struct regmatch_t {};

inline constexpr int REG_EXTENDED = 1;

// Both give 0 for success.
int regcomp(regex_t* regex, const char* pattern, int flags);
int regexec(const regex_t* regex, const char* text, std::size_t count, regmatch_t* matches,
            int flags);
void regfree(regex_t* regex);
