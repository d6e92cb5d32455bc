// The program's entry: the toolkit's application object of the run.
#include "interface/AppSession.h"
#include "interface/grcanvas/GlCanvas.h"
#include "interface/grcanvas/WxText.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include <string>

class App : public wxApp {
public:
    // Runs before the toolkit opens its display.
    bool Initialize(int& argc, wxChar** argv) override {
        GlCanvas::preferX11Backend();
        return wxApp::Initialize(argc, argv);
    }
    // The command line is neither parsed nor read: the program has none.
    bool OnInit() override {
        // Without a canvas the program can show nothing: one message instead of the
        // toolkit's asserts on every window.
        const std::string problem = GlCanvas::displayProblem();
        if (!problem.empty()) {
            wxMessageBox(ToWxString(problem), "Error Message", wxOK | wxICON_ERROR);
            return false;
        }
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
