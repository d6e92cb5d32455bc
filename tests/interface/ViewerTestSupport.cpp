/*
 * Helpers for GUI tests. They give each test a private temporary folder that is removed
 * recursively, and a guard that destroys top-level windows opened during its lifetime. They also
 * wait for a window's next paint event and save pictures as PNG files. Both PNG writers call
 * wxPNGHandler directly, so they work whether or not the test registered image handlers.
 */
#include "ViewerTestSupport.h"

#include "InterfaceTestSupport.h"

#include <wx/filename.h>
#include <wx/imagpng.h>
#include <wx/utils.h>
#include <wx/wfstream.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

// mkdtemp replaces the XXXXXX in the pattern's own buffer, so on success pattern holds the created
// folder; on failure path_ stays empty.
TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "nurk-viewer-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? pattern : std::string();
}

// The error_code overload keeps a failed removal from throwing out of the destructor.
TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    if (!path_.empty())
        std::filesystem::remove_all(path_, ignored);
}

std::string TemporaryFolder::write(const std::string& name, const std::string& contents) const {
    const std::string file = path(name);
    std::ofstream(file, std::ios::binary) << contents;
    return file;
}

std::string TemporaryFolder::writePng(const std::string& name, const wxImage& image) const {
    const std::string file = path(name);
    wxFileOutputStream out(file);
    wxPNGHandler png;
    // Returns the file's path, or an empty string when the stream could not open or saving failed;
    // the const_cast is needed because SaveFile takes a non-const image.
    return out.IsOk() && png.SaveFile(const_cast<wxImage*>(&image), out, false) ? file : "";
}

WindowsOpenedMeanwhile::WindowsOpenedMeanwhile()
    : before_(wxTopLevelWindows.begin(), wxTopLevelWindows.end()) {}

// Destroy on a top-level window is deferred, so the toolkit is run afterwards to carry out the
// deletions.
WindowsOpenedMeanwhile::~WindowsOpenedMeanwhile() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (!before_.count(window))
            window->Destroy();
    }
    LetToolkitRun();
}

bool WaitUntilPainted(wxWindow* window) {
    bool painted = false;
    auto seen = [&painted](wxPaintEvent& event) {
        painted = true;
        // Skip lets the window's own paint handler still draw.
        event.Skip();
    };
    window->Bind(wxEVT_PAINT, seen);
    window->Refresh();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!painted && std::chrono::steady_clock::now() < deadline) {
        LetToolkitRun();
        wxMilliSleep(10);
    }
    // Unbinding before returning matters: the handler holds a reference to the local flag, which
    // ends with this call.
    window->Unbind(wxEVT_PAINT, seen);
    return painted;
}

bool SaveScreenshot(const wxImage& image, const char* fileName) {
    const wxString folder = wxString(NURK_BINARY_DIR) + "/screenshots";
    wxFileName::Mkdir(folder, wxS_DIR_DEFAULT, wxPATH_MKDIR_FULL);
    wxFileOutputStream out(folder + "/" + fileName);
    wxPNGHandler png;
    return out.IsOk() && png.SaveFile(const_cast<wxImage*>(&image), out, false);
}
