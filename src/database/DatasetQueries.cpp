/*
 * Builds pieces of selects on a dataset table: number columns, dimension column names and the
 * sampling-window clause.
 */
#include "database/DatasetQueries.h"

#include "basic/Dimension.h"
#include "basic/NumberText.h"
#include "basic/QuerySettings.h"

bool IsNumberColumn(const Dimension& dimension) {
    return dimension.type() == Dimension::NumericType || dimension.type() == Dimension::BinaryType;
}

std::string DimensionColumn(int id) {
    return "t" + FormatInt(id);
}

std::string SamplingWindowClause(const QuerySettings& settings) {
    // Both bounds are strict, so a row whose randomColumn equals either bound is left out.
    return " ta where ta.randomColumn > " + FormatNumber(settings.windowLow()) +
           " and ta.randomColumn < " + FormatNumber(settings.windowHigh());
}
