/*
 * Runs the caption tool's two steps from its File menu. The chosen word-frequency logs are read
 * into a fresh TermFrequencyTable and written as the total log; a chosen folder's caption files
 * are handed to another fresh table to build a dataset. The frame keeps only the output folder, so
 * the total log file on disk is what links step 1 to step 2. Results go to the status bar, and
 * failures or left-out files go to ShowMessage once the output is written.
 */
#include "captions/gui/CaptionPrepFrame.h"

#include "basic/Feedback.h"
#include "captions/CaptionFiles.h"
#include "captions/TermFrequencyTable.h"

#include <wx/dirdlg.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace {

constexpr const char* kErrorCaption = "Error Message";

std::string PathFromWx(const wxString& path) {
    // fn_str converts with the file-name encoding, the same conversion the folder dialog's
    // starting path uses.
    return std::string(path.fn_str());
}

std::string JoinLines(const std::vector<std::string>& lines) {
    // Each line is preceded by a line break, so the result can be appended right after a message's
    // text with one item per line. An empty list gives an empty string.
    std::string text;
    for (const std::string& line : lines)
        text += "\n" + line;
    return text;
}

// "1 term", "2 terms".
std::string Counted(int count, const std::string& noun) {
    return std::to_string(count) + " " + noun + (count == 1 ? "" : "s");
}

} // namespace

CaptionPrepFrame::CaptionPrepFrame(const wxString& title, int x, int y, int width, int height,
                                   std::string outputFolder)
    : wxFrame(nullptr, wxID_ANY, title, wxPoint(x, y), wxSize(width, height), wxDEFAULT_FRAME_STYLE,
              "frame"),
      outputFolder_(std::move(outputFolder)) {
    // These menu ids are the ones the event table at the end routes to the two handlers.
    auto* file = new wxMenu;
    file->Append(ID_OPEN_FREQ_FILE, "Open freq file");
    file->Append(ID_OPEN_CC_FILES, "Open cc files");
    auto* bar = new wxMenuBar;
    bar->Append(file, "&File");
    SetMenuBar(bar);
    CreateStatusBar(1);
    // Short, for the window's width: the steps above say where things go.
    SetStatusText(TermFrequencyTable(outputFolder_).hasTotalLog()
                      ? "totalFreq.log is there: step 2 can follow."
                      : "No totalFreq.log yet: step 1 comes first.");

    // The steps, so that the window tells what its menu does.
    auto* panel = new wxPanel(this);
    auto* steps = new wxStaticText(panel, wxID_ANY, wxString::FromUTF8(stepsText()));
    // The steps wrap 40 pixels short of the requested width, but never narrower than 360; a width
    // of 400 wraps at 360.
    steps->Wrap(std::max(width - 40, 360));
    auto* panelSizer = new wxBoxSizer(wxVERTICAL);
    panelSizer->Add(steps, 1, wxEXPAND | wxALL, 12);
    panel->SetSizer(panelSizer);
    auto* frameSizer = new wxBoxSizer(wxVERTICAL);
    frameSizer->Add(panel, 1, wxEXPAND);
    SetSizer(frameSizer);
    // At least the size asked for, larger where the steps need it.
    const wxSize needed = frameSizer->GetMinSize();
    SetMinClientSize(needed);
    wxSize client = GetClientSize();
    // IncTo grows each dimension separately: a 400 by 200 client with a needed size of 380 by 260
    // becomes 400 by 260.
    client.IncTo(needed);
    SetClientSize(client);
}

std::string CaptionPrepFrame::stepsText() const {
    return "1. File > Open freq file: choose the word-frequency logs (*.freq.log) of the "
           "captioned videos. Their terms and counts are totalled into " +
           std::string(TermFrequencyTable::kTotalLogName) +
           ".\n\n2. File > Open cc files: choose a folder of caption files (*.cc). It becomes a "
           "dataset named after the folder (.okc), one item per caption file with its "
           "recording date and, for each term of the total log, whether the caption holds "
           "it. The main program opens it with File > Open file.\n\nBoth are written into "
           "the caption output folder " +
           outputFolder_ + ".";
}

bool CaptionPrepFrame::totalFrequencyLogs(const std::vector<std::string>& paths) {
    // A new, empty table is made on each call, so the written total counts only the logs chosen
    // now and replaces any earlier total log.
    TermFrequencyTable table(outputFolder_);
    std::vector<std::string> failures;
    for (const std::string& path : paths) {
        std::string error;
        // A log that fails adds nothing, since readFreqLog takes no entries from it; the remaining
        // logs are still read.
        if (!table.readFreqLog(path, error))
            failures.push_back(error);
    }
    std::string error;
    // The total is written from whichever logs were read, even when some failed. Only a failed
    // write stops here, and its message is followed by the log failures.
    if (!table.writeTotal(error)) {
        ShowMessage(kErrorCaption, error + JoinLines(failures));
        return false;
    }
    // writeTotal keeps at most kMaxTotalEntries terms, so the count shown is capped the same way.
    const int terms = std::min(table.termCount(), TermFrequencyTable::kMaxTotalEntries);
    SetStatusText(
        wxString::FromUTF8("Step 1 done: " + std::string(TermFrequencyTable::kTotalLogName) +
                           " holds " + Counted(terms, "term") + "."));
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
    // A fresh table builds the dataset from the total log as it stands on disk.
    const CaptionDatasetResult result =
        TermFrequencyTable(outputFolder_).buildCaptionDataset(folder, names);
    if (!result.written) {
        ShowMessage(kErrorCaption, result.error + "\nNo dataset was written.");
        return false;
    }
    // Only the dataset's file name is shown in the status bar; the full path appears in the
    // left-out message.
    SetStatusText(wxString::FromUTF8(
        "Step 2 done: " + std::filesystem::path(result.datasetPath).filename().string() +
        " holds " + Counted(result.itemCount, "item") + "."));
    // The dataset has already been written at this point; left-out files are only listed
    // afterwards.
    if (!result.undatedNames.empty())
        ShowMessage("Caption files left out",
                    "These caption files have no recording date in their names and were left "
                    "out of " +
                        result.datasetPath + ":" + JoinLines(result.undatedNames));
    return true;
}

void CaptionPrepFrame::OnOpenFreqFile(wxCommandEvent&) {
    // Several logs can be chosen at once, and they are totalled in the order GetPaths returns
    // them.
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
    // Without the total log no folder can become a dataset: say so before one is chosen.
    const TermFrequencyTable table(outputFolder_);
    if (!table.hasTotalLog()) {
        ShowMessage(kErrorCaption, table.noTotalLogError());
        return;
    }
    // The dialog opens in the output folder's "Multichannel" subfolder, converted with the
    // file-name encoding that PathFromWx also uses.
    wxDirDialog dialog(this, "Choose a directory containing cc files",
                       wxString(JoinPath(outputFolder_, "Multichannel").c_str(), *wxConvFileName),
                       wxDD_DEFAULT_STYLE);
    if (dialog.ShowModal() == wxID_CANCEL)
        return;
    buildCaptionDataset(PathFromWx(dialog.GetPath()));
}

// The toolkit's table macros end without a semicolon, which the formatter misreads.
// clang-format off
wxBEGIN_EVENT_TABLE(CaptionPrepFrame, wxFrame)
    EVT_MENU(CaptionPrepFrame::ID_OPEN_FREQ_FILE, CaptionPrepFrame::OnOpenFreqFile)
    EVT_MENU(CaptionPrepFrame::ID_OPEN_CC_FILES, CaptionPrepFrame::OnOpenCcFiles)
wxEND_EVENT_TABLE()
