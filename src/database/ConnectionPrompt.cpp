#include "database/ConnectionPrompt.h"

#include "basic/FailureReasons.h"
#include "database/ConnectionText.h"
#include "database/DatabaseFacade.h"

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
    if (facade.isConnected() || facade.connect() || PromptForConnection(facade))
        return true;
    ReportFailure("There is no connection to the database " +
                  WithoutPassword(facade.settings().dataSourceName) + ".");
    return false;
}
