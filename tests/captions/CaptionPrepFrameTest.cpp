/*
 * Drives the caption-preparation frame through its two steps, totalling frequency logs into
 * totalFreq.log and building a ".okc" dataset from a folder of caption files, through its public
 * methods and through menu events sent to it. Dialogs are intercepted instead of shown and handed
 * back by TakeInterceptedDialogs, and messages go to a RecordingFeedback. Each test then checks
 * the files written in its TempFolder, the messages raised and the status bar's text.
 */
#include "captions/gui/CaptionPrepFrame.h"

#include "support/GuiTest.h"
#include "support/RecordingFeedback.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>

#include <filesystem>
#include <set>

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class CaptionPrepFrameTest : public testing::Test {
protected:
    // out is declared before frame, so it is built first and out.path("") is a real folder when
    // the frame takes it as its output folder.
    CaptionPrepFrameTest()
        : frame(new CaptionPrepFrame("Captions", 10, 20, 400, 200, out.path(""))) {}
    // The frame is made without a parent, so the fixture owns it and deletes it.
    ~CaptionPrepFrameTest() override { delete frame; }

    void choose(int menuItem) {
        // A menu event with the item's id, sent straight to the frame's handlers, acts like
        // choosing the item without a visible menu.
        wxCommandEvent event(wxEVT_MENU, menuItem);
        frame->ProcessWindowEvent(event);
    }
    // The one message shown since the last call.
    ShownMessage message() {
        // Exactly one new message must have appeared since the last call; seen moves to the new
        // total, and an empty message is returned when none was recorded so the test can go on.
        const std::vector<ShownMessage> shown = feedback.messages();
        EXPECT_EQ(shown.size(), seen + 1);
        seen = shown.size();
        return shown.empty() ? ShownMessage{} : shown.back();
    }

    TempFolder out;
    RecordingFeedback feedback;
    size_t seen = 0;
    CaptionPrepFrame* frame;
};

TEST_F(CaptionPrepFrameTest, IsAFrameWithTheFileMenu) {
    EXPECT_EQ(frame->GetName(), "frame");
    EXPECT_EQ(frame->GetTitle(), "Captions");
    EXPECT_EQ(frame->GetPosition(), wxPoint(10, 20));
    EXPECT_EQ(frame->GetParent(), nullptr);
    wxMenuBar* bar = frame->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->GetMenuCount(), 1u);
    EXPECT_EQ(bar->GetMenuLabel(0), "&File");
    // Labels are looked up by the frame's own item ids, and the File menu holds just these two.
    EXPECT_EQ(bar->GetLabel(CaptionPrepFrame::ID_OPEN_FREQ_FILE), "Open freq file");
    EXPECT_EQ(bar->GetLabel(CaptionPrepFrame::ID_OPEN_CC_FILES), "Open cc files");
    EXPECT_EQ(bar->GetMenu(0)->GetMenuItemCount(), 2u);
}

TEST_F(CaptionPrepFrameTest, CancelledDialogsChangeNothing) {
    out.write("totalFreq.log", "0\n"); // else Open cc files asks for no folder
    choose(CaptionPrepFrame::ID_OPEN_FREQ_FILE);
    choose(CaptionPrepFrame::ID_OPEN_CC_FILES);
    // Both dialogs were intercepted and count as cancelled: the first is a file dialog that allows
    // several files, the second asks for a folder.
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_THAT(shown[0].className, HasSubstr("FileDialog"));
    EXPECT_TRUE(shown[0].style & wxFD_MULTIPLE);
    EXPECT_THAT(shown[1].className, HasSubstr("DirDialog"));
    // Cancelling writes no file beside the prepared total and raises no message.
    EXPECT_EQ(out.names(), std::set<std::string>{"totalFreq.log"});
    EXPECT_TRUE(feedback.messages().empty());
}

TEST_F(CaptionPrepFrameTest, TotalsTheChosenLogsAndNamesThoseLeftOut) {
    out.write("a.freq.log", "header\n1 2 news\n");
    out.write("b.freq.log", "header\n1 5 weather\nnot an entry\n");
    out.write("c.freq.log", "header\r\n1 3 news\r\n");
    // Two of the four logs are left out: the missing one cannot be opened, and b's third line is
    // no entry, so b is refused whole and its "weather" never counts; the call returns false.
    EXPECT_FALSE(frame->totalFrequencyLogs({out.path("a.freq.log"), out.path("missing.freq.log"),
                                            out.path("b.freq.log"), out.path("c.freq.log")}));

    // Only a and c count: news 2 + 3 = 5, one term, with c's "\r\n" line ends read like a's "\n".
    EXPECT_EQ(out.read("totalFreq.log"), "1\n1 5 news\n");
    const ShownMessage shown = message();
    EXPECT_EQ(shown.caption, "Error Message");
    EXPECT_THAT(shown.text, HasSubstr("Left out of " + out.path("totalFreq.log")));
    EXPECT_THAT(shown.text, HasSubstr("Cannot open " + out.path("missing.freq.log")));
    EXPECT_THAT(shown.text, HasSubstr(out.path("b.freq.log") + ", line 3"));

    EXPECT_TRUE(frame->totalFrequencyLogs({out.path("a.freq.log")}));
    EXPECT_EQ(out.read("totalFreq.log"), "1\n1 2 news\n"); // each command starts afresh
    // A run that leaves nothing out raises no message.
    EXPECT_EQ(feedback.messages().size(), seen);
}

