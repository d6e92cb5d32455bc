#include "database/ConnectionPrompt.h"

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
