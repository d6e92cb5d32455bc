/*
 * Tests FailureCollector scopes. ReportFailure gives each reason to the innermost live collector.
 * When a collector ends, it hands what it holds to the collector outside it, unless it was
 * cleared. FailureMessage joins a headline with the collected reasons.
 */
#include "basic/FailureReasons.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;

TEST(FailureReasons, TheInnermostCollectorTakesEachReasonAndHandsItOutwards) {
    FailureCollector outer;
    {
        FailureCollector inner;
        ReportFailure("cars.okc: line 7: \"x\" is not a number");
        ReportFailure("cars.okc: line 7: \"x\" is not a number");
        // text() shows the repeated reason once, although both reports were recorded.
        EXPECT_EQ(inner.text(), "cars.okc: line 7: \"x\" is not a number");
        EXPECT_TRUE(outer.empty());
    }
    {
        FailureCollector recovered;
        ReportFailure("cars.pos: rebuilt");
        // A cleared collector hands nothing outwards.
        recovered.clear();
    }
    ReportFailure("no such table: wxcars");
    // reasons() keeps the repeat that text() leaves out.
    EXPECT_THAT(outer.reasons(),
                ElementsAre("cars.okc: line 7: \"x\" is not a number",
                            "cars.okc: line 7: \"x\" is not a number", "no such table: wxcars"));
    // The message is the headline, a blank line, then each distinct reason on its own line.
    EXPECT_EQ(FailureMessage("File open failed", outer),
              "File open failed\n\ncars.okc: line 7: \"x\" is not a number\nno such table: wxcars");
}

TEST(FailureReasons, WithoutReasonsTheMessageIsTheHeadlineAlone) {
    // This is reported before any collector exists, so it does not reach the one made next.
    ReportFailure("nobody collects this");
    FailureCollector none;
    EXPECT_EQ(FailureMessage("File open failed", none), "File open failed");
}
