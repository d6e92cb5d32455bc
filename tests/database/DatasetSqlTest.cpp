// The texts that the importer and the database data source build: names and statements.

#include "basic/DimensionSet.h"
#include "basic/NominalDimension.h"
#include "basic/NumericDimension.h"
#include "basic/OkcHeader.h"
#include "basic/QuerySettings.h"
#include "basic/UnitRandom.h"
#include "database/DatabaseColumnIterator.h"
#include "database/DatabaseItemIterator.h"
#include "database/DatasetImporter.h"
#include "database/DatasetQueries.h"
#include "database/RowInserter.h"
#include "database/SqlIdentifier.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <locale>
#include <sstream>

namespace {

// Owns the dimensions of its set.
struct Dimensions {
    // The set that the tests pass to the builders; it holds the pointers that the destructor
    // frees.
    DimensionSet set;
    // Ids follow the list order from 0, and the statements name each column by its id. Three
    // dimensions get ids 0, 1 and 2, which the expected texts below write as t0, t1 and t2.
    Dimensions(std::initializer_list<Dimension*> dimensions) {
        int id = 0;
        for (Dimension* dimension : dimensions) {
            dimension->setId(id++);
            set.add(dimension);
        }
    }
    // The dimensions are freed once, here, through the owning set. Other DimensionSets in a test,
    // such as some below, only add the same pointers and must not delete them.
    ~Dimensions() { set.deleteDimensions(); }
};

} // namespace

// Each name is "wx", then the base name up to its first dot, then "_", then eight more characters.
// In "/data/my.cars.okc" the base name is "my", so the name starts "wxmy_". A dot in a folder
// ("/data.d/cars") does not count. Hyphens, spaces, quotes and other bytes become '_'. A base name
// longer than 40 characters is cut to 40.
TEST(DatasetSqlTest, TableNameIsWxThePlainBaseNameAndAHashOfThePath) {
    const std::pair<std::string, std::string> cases[] = {
        {"/data/cars.okc", "wxcars_"},
        {"D:\\data\\my.cars.okc", "wxmy_"},
        {"/data/my.cars.okc", "wxmy_"},
        {"/data.d/cars", "wxcars_"},
        {"/data/my-cars 2.okc", "wxmy_cars_2_"},
        {"/data/x';drop table t;--.okc", "wxx__drop_table_t____"},
        {"/data/\xc3\xa4pfel.okc", "wx__pfel_"},
        {"/data/" + std::string(100, 'a') + ".okc", "wx" + std::string(40, 'a') + "_"},
    };
    for (const auto& [path, start] : cases) {
        const std::string table = DatasetImporter::tableNameFor(path);
        EXPECT_EQ(table.substr(0, start.size()), start) << path;
        // The eight characters after the start are what must tell apart the colliding paths
        // further down, since their starts can be equal.
        EXPECT_EQ(table.size(), start.size() + 8) << path;
        // The name must also pass the same identifier check that a description's table name has to
        // pass when it is loaded.
        EXPECT_TRUE(IsSafeSqlIdentifier(table)) << path;
        EXPECT_EQ(DatasetImporter::tableNameFor(path), table) << "the same every time";
    }
    // Names that the base name alone would give twice, or that a database folds to one.
    const std::pair<std::string, std::string> colliding[] = {
        {"/a/cars.okc", "/b/cars.okc"},
        {"/d/my.cars.okc", "/d/my.dogs.okc"},
        {"/d/my-cars.okc", "/d/my_cars.okc"},
        {"/d/Cars.okc", "/d/cars.okc"},
    };
    for (const auto& [first, second] : colliding) {
        std::string a = DatasetImporter::tableNameFor(first);
        std::string b = DatasetImporter::tableNameFor(second);
        // The names are compared in lower case because a database may fold unquoted names to one
        // case. "Cars" and "cars" must therefore differ in more than case.
        std::transform(a.begin(), a.end(), a.begin(), ::tolower);
        std::transform(b.begin(), b.end(), b.begin(), ::tolower);
        EXPECT_NE(a, b) << first << " " << second;
    }
}

TEST(DatasetSqlTest, SideFilesReplaceTheExtension) {
    EXPECT_EQ(DatasetImporter::descriptionPathFor("/data/cars.okc"), "/data/cars.db");
    EXPECT_EQ(DatasetImporter::distancePathFor("/data/cars.okc"), "/data/cars.cov");
}

TEST(DatasetSqlTest, TableHoldsNumbersAndTextsOfStandardTypes) {
    // The binary dimension gets a double precision column like the numeric one; only the nominal
    // dimension is text. After the data columns come the random sampling key, the item id and the
    // item name.
    Dimensions dims{new NumericDimension, new NominalDimension, new BinaryDimension};
    EXPECT_EQ(DatasetImporter::createTableSql("wxcars", dims.set),
              "create table wxcars(t0 double precision,t1 text,t2 double precision,"
              "randomColumn double precision, itemID integer, description text)");
    // The index is on randomColumn, the column that the sampling window clause filters on.
    EXPECT_EQ(DatasetImporter::createIndexSql("wxcars"),
              "create index ix_wxcars on wxcars(randomColumn)");
}

