#include "database/Connection.h"

#include "basic/AfterPaint.h"
#include "basic/FailureReasons.h"
#include "basic/Feedback.h"
#include "database/ConnectionText.h"
#include "database/DatabaseProduct.h"
#include "database/LockWait.h"
#include "database/OdbcStatement.h"
#include "database/PreparedStatement.h"
#include "database/QueryExecutor.h"
#include "database/SqlIdentifier.h"
#include "database/SqliteFile.h"

#include <algorithm>
#include <iostream>
#include <optional>

namespace {

// An empty user name or password is passed as none, so that the data source's own
// settings apply.
SQLCHAR* TextOrNull(const std::string& text) {
    return text.empty() ? nullptr : reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

SQLSMALLINT LengthOf(const std::string& text) {
    return text.empty() ? 0 : SQL_NTS;
}

// Class 08 is the connection exceptions; 57P01 to 57P03 are a server shutting down or not
// taking connections, after which the server has closed the session.
bool IsConnectionLoss(const std::string& sqlState) {
    return sqlState.compare(0, 2, "08") == 0 || sqlState.compare(0, 4, "57P0") == 0;
}

// SQLite's SQLITE_BUSY, which its driver gives as the native code, in its low byte when the
// code is an extended one.
const int kSqliteBusy = 5;

// The driver that the driver manager names for a data source name; empty for an unknown one.
std::string DefinedDriver(SQLHENV environment, const std::string& name) {
    SQLCHAR source[SQL_MAX_DSN_LENGTH + 1] = {}, driver[1024] = {};
    SQLSMALLINT sourceLength = 0, driverLength = 0;
    for (SQLUSMALLINT direction = SQL_FETCH_FIRST;
         SQL_SUCCEEDED(SQLDataSources(environment, direction, source, sizeof source, &sourceLength,
                                      driver, sizeof driver, &driverLength));
         direction = SQL_FETCH_NEXT) {
        if (LowerCaseAscii(reinterpret_cast<char*>(source)) == LowerCaseAscii(name))
            return reinterpret_cast<char*>(driver);
    }
    return {};
}

// Whether the data source is served by the SQLite driver: a connection text's DRIVER, or the
// definition of the data source it names, names SQLite.
bool IsSqliteDataSource(SQLHENV environment, const std::string& dataSource) {
    std::string driver = IsConnectionText(dataSource) ? AttributeValue(dataSource, "DRIVER")
                                                      : DefinedDriver(environment, dataSource);
    if (driver.empty() && IsConnectionText(dataSource))
        driver = DefinedDriver(environment, AttributeValue(dataSource, "DSN"));
    return DatabaseProduct::named(driver, 0).kind == DatabaseProduct::Sqlite;
}

// The main database's file as SQLite resolved it, asked on a statement of its own, outside
// the bookkeeping; "pragma database_list" needs no lock on the file.
std::string MainDatabaseFile(SQLHDBC connection) {
    OdbcHandle statement(SQL_HANDLE_STMT);
    SQLCHAR list[] = "pragma database_list";
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, connection, statement.receiver())) ||
        !SQL_SUCCEEDED(SQLExecDirect(statement.get(), list, SQL_NTS)))
        return {};
    while (SQL_SUCCEEDED(SQLFetch(statement.get()))) {
        char name[256] = {}, file[4096] = {};
        SQLLEN length = 0;
        if (SQL_SUCCEEDED(SQLGetData(statement.get(), 2, SQL_C_CHAR, name, sizeof name, &length)) &&
            std::string(name) == "main" &&
            SQL_SUCCEEDED(SQLGetData(statement.get(), 3, SQL_C_CHAR, file, sizeof file, &length)))
            return file;
    }
    return {};
}

} // namespace

Connection::Connection(SQLHENV environment, const std::string& userName,
                       const std::string& password, const std::string& dataSourceName) {
    const std::string statementText = LogOnStatementText(dataSourceName, userName);
    CheckOdbc(SQLAllocHandle(SQL_HANDLE_DBC, environment, connection_.receiver()), SQL_HANDLE_ENV,
              environment, statementText);
    // The SQLite driver waits for another program's lock as long as its busy timeout says, at
    // the log-on too (100 s by default): it is given one slice, and the layer waits the rest
    // slice by slice, saying so.
    sqlite_ = IsSqliteDataSource(environment, dataSourceName);
    SQLRETURN result;
    if (IsConnectionText(dataSourceName) || sqlite_) {
        std::string text = IsConnectionText(dataSourceName)
                               ? dataSourceName
                               : WithAttribute("", "DSN", dataSourceName);
        if (sqlite_)
            text = WithAttribute(text, "Timeout",
                                 std::to_string(GetLockWaitLimits().sliceMilliseconds));
        text = WithCredentials(text, userName, password);
        result = SQLDriverConnect(handle(), nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                  SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
    } else {
        result = SQLConnect(handle(), TextOrNull(dataSourceName), LengthOf(dataSourceName),
                            TextOrNull(userName), LengthOf(userName), TextOrNull(password),
                            LengthOf(password));
    }
    CheckOdbc(result, SQL_HANDLE_DBC, handle(), statementText);
    SQLRETURN autoCommit = SQLSetConnectAttr(handle(), SQL_ATTR_AUTOCOMMIT,
                                             reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_OFF), 0);
    if (!SQL_SUCCEEDED(autoCommit)) {
        DatabaseError error = DiagnosticError(SQL_HANDLE_DBC, handle(), statementText);
        SQLDisconnect(handle());
        throw error;
    }
    sqlite_ = sqlite_ || DatabaseProduct::named(productName(), 0).kind == DatabaseProduct::Sqlite;
}

