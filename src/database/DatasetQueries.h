#pragma once

#include <string>

class Dimension;
class QuerySettings;

// Numeric and binary dimensions are stored as numbers, nominal and date ones as texts.
bool IsNumberColumn(const Dimension& dimension);

// Pieces of the selects on a dataset's table. Only dimension ids and the window bounds
// are written into the text, as numbers in the "C" locale; the table name is checked
// before any select is built.

// The column of a dimension: "t" and its id.
std::string DimensionColumn(int id);

// " ta where ta.randomColumn > low and ta.randomColumn < high", the settings' sampling
// window with its bounds in six significant digits.
std::string SamplingWindowClause(const QuerySettings& settings);
