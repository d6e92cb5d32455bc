#include "database/PostgresSession.h"

#include "database/ConnectionText.h"
#include "database/DatabaseFacade.h"
#include "database/ResultSet.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <iostream>
#include <vector>

namespace {

// What tells a session apart: server (its start and port), database, user, search path.
const char* const kIdentitySql =
    "select pg_postmaster_start_time()::text, coalesce(inet_server_port()::text, ''), "
    "current_database()::text, session_user::text, current_setting('search_path')";
const int kIdentityColumns = 5;
// A host that does not answer must not hold up the read for long.
const char* const kConnectSeconds = "5";

std::vector<std::string> IdentityOverOdbc(DatabaseFacade& db) {
    std::unique_ptr<ResultSet> rows(db.query(kIdentitySql));
    std::vector<std::string> identity;
    if (!rows || rows->eof())
        return identity;
    rows->next();
    for (int i = 0; i < kIdentityColumns; ++i)
        identity.push_back(rows->getString(i));
    return identity;
}

std::vector<std::string> IdentityOverLibpq(pg_conn* session) {
    PGresult* result = PQexec(session, kIdentitySql);
    std::vector<std::string> identity;
    if (PQresultStatus(result) == PGRES_TUPLES_OK && PQntuples(result) == 1 &&
        PQnfields(result) == kIdentityColumns) {
        for (int i = 0; i < kIdentityColumns; ++i)
            identity.push_back(PQgetvalue(result, 0, i));
    }
    PQclear(result);
    return identity;
}

// Whether the connection's link to the server is encrypted, so that the second one must be. How
// far the driver checks the server's certificate a data source defined in odbc.ini does not
// tell, so the second session checks it fully: one that cannot is not had, and the columns are
// read through the driver.
bool OverSsl(DatabaseFacade& db) {
    std::unique_ptr<ResultSet> rows(
        db.query("select count(*)::integer from pg_stat_ssl where pid = pg_backend_pid() and ssl"));
    if (!rows || rows->eof())
        return true; // a link that cannot be told apart is taken as encrypted, and checked
    rows->next();
    return rows->getInt(0) > 0;
}

std::string Password(const DatabaseSettings& settings) {
    if (!settings.password.empty() || !IsConnectionText(settings.dataSourceName))
        return settings.password;
    const std::string given = AttributeValue(settings.dataSourceName, "PWD");
    return given.empty() ? AttributeValue(settings.dataSourceName, "PASSWORD") : given;
}

// The port the connection logged on at, as its data source gives it (the driver's default
// when it does not; empty when the definition of a named one cannot be read): the server's own port
// is another where the link goes through a tunnel, and the password must go nowhere but where the
// connection's went.
std::string LogOnPort(const DatabaseSettings& settings) {
    const std::string& source = settings.dataSourceName;
    std::string port = IsConnectionText(source) ? AttributeValue(source, "Port") : std::string();
    const std::string named = IsConnectionText(source) ? AttributeValue(source, "DSN") : source;
    if (port.empty() && !named.empty()) {
        // The installer library's reader of odbc.ini, which the driver has loaded already.
        // Linked in, it would load before the driver manager and serve it an odbc.ini it keeps
        // even when ODBCINI moves.
        using ProfileReader =
            int (*)(const char*, const char*, const char*, char*, int, const char*);
        void* installer = dlopen("libodbcinst.so.2", RTLD_LAZY | RTLD_LOCAL);
        const auto read =
            installer
                ? reinterpret_cast<ProfileReader>(dlsym(installer, "SQLGetPrivateProfileString"))
                : nullptr;
        if (!read) {
            if (installer)
                dlclose(installer);
            return {};
        }
        char value[64] = {};
        read(named.c_str(), "Port", "", value, sizeof value, "odbc.ini");
        dlclose(installer);
        port = value;
    }
    return port.empty() ? "5432" : port;
}

} // namespace

std::unique_ptr<PostgresSession> PostgresSession::open(DatabaseFacade& db, Use use) {
    const char* const instead = use == Use::Import
                                    ? "The rows are imported through the ODBC driver: "
                                    : "The columns are read through the ODBC driver: ";
    const std::vector<std::string> identity = IdentityOverOdbc(db);
    if (identity.size() != kIdentityColumns) {
        std::cerr << instead << "the database and user of the connection could not be read.\n";
        return nullptr;
    }
    const std::string host = db.serverName();
    const std::string password = Password(db.settings());
    // Keywords and values apart, so that no value can add a keyword of its own.
    std::vector<const char*> keys, values;
    const auto add = [&](const char* key, const std::string& value) {
        if (!value.empty()) {
            keys.push_back(key);
            values.push_back(value.c_str());
        }
    };
    add("host", host);
    const std::string port = LogOnPort(db.settings());
    if (port.empty()) {
        std::cerr << instead << "the port of the data source's definition could not be read.\n";
        return nullptr;
    }
    add("port", port);
    add("dbname", identity[2]);
    add("user", identity[3]);
    add("password", password);
    if (OverSsl(db)) {
        keys.push_back("sslmode");
        values.push_back("verify-full");
    }
    keys.insert(keys.end(), {"connect_timeout", "client_encoding", nullptr});
    values.insert(values.end(), {kConnectSeconds, "UTF8", nullptr});
    pg_conn* session = PQconnectdbParams(keys.data(), values.data(), 0);
    if (PQstatus(session) != CONNECTION_OK) {
        std::cerr << instead
                  << "a second session on the server failed: " << PQerrorMessage(session);
        PQfinish(session);
        return nullptr;
    }
    if (IdentityOverLibpq(session) != identity) {
        std::cerr << instead
                  << "a second session on the server does not meet the same database, user "
                     "and search path.\n";
        PQfinish(session);
        return nullptr;
    }
    return std::unique_ptr<PostgresSession>(new PostgresSession(session));
}

bool PostgresSession::idle() const {
    return PQtransactionStatus(session_) == PQTRANS_IDLE;
}

bool PostgresSession::lost() const {
    return PQstatus(session_) != CONNECTION_OK;
}

PostgresSession::~PostgresSession() {
    PQfinish(session_);
}
