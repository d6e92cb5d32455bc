#include "StartInFileMode.h"

#include "interface/AppSession.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"

#include <gtest/gtest.h>

#include <cstdlib>

void StartInFileMode(AppSession& session) {
    // No data source of the default name exists in the test environment.
    setenv("ODBCINI", "/nonexistent/odbc.ini", 1);
    session.start();
    const std::vector<InterceptedDialog> dialogs = TakeInterceptedDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].className, "ConnectDbDialog");
    EXPECT_FALSE(session.dataManager()->usesDatabase());
}
