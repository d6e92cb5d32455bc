// The scaling engine's data file.
#include "FuzzInput.h"

#include "layout/MdsDataFile.h"
#include "layout/MdsDb.h"
#include "layout/MdsMemory.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    message_fn = nullptr;
    // The input is opened by path as text and closed after the read, before the database is freed.
    FILE* file = std::fopen(WriteInputFile(data, size, "dat").c_str(), "r");
    MdsDb* db = mds_db_new();
    read_data_file(file, db);
    std::fclose(file);
    mds_db_delete(db);
    return 0;
}