TEST(DatasetSqlTest, InsertBindsEveryValue) {
    // The arguments are the table, the number of data columns, whether names are written, and the
    // rows per statement. With 1 column, names and 2 rows, that gives two groups of four
    // placeholders: t0, randomColumn, itemID and description.
    EXPECT_EQ(RowInserter::insertSql("wxcars", 2, false, 1),
              "insert into wxcars (t0,t1,randomColumn,itemID) values (?,?,?,?)");
    EXPECT_EQ(RowInserter::insertSql("wxcars", 1, true, 2),
              "insert into wxcars (t0,randomColumn,itemID,description) values "
              "(?,?,?,?),(?,?,?,?)");
}

TEST(DatasetSqlTest, DescriptionHeaderRepeatsTheNameColumnTitle) {
    std::ostringstream out;
    // The third header field is written after the two counts only when it is not empty. So the
    // second header ends after "392".
    DatasetImporter::writeHeader(out, OkcHeader{8, 392, "images\\", true});
    DatasetImporter::writeHeader(out, OkcHeader{8, 392, "", false});
    EXPECT_EQ(out.str(), "8 392 images\\\n8 392\n");
}

TEST(DatasetSqlTest, ItemSelectTakesWindowAndOrder) {
    Dimensions dims{new NumericDimension, new NumericDimension, new NumericDimension,
                    new NumericDimension};
    // The subset holds dimensions 0 and 3. The select names their columns by id, t0 and t3, not by
    // their positions 0 and 1 in the subset.
    DimensionSet some;
    some.add(dims.set.at(0));
    some.add(dims.set.at(3));
    QuerySettings settings;
    // The random draws are fixed so that the window text taken here is the same one that select
    // writes into the statement.
    SeedUnitRandom(1);
    settings.setTotalCount(1000);
    settings.setSampleSize(250);

    DatabaseItemIterator::Query query;
    query.sampling = true;
    // Sort column 3 with ascending left unset gives "order by t3 DESC". Turning sampling on adds
    // the window before the order clause.
    query.sortColumn = 3;
    query.withDescriptions = true;
    const std::string window = SamplingWindowClause(settings);
    EXPECT_EQ(DatabaseItemIterator::select(some, "wxcars", settings, query).sql(),
              "select t0, t3, itemID, description from wxcars" + window + " order by t3 DESC");
    // A default query has no sampling, no names and no sort column, so the statement has no window
    // and no order clause.
    query = {};
    EXPECT_EQ(DatabaseItemIterator::select(some, "wxcars", settings, query).sql(),
              "select t0, t3, itemID from wxcars");
    query.sortColumn = 0;
    query.ascending = true;
    // Ascending order is written without a direction word.
    EXPECT_EQ(DatabaseItemIterator::select(some, "wxcars", settings, query).sql(),
              "select t0, t3, itemID from wxcars order by t0");

    // The column iterator orders the rows itself.
    const Dimension* t0 = dims.set.at(0);
    const Dimension* t3 = dims.set.at(3);
    // The column iterator's select never has an order clause, even when a sort dimension is set.
    // Its bool only decides whether the window is appended.
    EXPECT_EQ(DatabaseColumnIterator::select({t0, t3}, "wxcars", false, settings).sql(),
              "select t0, t3, itemID from wxcars");
    settings.setSortDimension(3);
    EXPECT_EQ(DatabaseColumnIterator::select({t3}, "wxcars", true, settings).sql(),
              "select t3, itemID from wxcars" + window);
}

namespace {

// A numeric format with a decimal comma and grouped thousands, as German locales write.
struct CommaNumbers : std::numpunct<char> {
    // A comma as the decimal point would turn 0.25 into "0,25".
    char do_decimal_point() const override { return ','; }
    // A dot between groups of three would turn 12345 into "12.345".
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

} // namespace

// Numbers in statements never follow the program's locale.
TEST(DatasetSqlTest, NumbersInSelectsAreWrittenInTheCLocale) {
    QuerySettings settings;
    SeedUnitRandom(5);
    settings.setTotalCount(1000000);
    settings.setSampleSize(500);
    // The comma format is installed as the global locale, and the old locale is kept. The old one
    // is restored before any check, so no other test in the binary runs under the comma format.
    const std::locale saved =
        std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    const std::string clause = SamplingWindowClause(settings);
    const std::string column = DimensionColumn(12345);
    std::locale::global(saved);
    // Neither a decimal comma nor a grouping separator may appear. The window's lower bound is
    // below 1 and must start "0." with a dot.
    EXPECT_EQ(clause.find(','), std::string::npos) << clause;
    EXPECT_EQ(clause.rfind(" ta where ta.randomColumn > 0.", 0), 0u) << clause;
    EXPECT_EQ(column, "t12345");
}
