#pragma once

#include <wx/frame.h>

#include <string>
#include <vector>

// The caption tool's window: a frame of its own whose "&File" menu totals word-frequency logs
// ("Open freq file") and turns a folder of caption files into a dataset ("Open cc files").
// Both write into the caption output folder. The window tells these steps, its status bar what
// the last one wrote; failures and left-out caption files are told through ShowMessage, and
// "Open cc files" before any total log says to open the logs first.
class CaptionPrepFrame : public wxFrame {
public:
    enum { ID_OPEN_FREQ_FILE = 801, ID_OPEN_CC_FILES = 802 };

    CaptionPrepFrame(const wxString& title, int x, int y, int width, int height,
                     std::string outputFolder);

    const std::string& outputFolder() const { return outputFolder_; }
    // What the window shows: its two steps and where they write.
    std::string stepsText() const;

    // What "Open freq file" does with the chosen logs: totals them, in this order, into the
    // total frequency log. A log that cannot be read is left out and named in a message.
    // False when some log was left out or the total could not be written.
    bool totalFrequencyLogs(const std::vector<std::string>& paths);
    // What "Open cc files" does with the chosen folder: writes the dataset of its caption
    // files. False when nothing was written.
    bool buildCaptionDataset(const std::string& folder);

private:
    void OnOpenFreqFile(wxCommandEvent& event);
    void OnOpenCcFiles(wxCommandEvent& event);

    std::string outputFolder_;

    wxDECLARE_EVENT_TABLE();
};
