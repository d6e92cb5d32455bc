#pragma once

#include <memory>
#include <string>

class Connection;

// Makes logged-on connections. The one instance holds the ODBC environment for the
// whole run; it is made on first use and never deleted.
class ConnectionFactory {
public:
    static ConnectionFactory* instance();

    // Throws DatabaseError when the log-on fails.
    std::shared_ptr<Connection> createConnection(const std::string& userName,
                                                 const std::string& password,
                                                 const std::string& dataSourceName);

private:
    ConnectionFactory();

    void* environment_ = nullptr; // the ODBC environment handle, null when ODBC is unusable
};
