// The caption tool's program:
//   nurk-captions [caption output folder]
// The total frequency log and the caption datasets are written into the caption output
// folder, by default the folder the program was started in; the folder dialog starts in its
// "Multichannel" subfolder.
#include "basic/gui/WindowFeedback.h"
#include "captions/gui/CaptionPrepFrame.h"

#include <wx/app.h>
#include <wx/cmdline.h>
#include <wx/filefn.h>

class CaptionPrepApp : public wxApp {
public:
    void OnInitCmdLine(wxCmdLineParser& parser) override {
        wxApp::OnInitCmdLine(parser);
        parser.AddParam("caption output folder", wxCMD_LINE_VAL_STRING, wxCMD_LINE_PARAM_OPTIONAL);
    }
    bool OnCmdLineParsed(wxCmdLineParser& parser) override {
        if (parser.GetParamCount() > 0)
            outputFolder_ = std::string(parser.GetParam(0).fn_str());
        return wxApp::OnCmdLineParsed(parser);
    }
    bool OnInit() override {
        if (!wxApp::OnInit())
            return false;
        InstallWindowFeedback();
        if (outputFolder_.empty())
            outputFolder_ = std::string(wxGetCwd().fn_str());
        auto* frame =
            new CaptionPrepFrame("Caption dataset preparation", 0, 0, 400, 200, outputFolder_);
        frame->Show();
        return true;
    }

private:
    std::string outputFolder_;
};

wxIMPLEMENT_APP(CaptionPrepApp);
