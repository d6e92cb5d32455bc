/*
 * Checks that reading an OKC dataset, writing its dimension descriptions, and the number text
 * helpers all use C-locale digits whatever locale the process has. One test installs a global C++
 * locale with a decimal comma and grouped thousands. The other sets a German C locale where one is
 * installed. A fixture saves both locales before each test and restores them after.
 */
#include "OkcFixture.h"

#include "basic/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace {

// A numeric format with a decimal comma and grouped thousands, as German locales write.
struct CommaNumbers : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

// The width dimension spans 0.5 to 2000.25 with 1000 bins. Its first row value, 1.25, normalizes
// to (1.25 - 0.5) / (2000.25 - 0.5) = 0.75 / 1999.75. Reading "0.5" with a decimal comma would
// break every one of these numbers.
const char* const kDataset = "2 2\nwidth N: kind\n0.5 2000.25 1000\nsmall (0) half (0.5) \n"
                             "1.25 small\n2000.25 half\n";

void expectReadAndWrittenInTheCLocale() {
    OkcDataset data(kDataset);
    ASSERT_TRUE(data.loaded);
    Dimension* width = data.dims.at(0);
    EXPECT_EQ(width->max(), 2000.25);
    EXPECT_EQ(width->binCount(), 1000);
    EXPECT_DOUBLE_EQ(data.normalized(0, 0), 0.75 / 1999.75);
    std::ostringstream out;
    data.dims.write(out);
    // The written dimension lines must equal the input's dimension part, down to the blank after
    // the last category.
    EXPECT_EQ(out.str(), "width\nN: kind\n0.5 2000.25 1000\nsmall (0) half (0.5) \n");
    EXPECT_EQ(ParseLeadingDouble("2.5"), 2.5);
    EXPECT_EQ(FormatNumber(2.5), "2.5");
}

// Sets a process locale for one test and restores the previous one after it.
class ProcessLocale : public ::testing::Test {
protected:
    void SetUp() override {
        // Passing null to setlocale only queries the locale. The result is copied because later
        // setlocale calls may overwrite the returned text.
        savedC_ = std::setlocale(LC_ALL, nullptr);
        savedCpp_ = std::locale();
    }
    void TearDown() override {
        std::setlocale(LC_ALL, savedC_.c_str());
        std::locale::global(savedCpp_);
    }

private:
    std::string savedC_;
    std::locale savedCpp_;
};

} // namespace

TEST_F(ProcessLocale, StreamsWithACommaLocaleStillReadAndWriteCNumbers) {
    // The new locale takes ownership of the facet allocated here.
    std::locale::global(std::locale(std::locale::classic(), new CommaNumbers));
    expectReadAndWrittenInTheCLocale();
}

TEST_F(ProcessLocale, AGermanProcessLocaleStillReadsAndWritesCNumbers) {
    const char* german = nullptr;
    // Tries common spellings of a German locale. The first one setlocale accepts stays set as the
    // C locale for the test.
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name)) {
            german = name;
            break;
        }
    }
    if (!german)
        GTEST_SKIP() << "no German locale is installed (locale -a lists none)";
    std::locale::global(std::locale(german));
    expectReadAndWrittenInTheCLocale();
}
