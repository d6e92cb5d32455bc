/*
 * Sets up one ODBC environment for the process, in ODBC 3 mode, and logs on connections within it.
 * When the setup fails, the factory still exists with a null environment, and each log-on throws
 * instead.
 */
#include "database/ConnectionFactory.h"

#include "database/Connection.h"
#include "database/ConnectionText.h"
#include "database/OdbcCall.h"

ConnectionFactory* ConnectionFactory::instance() {
    // A function-local static is made once, on the first call, even with several threads, and is
    // never deleted.
    static ConnectionFactory* const factory = new ConnectionFactory;
    return factory;
}

ConnectionFactory::ConnectionFactory() {
    SQLHENV environment = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)))
        return;
    // The environment is kept only after its version is set; if that fails it is freed, and
    // environment_ stays null.
    if (!SQL_SUCCEEDED(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                                     reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0))) {
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
        return;
    }
    environment_ = environment;
}

std::shared_ptr<Connection> ConnectionFactory::createConnection(const std::string& userName,
                                                                const std::string& password,
                                                                const std::string& dataSourceName) {
    // An environment that could not be set up reports as a failed log-on, with the usual log-on
    // statement text.
    if (environment_ == nullptr)
        throw DatabaseError(0, "HY001", "the ODBC environment could not be set up",
                            LogOnStatementText(dataSourceName, userName));
    return std::make_shared<Connection>(static_cast<SQLHENV>(environment_), userName, password,
                                        dataSourceName);
}
