#include "captions/gui/CaptionPrepFrame.h"

#include "basic/Feedback.h"
#include "captions/CaptionFiles.h"
#include "captions/TermFrequencyTable.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>

namespace {

constexpr const char* kErrorCaption = "Error Message";

std::string PathFromWx(const wxString& path) {
    return std::string(path.fn_str());
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

} // namespace

wxBEGIN_EVENT_TABLE(CaptionPrepFrame, wxFrame)
    EVT_MENU(CaptionPrepFrame::ID_OPEN_FREQ_FILE, CaptionPrepFrame::OnOpenFreqFile)
        EVT_MENU(CaptionPrepFrame::ID_OPEN_CC_FILES, CaptionPrepFrame::OnOpenCcFiles)
            wxEND_EVENT_TABLE()

                CaptionPrepFrame::CaptionPrepFrame(const wxString& title, int x, int y, int width,
                                                   int height, std::string outputFolder)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(x, y), wxSize(width, height), wxDEFAULT_FRAME_STYLE,
              "frame"),
      outputFolder_(std::move(outputFolder)) {
    auto* file = new wxMenu;
    file->Append(ID_OPEN_FREQ_FILE, "Open freq file");
    file->Append(ID_OPEN_CC_FILES, "Open cc files");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    SetMenuBar(bar);
}

bool CaptionPrepFrame::totalFrequencyLogs(const std::vector<std::string>& paths) {
    TermFrequencyTable table(outputFolder_);
    std::vector<std::string> failures;
    for (const std::string& path : paths) {
        std::string error;
        if (!table.readFreqLog(path, error))
            failures.push_back(error);
    }
    std::string error;
    if (!table.writeTotal(error)) {
        ShowMessage(kErrorCaption, error + JoinLines(failures));
        return false;
    }
    if (!failures.empty())
        ShowMessage(kErrorCaption,
                    "Left out of " + table.totalLogPath() + ":" + JoinLines(failures));
    return failures.empty();
}

bool CaptionPrepFrame::buildCaptionDataset(const std::string& folder) {
    std::vector<std::string> names;
    std::string error;
    if (!ListCaptionFiles(folder, names, error)) {
        ShowMessage(kErrorCaption, error);
        return false;
    }
    const CaptionDatasetResult result =
        TermFrequencyTable(outputFolder_).buildCaptionDataset(folder, names);
    if (!result.written) {
        ShowMessage(kErrorCaption, result.error + "\nNo dataset was written.");
        return false;
    }
    if (!result.undatedNames.empty())
        ShowMessage("Caption files left out",
                    "These caption files have no recording date in their names and were left "
                    "out of " +
                        result.datasetPath + ":" + JoinLines(result.undatedNames));
    return true;
}

void CaptionPrepFrame::OnOpenFreqFile(wxCommandEvent&) {
    wxFileDialog dialog(this, "Select a file", "", "", "freq log files(*.freq.log)|*.freq.log",
                        wxFD_OPEN | wxFD_MULTIPLE);
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    wxArrayString chosen;
    dialog.GetPaths(chosen);
    std::vector<std::string> paths;
    for (const wxString& path : chosen)
        paths.push_back(PathFromWx(path));
    totalFrequencyLogs(paths);
}

void CaptionPrepFrame::OnOpenCcFiles(wxCommandEvent&) {
    wxDirDialog dialog(this, "Choose a directory containing cc files",
                       wxString(JoinPath(outputFolder_, "Multichannel").c_str(), *wxConvFileName),
                       wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    buildCaptionDataset(PathFromWx(dialog.GetPath()));
}
