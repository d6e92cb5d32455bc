#pragma once

#include <functional>

class DatabaseFacade;

// What runs when a facade cannot connect with the connection settings: the application
// installs a prompt that asks the user for the connection (the connect dialog) and
// connects the facade with what the user gives; without one nothing is asked.
using ConnectionPrompt = std::function<void(DatabaseFacade&)>;
void SetConnectionPrompt(ConnectionPrompt prompt);

// Runs the installed prompt on the facade; then whether the facade is connected.
bool PromptForConnection(DatabaseFacade& facade);

// For a command that needs the database: a facade that is not connected (it never was, the
// connection was lost, or a first statement finds it lost, as after a restart of the server)
// connects again with its settings and, when they fail, through the prompt. False, with the
// reason reported, when it is still not connected.
bool EnsureConnected(DatabaseFacade& facade);
