#include "database/ConnectionPrompt.h"

#include "basic/FailureReasons.h"
#include "database/ConnectionText.h"
#include "database/DatabaseFacade.h"
#include "database/ResultSet.h"

#include <memory>

namespace {

ConnectionPrompt& InstalledPrompt() {
    static ConnectionPrompt prompt;
    return prompt;
}

} // namespace

void SetConnectionPrompt(ConnectionPrompt prompt) {
    InstalledPrompt() = std::move(prompt);
}

bool PromptForConnection(DatabaseFacade& facade) {
    if (const ConnectionPrompt& prompt = InstalledPrompt())
        prompt(facade);
    return facade.isConnected();
}

bool EnsureConnected(DatabaseFacade& facade) {
    if (facade.isConnected()) {
        // A server that restarted since the last statement dropped the connection without a
        // word: a look finds that out, and the connect below mends it, so the loss it finds
        // is no failure of the command.
        FailureCollector loss;
        const std::unique_ptr<ResultSet> look(facade.query("select 1"));
        if (facade.isConnected())
            return true;
        loss.clear();
    }
    if (facade.connect() || PromptForConnection(facade))
        return true;
    ReportFailure("There is no connection to the database " +
                  WithoutPassword(facade.settings().dataSourceName) + ".");
    return false;
}