Connection::~Connection() {
    SQLEndTran(SQL_HANDLE_DBC, handle(), SQL_ROLLBACK);
    SQLDisconnect(handle());
}

std::unique_ptr<QueryExecutor> Connection::createExecutor() {
    return std::make_unique<QueryExecutor>(shared_from_this());
}

std::unique_ptr<PreparedStatement> Connection::createStatement(const std::string& sql,
                                                               int batchRows) {
    auto statement = std::make_shared<OdbcStatement>(shared_from_this());
    statement->prepare(sql);
    return std::unique_ptr<PreparedStatement>(new PreparedStatement(statement, sql, batchRows));
}

std::string Connection::infoText(SQLUSMALLINT info) const {
    SQLCHAR text[256] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(handle(), info, text, sizeof text, &length)))
        return {};
    return reinterpret_cast<const char*>(text);
}

std::string Connection::productName() const {
    return infoText(SQL_DBMS_NAME);
}

std::string Connection::serverName() const {
    return infoText(SQL_SERVER_NAME);
}

void Connection::commit() {
    flushStatements();
    endTransaction(SQL_COMMIT, "commit");
}

void Connection::rollback() {
    for (PreparedStatement* statement : statements_)
        statement->discardQueued();
    rollbackTransaction();
}

void Connection::rollbackTransaction() {
    endTransaction(SQL_ROLLBACK, "rollback");
}

void Connection::endTransaction(SQLSMALLINT completion, const char* statementText) {
    try {
        CheckOdbc(SQLEndTran(SQL_HANDLE_DBC, handle(), completion), SQL_HANDLE_DBC, handle(),
                  statementText);
    } catch (const DatabaseError& error) {
        noteFailure(error);
        throw;
    }
    pendingWrites_ = false;
}

void Connection::noteFailure(const DatabaseError& error) {
    if (sqlite_ && IsSqliteDamage(error.nativeCode()))
        NoteSqliteDamage(sqliteFile(), error.message());
    if (lost_ || !(IsConnectionLoss(error.sqlState()) || driverFindsLinkDead()))
        return;
    lost_ = true;
    const std::string notice = "The connection to the database was lost (" + error.sqlState() +
                               " " + error.message() + "). The next open connects again.";
    ReportFailure(notice);
    // A loss found while drawing must not open its box inside the paint.
    if (!CollectingFailures())
        RunAfterPaint([notice] { ShowMessage("Error Message", notice); });
}

// Drivers that do not know the attribute leave it alive.
bool Connection::driverFindsLinkDead() const {
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(
               SQLGetConnectAttr(handle(), SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

void Connection::run(const std::function<SQLRETURN()>& call, SQLSMALLINT handleType,
                     SQLHANDLE handle, const std::string& statementText,
                     const std::string& variableInfo) {
    std::optional<DatabaseError> failure;
    const std::string& file = sqliteFile();
    RetryWhileLocked(file.empty() ? "the database" : "the database " + file, [&] {
        const SQLRETURN result = call();
        if (SQL_SUCCEEDED(result) || result == SQL_NO_DATA) {
            failure.reset();
            return false;
        }
        failure = DiagnosticError(handleType, handle, statementText, variableInfo);
        return metLock(*failure);
    });
    if (!failure)
        return;
    noteFailure(*failure);
    throw *failure;
}

const std::string& Connection::sqliteFile() {
    if (sqlite_ && !sqliteFileAsked_) {
        sqliteFileAsked_ = true;
        sqliteFile_ = MainDatabaseFile(handle());
    }
    return sqliteFile_;
}

bool Connection::metLock(const DatabaseError& error) const {
    return sqlite_ && (error.nativeCode() & 0xff) == kSqliteBusy;
}

void Connection::readEnded() {
    --openReads_;
    endTransactionIfIdle();
}

void Connection::endTransactionIfIdle() {
    if (openReads_ > 0 || pendingWrites_)
        return;
    try {
        endTransaction(SQL_COMMIT, "end of read");
    } catch (const DatabaseError& error) {
        error.writeReport(std::cerr);
    }
}

void Connection::flushStatements() {
    for (PreparedStatement* statement : std::vector<PreparedStatement*>(statements_))
        statement->flush();
}

void Connection::attach(PreparedStatement* statement) {
    statements_.push_back(statement);
}

void Connection::detach(PreparedStatement* statement) {
    statements_.erase(std::remove(statements_.begin(), statements_.end(), statement),
                      statements_.end());
}

void Connection::runInternal(const std::string& sql) {
    OdbcStatement(shared_from_this()).executeDirect(sql);
}
