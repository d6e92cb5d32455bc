#pragma once

#include <string_view>

// Orders names as people order them: a run of digits counts by its value, so "2" comes before
// "10"; everything else byte by byte. Of two names that differ only in the leading zeros of a
// number, the one with fewer comes first ("7" before "07"), so that only equal texts are equal.
bool NaturalLess(std::string_view a, std::string_view b);
