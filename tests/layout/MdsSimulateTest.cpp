/*
 * Checks what simulate_data builds for each data_source code: names, point counts, labels, link
 * lists and edge lengths of the fixed shapes, and the bands that random clusters fill. Each test
 * gets a fresh record from mds_db_new in SetUp, and TearDown frees it with mds_db_delete. The
 * helpers read back the unnormalised raw_data table and each point's link array. The last test
 * checks that load_simulated_data reports a failure as a message rather than a return value.
 */
#include "layout/MdsSimulate.h"
#include "MdsTestSupport.h"
#include "basic/UnitRandom.h"
#include "layout/MdsDb.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class Simulated : public testing::Test {
protected:
    void SetUp() override { db_ = mds_db_new(); }
    void TearDown() override { mds_db_delete(db_); }

    // simulate_data reads the shape code from the record, so data_source must be set before the
    // call; the tests expect a return of 1 on success.
    int make(int code, int dims = 0, int points = 0, int clusters = 0) {
        db_->data_source = code;
        return simulate_data(db_, dims, points, clusters);
    }
    // Measures the raw generated coordinates, not db_->data, which is normalised for the layout
    // and would not keep unit edges.
    double edge(int a, int b) const {
        double sum = 0;
        for (long k = 0; k < db_->num_data_dims; ++k) {
            double d = db_->raw_data->double_rows[a][k] - db_->raw_data->double_rows[b][k];
            sum += d * d;
        }
        return std::sqrt(sum);
    }
    // Copies the point's link_count entries so whole link lists can be compared with EXPECT_EQ.
    std::vector<int> links(int i) const {
        const MdsPoint& point = db_->points[i];
        return std::vector<int>(point.links, point.links + point.link_count);
    }

    MdsDb* db_ = nullptr;
};

} // namespace

TEST_F(Simulated, TetrahedronHasSixUnitEdges) {
    ASSERT_EQ(make(6), 1);
    EXPECT_STREQ(db_->name, "Tetrahedron");
    ASSERT_EQ(db_->num_points, 4);
    for (int a = 0; a < 4; ++a) {
        for (int b = 0; b < a; ++b) {
            EXPECT_NEAR(edge(a, b), 1, 1e-9) << a << "-" << b;
        }
    }
    EXPECT_STREQ(db_->points[3].label, "3");
    EXPECT_EQ(links(2), (std::vector<int>{0, 1, 3}));
    // Four points give 4 * 3 / 2 = 6 pairs.
    EXPECT_EQ(db_->stats.pair_count, 6);
}

TEST_F(Simulated, TriangleAndCube) {
    ASSERT_EQ(make(2), 1);
    EXPECT_STREQ(db_->name, "Triangle");
    EXPECT_STREQ(db_->points[1].label, "B");
    EXPECT_DOUBLE_EQ(edge(0, 1), 1);
    // The third point lies about 1.008 from both others, so this triangle is isosceles rather than
    // exactly equilateral.
    EXPECT_NEAR(edge(0, 2), 1.008, 1e-3);
    EXPECT_DOUBLE_EQ(edge(1, 2), edge(0, 2));
    EXPECT_EQ(db_->draw_mode, 24);
    EXPECT_EQ(links(0), std::vector<int>{});

    ASSERT_EQ(make(3), 1);
    EXPECT_STREQ(db_->name, "Cube");
    ASSERT_EQ(db_->num_points, 8);
    EXPECT_EQ(db_->num_data_dims, 3);
    EXPECT_EQ(db_->draw_mode, 40);
    EXPECT_EQ(db_->max_iteration, 10);
    // Links are not symmetric lists: point 7 names only 4, so an edge appears under one end, and
    // every listed link must be a unit edge.
    EXPECT_EQ(links(0), (std::vector<int>{1, 4}));
    EXPECT_EQ(links(3), (std::vector<int>{0, 7}));
    EXPECT_EQ(links(7), (std::vector<int>{4}));
    for (int i = 0; i < 8; ++i) {
        for (int linked : links(i)) {
            EXPECT_DOUBLE_EQ(edge(i, linked), 1) << i << "-" << linked;
        }
    }
}

TEST_F(Simulated, HypercubeLinksEveryEdgeOnce) {
    ASSERT_EQ(make(4), 1);
    ASSERT_EQ(db_->num_points, 16);
    EXPECT_EQ(db_->num_data_dims, 4);
    int edges = 0;
    for (int i = 0; i < 16; ++i) {
        for (int linked : links(i)) {
            EXPECT_DOUBLE_EQ(edge(i, linked), 1);
            EXPECT_GT(linked, i);
            ++edges;
        }
    }
    // A 4-cube has 16 * 4 / 2 = 32 edges; with every partner above its point, no edge is counted
    // twice.
    EXPECT_EQ(edges, 32);
}

TEST_F(Simulated, RandomClustersFillTheirOwnBands) {
    // Seeding the shared generator makes the drawn coordinates repeatable.
    SeedUnitRandom(9);
    ASSERT_EQ(make(5, 3, 40, 4), 1);
    EXPECT_STREQ(db_->name, "Random Cluster");
    EXPECT_EQ(db_->num_clusters, 4);
    ASSERT_EQ(db_->num_points, 40);
    // Point i belongs to cluster i % 4 and every coordinate stays in that cluster's quarter band,
    // e.g. point 6 is in cluster 2 with coordinates in [0.5, 0.75).
    for (int i = 0; i < 40; ++i) {
        for (int k = 0; k < 3; ++k) {
            double x = db_->raw_data->double_rows[i][k];
            EXPECT_GE(x, (i % 4) / 4.0);
            EXPECT_LT(x, (i % 4 + 1) / 4.0);
        }
    }
    EXPECT_NEAR(column_mean(db_->data, 0), 0, 1e-12); // normalised for the layout
    // With zero cluster probability, more than half of 400 first coordinates fall outside their
    // point's band, so band membership is no longer kept.
    db_->cluster_probability = 0;
    ASSERT_EQ(make(9, 2, 400, 4), 1);
    int outside = 0;
    for (int i = 0; i < 400; ++i) {
        double x = db_->raw_data->double_rows[i][0];
        outside += x < (i % 4) / 4.0 || x >= (i % 4 + 1) / 4.0;
    }
    EXPECT_GT(outside, 200);
}

TEST_F(Simulated, AFailureIsReported) {
    MessageCapture capture;
    db_->data_source = 5;
    // Zero clusters and a null record each produce the same single message, collected by the
    // capture while it lives.
    load_simulated_data(db_, 3, 10, 0);
    load_simulated_data(nullptr, 3, 10, 2);
    EXPECT_EQ(capture.messages(), (std::vector<std::string>(2, "Error generating simulated data")));
}
