// Preloaded into the import benchmark: counts the statements that SQLite compiles, which
// is where an ODBC driver that prepares again on every execution spends its time.
#include <dlfcn.h>

namespace {

using PrepareFunction = int (*)(void*, const char*, int, void**, const char**);

long prepares = 0;

// The driver loads SQLite privately, so the real function is looked up in its library.
PrepareFunction RealPrepare() {
    static PrepareFunction real = nullptr;
    if (!real)
        real = reinterpret_cast<PrepareFunction>(dlsym(RTLD_NEXT, "sqlite3_prepare_v2"));
    if (!real)
        real = reinterpret_cast<PrepareFunction>(
            dlsym(dlopen("libsqlite3.so.0", RTLD_LAZY | RTLD_NOLOAD), "sqlite3_prepare_v2"));
    return real;
}

} // namespace

extern "C" int sqlite3_prepare_v2(void* db, const char* sql, int bytes, void** statement,
                                  const char** tail) {
    ++prepares;
    return RealPrepare()(db, sql, bytes, statement, tail);
}

extern "C" long nurk_sqlite_prepare_count() {
    return prepares;
}
