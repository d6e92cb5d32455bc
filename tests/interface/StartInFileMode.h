#pragma once

class AppSession;

// Starts the program as a user without a reachable database does: the connect dialog comes
// up before any window and is cancelled, and the run goes on with flat files.
void StartInFileMode(AppSession& session);
