// The scaling engine's configuration file ("mds.cfg"), read as read_config_file reads it from
// the working folder (which the fuzzer must keep: its corpus paths are relative to it).
#include "FuzzInput.h"

#include "basic/TextTokens.h"
#include "layout/MdsConfig.h"
#include "layout/MdsDb.h"
#include "layout/MdsMemory.h"

#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    message_fn = nullptr;
    FILE* file = std::fopen(WriteNamedInputFile(data, size, "mds.cfg").c_str(), "r");
    MdsDb* db = mds_db_new();
    SkipByteOrderMark(file);
    config_reader_reset(0, file, 0, nullptr);
    parse_config(db);
    config_reader_reset(0, nullptr, 0, nullptr);
    std::fclose(file);
    mds_db_delete(db);
    return 0;
}
