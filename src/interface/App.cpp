// The program's entry: the toolkit's application object of the run.
#include "interface/AppSession.h"

#include <wx/app.h>
#include <wx/stdpaths.h>

class App : public wxApp {
public:
    // The command line is neither parsed nor read: the program has none.
    bool OnInit() override {
        // Settings kept between runs (the data source and user names) go to the user's
        // config folder, ~/.config/nurk.conf.
        SetAppName("nurk");
        wxStandardPaths::Get().SetFileLayout(wxStandardPaths::FileLayout_XDG);
        session_.start();
        return true;
    }
    int OnExit() override {
        session_.stop();
        return 0;
    }

private:
    AppSession session_;
};

wxIMPLEMENT_APP(App);
