/*
 * Checks the string helpers for database connection texts: telling a bare data-source name from a
 * semicolon-separated list of key=value attributes, adding credentials, dropping passwords from
 * texts meant for reports, and reading or replacing one attribute by its key in any case.
 */
#include "database/ConnectionText.h"

#include <gtest/gtest.h>

TEST(ConnectionText, IsANameOrAListOfAttributes) {
    EXPECT_FALSE(IsConnectionText("oracle_zarn"));
    EXPECT_TRUE(IsConnectionText("DRIVER=SQLite3;Database=/tmp/x.db"));
}

TEST(ConnectionText, CredentialsAreAddedOnlyWhenGivenAndReplaceTheTextsOwn) {
    const std::string text = "DRIVER=PostgreSQL Unicode;Server=h;Uid=old;pwd=old";
    EXPECT_EQ(WithCredentials(text, "", ""), text);
    // A given user drops the text's own user attribute, whatever its case, and is appended as UID;
    // the password attribute stays as it was.
    EXPECT_EQ(WithCredentials(text, "nurk", ""),
              "DRIVER=PostgreSQL Unicode;Server=h;pwd=old;UID=nurk");
    EXPECT_EQ(WithCredentials(text, "", "new"),
              "DRIVER=PostgreSQL Unicode;Server=h;Uid=old;PWD=new");
    // Separators and braces inside a value are kept inside braces.
    EXPECT_EQ(WithCredentials("DSN=x", "a;b", "p}w"), "DSN=x;UID={a;b};PWD={p}}w}");
}

TEST(ConnectionText, ReportsDropEveryPasswordAttribute) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Every password attribute goes, whether spelled PWD, Pwd or password with blanks around it; a
    // braced value ends at a single closing brace, an unclosed brace runs to the end, and empty
    // attributes vanish.
    const Case cases[] = {
        {"DRIVER=SQLite3;Database=/x.db;PWD=s3cret", "DRIVER=SQLite3;Database=/x.db"},
        {"PWD=s3cret;DSN=x", "DSN=x"},
        {"DSN=x; password = s3cret ;UID=u", "DSN=x;UID=u"},
        // A braced value may hold semicolons and doubled closing braces.
        {"DSN=x;PWD={s3;cr}}et};UID=u", "DSN=x;UID=u"},
        {"DSN=x;Pwd={s3cret", "DSN=x"},
        {"DSN=x;;", "DSN=x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithoutPassword(c.text), c.expected) << c.text;
}

TEST(ConnectionText, LogOnStatementNamesSourceAndUserButNoPassword) {
    EXPECT_EQ(LogOnStatementText("oracle_zarn", "scott"), "connect to oracle_zarn as scott");
    // Without a user the statement leaves out "as", and the password attribute is dropped.
    EXPECT_EQ(LogOnStatementText("DSN=x;PWD=s3cret", ""), "connect to DSN=x");
}

TEST(ConnectionText, AttributesAreReadAndReplacedByTheirKeyInAnyCase) {
    EXPECT_EQ(AttributeValue("DRIVER=SQLite3;database = /x.db ;", "Database"), "/x.db");
    EXPECT_EQ(AttributeValue("DSN={a;b}}c};UID=u", "dsn"), "a;b}c");
    EXPECT_EQ(AttributeValue("DSN=x", "Driver"), "");
    // The old attribute goes, matched in any case, and the new one is appended under the key as
    // given.
    EXPECT_EQ(WithAttribute("DSN=x;timeout=100000;UID=u", "Timeout", "250"),
              "DSN=x;UID=u;Timeout=250");
    EXPECT_EQ(WithAttribute("", "DSN", "my;source"), "DSN={my;source}");
}
