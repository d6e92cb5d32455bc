#pragma once

#include <wx/app.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include <set>
#include <string>
#include <vector>

// A folder of its own for one test's files, removed with everything in it.
class TemporaryFolder {
public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    std::string path(const std::string& name) const { return path_ + "/" + name; }
    std::string write(const std::string& name, const std::string& contents) const;
    // Writes the image as a PNG file, with no image handler registered by the test.
    std::string writePng(const std::string& name, const wxImage& image) const;

private:
    std::string path_;
};

// The top-level windows of a kind that are open (not being destroyed).
template <class Window> std::vector<Window*> OpenWindows() {
    std::vector<Window*> open;
    for (wxWindow* window : wxTopLevelWindows) {
        auto* found = dynamic_cast<Window*>(window);
        if (found && !found->IsBeingDeleted() && !wxPendingDelete.Member(found))
            open.push_back(found);
    }
    return open;
}

// Destroys, when it goes, every top-level window opened while it lived.
class WindowsOpenedMeanwhile {
public:
    WindowsOpenedMeanwhile();
    ~WindowsOpenedMeanwhile();

private:
    std::set<wxWindow*> before_;
};

// Lets the toolkit run until the window has had a paint event; false after a few seconds
// without. (The tests check pictures drawn off the screen: GUI tests run side by side on one
// display, where other windows may cover theirs.)
bool WaitUntilPainted(wxWindow* window);
// Saves a picture for a person to look at in the build's screenshots folder.
bool SaveScreenshot(const wxImage& image, const char* fileName);
