/*
 * Tests for the counted allocator: mmalloc, mcalloc, mrealloc and mfree with memory_in_use and
 * memory_high_water. They also cover its corruption and exhaustion messages, the string helpers,
 * the message sink, and the defaults and table shapes of MdsDb records. memory_in_use is global
 * across tests, so each test records it first and checks that the count returns to that value.
 * MessageCapture collects the messages a test expects.
 */
#include "MdsTestSupport.h"
#include "layout/MdsDb.h"
#include "layout/MdsDistance.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

// Sizes that are not multiples of 16 must still give 16-byte-aligned blocks, and the counter must
// grow by the requested sizes, not by rounded ones.
TEST(MdsMemory, BlocksAreAlignedForDoublesAndCounted) {
    size_t before = memory_in_use();
    // Resetting lets the high-water mark measure this test's peak: before + total, still held
    // after every block is freed.
    memory_high_water_reset();
    void* blocks[6];
    const size_t sizes[6] = {1, 3, 8, 17, 100, 4096};
    size_t total = 0;
    for (int k = 0; k < 6; ++k) {
        blocks[k] = mmalloc(sizes[k]);
        ASSERT_NE(blocks[k], nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(blocks[k]) % 16, 0u) << sizes[k];
        total += sizes[k];
    }
    EXPECT_EQ(memory_in_use(), before + total);
    for (void* block : blocks) {
        mfree(block);
    }
    EXPECT_EQ(memory_in_use(), before);
    EXPECT_EQ(memory_high_water(), before + total);
}

TEST(MdsMemory, CallocClearsAndReallocKeepsTheContents) {
    size_t before = memory_in_use();
    // mcalloc must zero its block; the values written here then show that mrealloc carries the
    // contents over.
    auto* values = static_cast<double*>(mcalloc(4, sizeof(double)));
    ASSERT_NE(values, nullptr);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(values[k], 0.0);
        values[k] = k + 0.5;
    }
    values = static_cast<double*>(mrealloc(values, 1000 * sizeof(double)));
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(values) % 16, 0u);
    EXPECT_EQ(values[3], 3.5);
    // After growing from 4 to 1000 doubles the counter holds only the new size.
    EXPECT_EQ(memory_in_use(), before + 1000 * sizeof(double));
    mfree(values);
    EXPECT_EQ(memory_in_use(), before);
    // mrealloc of nullptr acts as a fresh allocation of 10 bytes, and mfree must accept nullptr.
    void* fresh = mrealloc(nullptr, 10);
    EXPECT_EQ(memory_in_use(), before + 10);
    mfree(fresh);
    mfree(nullptr);
}

TEST(MdsMemory, AnOverwrittenStampIsReportedAndTheBlockStillReleased) {
    MessageCapture capture;
    size_t before = memory_in_use();
    auto* bytes = static_cast<unsigned char*>(mmalloc(24));
    // Writing 26 bytes into a 24-byte block reaches the stamp after it; mfree must report this and
    // still take the block off the counter.
    std::memset(bytes, 0xAB, 24 + 2); // two bytes into the trailing stamp
    mfree(bytes);
    EXPECT_EQ(memory_in_use(), before);
    bytes = static_cast<unsigned char*>(mmalloc(8));
    // Flipping one bit in the byte just past an 8-byte block makes mrealloc report the damage, yet
    // it still returns a usable block.
    bytes[8] ^= 1;
    bytes = static_cast<unsigned char*>(mrealloc(bytes, 16));
    ASSERT_NE(bytes, nullptr);
    mfree(bytes);
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"Memory corruption found in mfree()",
                                        "Memory corruption found in mrealloc()"}));
    EXPECT_EQ(memory_in_use(), before);
}

TEST(MdsMemory, ExhaustionIsReportedAndLeavesTheOldBlock) {
    MessageCapture capture;
    size_t before = memory_in_use();
    EXPECT_EQ(mmalloc(SIZE_MAX), nullptr);
    // SIZE_MAX / 2 elements of 4 bytes exceed SIZE_MAX in total, so mcalloc must fail rather than
    // allocate a wrapped size.
    EXPECT_EQ(mcalloc(SIZE_MAX / 2, 4), nullptr);
    void* block = mmalloc(32);
    // A failed mrealloc returns null and leaves the 32-byte block allocated and counted, so the
    // caller must still free it.
    EXPECT_EQ(mrealloc(block, SIZE_MAX - 4), nullptr);
    EXPECT_EQ(memory_in_use(), before + 32); // still the caller's
    mfree(block);
    EXPECT_EQ(capture.messages(),
              (std::vector<std::string>{"Memory allocation error", "Memory allocation error",
                                        "Memory re-allocation error"}));
}

// Each set_db_name releases the previous copy, and nullptr clears the field; the counter returning
// to before proves that both replaced texts were freed.
TEST(MdsMemory, TextsAreCopiedAndReplaced) {
    size_t before = memory_in_use();
    char* field = nullptr;
    set_db_name(&field, "first");
    EXPECT_STREQ(field, "first");
    set_db_name(&field, "second name");
    EXPECT_STREQ(field, "second name");
    set_db_name(&field, nullptr);
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(mds_strdup(nullptr), nullptr);
    EXPECT_EQ(memory_in_use(), before);
}

