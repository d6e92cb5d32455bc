/*
 * Checks that FieldTypeOfColumn picks a field type from an ODBC SQL type and its scale. Text and
 * floating types map directly, NUMERIC and DECIMAL depend on the scale, and binary and date
 * columns get no type (nullopt).
 */
#include "database/FieldHolder.h"

#include <gtest/gtest.h>

TEST(FieldTypeOfColumn, TypesColumnsByTheirOdbcSqlType) {
    struct Case {
        SQLSMALLINT sqlType;
        SQLSMALLINT scale;
        std::optional<FieldType> expected;
    };
    const Case cases[] = {
        {SQL_VARCHAR, 0, FieldType::Text},     {SQL_CHAR, 0, FieldType::Text},
        {SQL_LONGVARCHAR, 0, FieldType::Text}, {SQL_WVARCHAR, 0, FieldType::Text},
        {SQL_DOUBLE, 0, FieldType::Double},    {SQL_FLOAT, 0, FieldType::Double},
        {SQL_REAL, 0, FieldType::Double},      {SQL_NUMERIC, 15, FieldType::Double},
        {SQL_DECIMAL, 2, FieldType::Double},   {SQL_NUMERIC, 0, FieldType::Long},
        {SQL_INTEGER, 0, FieldType::Int},      {SQL_SMALLINT, 0, FieldType::Int},
        {SQL_BIGINT, 0, FieldType::Long},      {SQL_BINARY, 0, std::nullopt},
        {SQL_LONGVARBINARY, 0, std::nullopt},  {SQL_TYPE_DATE, 0, std::nullopt},
    };
    // SQL_NUMERIC shows the role of scale: with scale 0 it becomes Long, with scale 15 it becomes
    // Double.
    for (const Case& c : cases)
        EXPECT_EQ(FieldTypeOfColumn(c.sqlType, c.scale), c.expected)
            << "SQL type " << c.sqlType << " scale " << c.scale;
}