TEST_F(CaptionPrepFrameTest, BuildsTheDatasetOfAFolderAndNamesTheUndatedCaptions) {
    out.write("totalFreq.log", "2\n1 4 news\n1 2 rain\n");
    const std::string folder = out.path("Multichannel/Jan2006");
    std::filesystem::create_directories(folder);
    out.write("Multichannel/Jan2006/2006-01-16_ch07-00.cc", "rain");
    out.write("Multichannel/Jan2006/2006-01-15_ch18-30.cc", "NEWS at six");
    out.write("Multichannel/Jan2006/readme.cc", "news");

    // The trailing slash does not change the dataset's name, which comes from the folder's last
    // component.
    EXPECT_TRUE(frame->buildCaptionDataset(folder + "/"));
    // Items follow the caption names' order, each with its video name, its date and a 0 or 1 for
    // each total term; "NEWS at six" sets news without regard to case.
    EXPECT_EQ(out.read("Jan2006.okc"), "3 2 VideoName\nT: DataTime\nnews\nrain\n*\n0 1 2\n0 1 2\n"
                                       "2006-01-15_ch18-30.mpg 01/15/2006 1 0 \n"
                                       "2006-01-16_ch07-00.mpg 01/16/2006 0 1 \n");
    const ShownMessage shown = message();
    EXPECT_EQ(shown.caption, "Caption files left out");
    // readme.cc has no date in its name, so it becomes no item and is named under the dataset's
    // path instead.
    EXPECT_THAT(shown.text, HasSubstr(out.path("Jan2006.okc") + ":\nreadme.cc"));
}

TEST_F(CaptionPrepFrameTest, AFolderOrTotalThatCannotBeReadWritesNoDataset) {
    // A folder that cannot be listed fails with an error message.
    EXPECT_FALSE(frame->buildCaptionDataset(out.path("missing")));
    EXPECT_EQ(message().caption, "Error Message");

    std::filesystem::create_directories(out.path("Week"));
    // An empty folder with no totalFreq.log is refused before anything is written, and the message
    // says to open the frequency logs first.
    EXPECT_FALSE(frame->buildCaptionDataset(out.path("Week")));
    const ShownMessage shown = message();
    EXPECT_EQ(shown.caption, "Error Message");
    EXPECT_THAT(shown.text,
                HasSubstr("There is no total frequency log " + out.path("totalFreq.log") +
                          " yet: open the frequency logs first"));
    EXPECT_THAT(shown.text, HasSubstr("No dataset was written."));
    EXPECT_FALSE(out.has("Week.okc"));

    // The menu says so before it asks for a folder.
    choose(CaptionPrepFrame::ID_OPEN_CC_FILES);
    // No dialog was opened, so the check for the total comes before the folder dialog.
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
    EXPECT_THAT(message().text, HasSubstr("open the frequency logs first (File > Open freq file)"));

    out.write("totalFreq.log", "not a count\n");
    EXPECT_FALSE(frame->buildCaptionDataset(out.path("Week")));
    EXPECT_THAT(message().text, HasSubstr(out.path("totalFreq.log") + ", line 1"));
}

// The window tells its two steps and where they write; its status bar what the last one did.
TEST_F(CaptionPrepFrameTest, TellsItsStepsAndWhatTheLastOneWrote) {
    std::vector<std::string> texts;
    // The static text sits one level down, inside a panel of the frame, so the children of each
    // child are searched.
    for (wxWindow* panel : frame->GetChildren())
        for (wxWindow* child : panel->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child))
                texts.push_back(text->GetLabelText().utf8_string());
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_THAT(texts[0], HasSubstr("1. File > Open freq file"));
    EXPECT_THAT(texts[0], HasSubstr("2. File > Open cc files"));
    EXPECT_THAT(texts[0], HasSubstr(out.path("")));
    // The status bar starts out pointing to step 1; after each step it names the file written and
    // how many terms or items it holds, with "item" singular for one.
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "No totalFreq.log yet: step 1 comes first.");

    out.write("a.freq.log", "header\n1 2 news\n1 3 rain\n");
    ASSERT_TRUE(frame->totalFrequencyLogs({out.path("a.freq.log")}));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Step 1 done: totalFreq.log holds 2 terms.");
    std::filesystem::create_directories(out.path("Week"));
    out.write("Week/2006-01-15_ch18-30.cc", "rain");
    ASSERT_TRUE(frame->buildCaptionDataset(out.path("Week")));
    EXPECT_EQ(frame->GetStatusBar()->GetStatusText(), "Step 2 done: Week.okc holds 1 item.");
    // The status fits the window.
    wxStatusBar* status = frame->GetStatusBar();
    wxRect field;
    ASSERT_TRUE(status->GetFieldRect(0, field));
    // The text's pixel width, measured with the status bar's font, must be less than the first
    // field's width.
    EXPECT_LT(status->GetTextExtent(status->GetStatusText()).x, field.width);
}

} // namespace
