// The program's entry: the toolkit's application object of the run.
#include "interface/AppSession.h"

#include <wx/app.h>

class App : public wxApp {
public:
    // The command line is neither parsed nor read: the program has none.
    bool OnInit() override {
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