TEST(MdsMemory, PrintMessageWritesALineToStandardError) {
    testing::internal::CaptureStderr();
    print_message("Memory allocation error");
    // A null message writes nothing, so the captured stream holds only the first line with its
    // newline.
    print_message(nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Memory allocation error\n");
}

TEST(MdsMemory, MessagesAreDroppedWithoutAReceiver) {
    MdsMessageFn previous = message_fn;
    // With no receiver, send_message must drop the message without failing; the old receiver is
    // restored so later tests still get messages.
    message_fn = nullptr;
    send_message("Error openning input data file: %s", "x");
    message_fn = previous;
}

TEST(MdsDb, DefaultsOfANewRecord) {
    MdsDb* db = mds_db_new();
    ASSERT_NE(db, nullptr);
    // Creating a record also sets message_fn to print_message. The default 190 pairs is 20 * 19 /
    // 2.
    EXPECT_EQ(message_fn, print_message);
    EXPECT_STREQ(db->data_filename, "data\\teapot.dat");
    EXPECT_STREQ(db->output_filename, "out.mds");
    EXPECT_STREQ(db->frame_base_filename, "frame");
    EXPECT_EQ(db->name, nullptr);
    EXPECT_EQ(db->num_points, 20);
    EXPECT_EQ(db->num_pairs, 190);
    EXPECT_EQ(db->num_data_dims, 10);
    EXPECT_EQ(db->display_dimensions, 2);
    EXPECT_EQ(db->bonds_per_datum, 2);
    EXPECT_EQ(db->stress_function, 2);
    EXPECT_EQ(db->normalize_function, 3);
    EXPECT_EQ(db->draw_mode, 16);
    EXPECT_EQ(db->output_mode, MDS_OUTPUT_TEXT);
    EXPECT_EQ(db->data_source, 1);
    EXPECT_EQ(db->max_iteration, 10);
    EXPECT_EQ(db->last_frame_saved, 10);
    EXPECT_EQ(db->num_interpolate_steps, 4);
    EXPECT_EQ(db->step_factor, 1.0);
    EXPECT_EQ(db->cluster_probability, 1.0);
    EXPECT_EQ(db->max_stress_term, 1.0);
    EXPECT_EQ(db->positions, nullptr);
    mds_db_delete(db);
}

TEST(MdsDb, AllocationShapesEveryTableAndDeleteReturnsAllMemory) {
    // A display mask of display_mask_count ints may already be held from earlier tests, so it is
    // subtracted from the baseline; afterwards only the 4-int mask of this shape stays.
    size_t before = memory_in_use() - display_mask_count * sizeof(int);
    MdsDb* db = allocated_db(12, 3, 4, 6);
    ASSERT_NE(db, nullptr);
    // 12 points give 12 * 11 / 2 = 66 pairs.
    EXPECT_EQ(db->num_pairs, 66);
    for (MdsTable* table : {db->raw_data, db->data}) {
        EXPECT_EQ(table->rows, 12);
        EXPECT_EQ(table->columns, 3);
    }
    for (MdsTable* table :
         {db->positions, db->previous_positions, db->history1, db->history2, db->interpolated}) {
        EXPECT_EQ(table->rows, 12);
        EXPECT_EQ(table->columns, 4);
    }
    for (MdsTable* table : {db->bond_distances, db->bond_layout_distances, db->bond_terms}) {
        EXPECT_EQ(table->columns, 6);
        EXPECT_NE(table->double_rows, nullptr);
    }
    EXPECT_EQ(db->bond_partners->kind, MDS_TABLE_LONG);
    EXPECT_EQ(db->dimension_mask[2], 1);
    EXPECT_EQ(display_mask_count, 4);
    set_db_name(&db->points[3].label, "label");
    // A second allocation must release the old tables and the label set above, or the final count
    // would exceed the baseline.
    ASSERT_TRUE(mds_db_alloc(db)); // again: the old tables and labels are released
    mds_db_delete(db);
    EXPECT_EQ(memory_in_use(), before + 4 * sizeof(int)); // only the display mask stays
}

TEST(MdsDb, AFailedAllocationReleasesTheRecord) {
    size_t before = memory_in_use();
    MdsDb* db = mds_db_new();
    db->num_points = 1L << 40; // more rows than a table can have
    db->num_data_dims = 1;
    EXPECT_EQ(mds_db_alloc(db), 0);
    // The failed allocation must free the record itself; no delete is called, yet the counter
    // returns to before.
    EXPECT_EQ(memory_in_use(), before);
}

TEST(MdsDb, PairCountsOfLargeSetsNeedSixtyFourBits) {
    MdsDb* db = allocated_db(100000, 1); // 4999950000 pairs: beyond any 32-bit count
    ASSERT_NE(db, nullptr);
    // 100000 * 99999 / 2 = 4999950000, which is above 2^32 = 4294967296.
    EXPECT_EQ(db->num_pairs, 4999950000L);
    mds_db_delete(db);
}
