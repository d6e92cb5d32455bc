// The image control frame in the running program: its look and place, the item list filled
// from an opened dataset, and each control reaching the data manager and the image display, on
// flat files and on the embedded database. Saves a picture for a person to look at:
// build/screenshots/image-control.png.
#include "AppTestSupport.h"
#include "DatabaseModeSupport.h"
#include "InterfaceTestSupport.h"

#include "basic/DeferredProgress.h"
#include "basic/NaturalOrder.h"
#include "basic/UnitRandom.h"
#include "display/DisplayMode.h"
#include "display/ImageDisplay.h"
#include "display/ModeManager.h"
#include "display/Texture.h"
#include "interface/AppSession.h"
#include "interface/ImageControlFrame.h"
#include "interface/MainFrame.h"
#include "interface/NameSearchBox.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"
#include "support/RecordingFeedback.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/image.h>
#include <wx/listctrl.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Pair;

struct GeneratedItem {
    std::string name;
    double x, y;
    unsigned char red, green, blue;
};

// Writes `<base>.okc` with its items' positions in `<base>.ios` and a 32 x 32 image per item in
// the folder "images" beside it; with `sampleKeys`, also `<base>.iov` with the distance
// |key i - key j| between items i and j.
std::string WriteDataset(const TempFolder& folder, const std::string& base,
                         const std::vector<GeneratedItem>& items,
                         const std::vector<double>& sampleKeys = {}) {
    std::filesystem::create_directories(folder.path("images"));
    std::ostringstream okc, ios, iov;
    for (std::ostringstream* out : {&okc, &ios, &iov})
        out->imbue(std::locale::classic());
    okc << "2 " << items.size() << " images\nx\ny\n0 1 5\n0 1 5\n";
    ios << items.size() << "\n";
    for (const GeneratedItem& item : items) {
        okc << item.name << " " << item.x << " " << item.y << "\n";
        ios << item.x << " " << item.y << "\n";
        wxImage image(32, 32);
        image.SetRGB(wxRect(0, 0, 32, 32), item.red, item.green, item.blue);
        EXPECT_TRUE(image.SaveFile(folder.path("images/" + item.name), wxBITMAP_TYPE_PNG));
    }
    for (double from : sampleKeys) {
        for (double to : sampleKeys)
            iov << std::abs(from - to) << " ";
        iov << "\n";
    }
    folder.write(base + ".okc", okc.str());
    folder.write(base + ".ios", ios.str());
    if (!sampleKeys.empty())
        folder.write(base + ".iov", iov.str());
    return folder.path(base + ".okc");
}

// Items "0.png" to "5.png" (the name's number is the item index), whose distances to item 0
// grow: 0, 0.1, 0.2, 0.3, 0.5 and 0.9.
const std::vector<double> kSampleKeys = {0.0, 0.1, 0.2, 0.3, 0.5, 0.9};

std::vector<GeneratedItem> NumberedItems() {
    const unsigned char colours[][3] = {{220, 40, 40}, {240, 150, 30}, {230, 220, 40},
                                        {60, 180, 70}, {50, 110, 220}, {150, 60, 200}};
    std::vector<GeneratedItem> items;
    for (int i = 0; i < 6; ++i)
        items.push_back({std::to_string(i) + ".png", 0.2 + 0.3 * (i % 3), 0.3 + 0.4 * (i / 3),
                         colours[i][0], colours[i][1], colours[i][2]});
    return items;
}

// Item names out of order, some with numbers.
std::vector<GeneratedItem> FruitItems() {
    return {{"pear.png", 0.2, 0.5, 200, 200, 60},
            {"apple.png", 0.5, 0.5, 200, 40, 40},
            {"pear10.png", 0.2, 0.2, 200, 200, 60},
            {"fig.png", 0.8, 0.5, 120, 60, 120},
            {"pear9.png", 0.8, 0.2, 200, 200, 60}};
}

std::vector<std::string> Entries(const NameSearchBox* list) {
    std::vector<std::string> entries;
    for (std::size_t i = 0; i < list->count(); ++i)
        entries.push_back(list->name(i));
    return entries;
}

// The frame as the screen shows it.
wxImage CaptureFrame(wxWindow* window) {
    const wxRect rect = window->GetScreenRect();
    wxBitmap bitmap(rect.GetWidth(), rect.GetHeight());
    wxMemoryDC memory(bitmap);
    wxScreenDC screen;
    memory.Blit(0, 0, rect.GetWidth(), rect.GetHeight(), &screen, rect.GetX(), rect.GetY());
    memory.SelectObject(wxNullBitmap);
    return bitmap.ConvertToImage();
}

// The program started in file mode showing the image display, with its image control frame.
class ImageControlFrameTest : public testing::Test {
protected:
    void SetUp() override {
        StartInFileMode(session);
        database.start(*session.dataManager(), dataMode());
        ASSERT_TRUE(database.ready());
        SeedUnitRandom(17);
        frame = session.mainFrame();
        frame->setDisplayMode(DisplayMode::Image);
        control = dynamic_cast<ImageControlFrame*>(frame->imageControlFrame());
        ASSERT_NE(control, nullptr);
        ASSERT_TRUE(WaitUntilShownOnScreen(frame->canvas()));
        ASSERT_TRUE(WaitUntilShownOnScreen(control));
    }
    void TearDown() override {
        database.stop();
        delete frame;
        LetToolkitRun();
        session.stop();
    }
    virtual DataMode dataMode() const { return DataMode::FlatFiles; }

    DataManager& data() { return *session.dataManager(); }
    ImageLayout& layout() {
        return static_cast<ImageDisplay*>(session.modeManager()->display(DisplayMode::Image))
            ->layout();
    }
    void openNumbered() {
        ASSERT_TRUE(
            frame->openFile(WriteDataset(folder, "numbered", NumberedItems(), kSampleKeys)));
    }
    // The same files once more, as they are.
    void reopenNumbered() { ASSERT_TRUE(frame->openFile(folder.path("numbered.okc"))); }

    // The user's moves, sent as the controls send them.
    void scroll(wxSlider* slider, int value) {
        slider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    void choose(const std::string& name) {
        const std::vector<std::string> entries = Entries(control->sampleCombo());
        const auto found = std::find(entries.begin(), entries.end(), name);
        ASSERT_NE(found, entries.end()) << name;
        control->sampleCombo()->choose(static_cast<std::size_t>(found - entries.begin()));
    }
    void pickLayout(int choice) {
        wxRadioBox* radio = control->displayModeRadio();
        radio->SetSelection(choice);
        wxCommandEvent event(wxEVT_RADIOBOX, radio->GetId());
        event.SetInt(choice);
        event.SetEventObject(radio);
        radio->GetEventHandler()->ProcessEvent(event);
    }
    void press(wxButton* button) {
        wxCommandEvent event(wxEVT_BUTTON, button->GetId());
        event.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(event);
    }

    AppSession session;
    DataModeScope database;
    TempFolder folder;
    MainFrame* frame = nullptr;
    ImageControlFrame* control = nullptr;
};

// What reaches the items runs on flat files and on the embedded database alike.
class ImageControlFrameData : public ImageControlFrameTest,
                              public testing::WithParamInterface<DataMode> {
protected:
    DataMode dataMode() const override { return GetParam(); }
};

// Samples are drawn in the database only.
class ImageControlFrameInDatabase : public ImageControlFrameTest {
protected:
    DataMode dataMode() const override { return DataMode::EmbeddedDatabase; }
};

TEST_F(ImageControlFrameTest, IsAFittedLightGreyToolWindowBesideTheMainFrame) {
    EXPECT_EQ(control->GetTitle(), "Image Control");
    EXPECT_EQ(control->GetId(), MainFrame::ID_IMAGE_CONTROL_FRAME);
    EXPECT_EQ(control->GetParent(), frame);
    EXPECT_EQ(control->GetPosition(), wxPoint(700, 0));
    EXPECT_EQ(control->GetClientSize(), control->mainSizer()->GetMinSize());
    EXPECT_NE(control->GetSize(), wxSize(450, 700));
    EXPECT_EQ(control->GetBackgroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(control->GetForegroundColour(), wxColour(0, 0, 255));
    ASSERT_NE(control->GetMenuBar(), nullptr);
    EXPECT_EQ(control->GetMenuBar()->GetMenuCount(), 0u);
    ASSERT_NE(control->GetStatusBar(), nullptr);
    EXPECT_EQ(control->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(control->GetStatusBar()->GetStatusText(0), "No dataset open");

    // Each slider stands where its setting is: the thumbnails' half size 0.05, the distortion
    // 2, the item rainfall time 10; the threshold is the slider's own.
    struct SliderCase {
        wxSlider* slider;
        int maximum, value;
    };
    for (const SliderCase& c : {SliderCase{control->glyphSizeSlider(), 500, 92},
                                SliderCase{control->distortionSlider(), 1000, 250},
                                SliderCase{control->sampleSlider(), 1000, 0},
                                SliderCase{control->rainfallSlider(), 2000, 100}}) {
        SCOPED_TRACE(c.maximum);
        EXPECT_EQ(c.slider->GetParent(), control->controlPanel());
        EXPECT_TRUE(c.slider->HasFlag(wxSL_HORIZONTAL));
        EXPECT_EQ(c.slider->GetMin(), 0);
        EXPECT_EQ(c.slider->GetMax(), c.maximum);
        EXPECT_EQ(c.slider->GetValue(), c.value);
    }
    NameSearchBox* combo = control->sampleCombo();
    EXPECT_EQ(combo->GetId(), 307);
    EXPECT_EQ(combo->count(), 1u); // the empty entry: no dataset is open
    EXPECT_EQ(combo->text(), "");

    wxRadioBox* radio = control->displayModeRadio();
    EXPECT_EQ(radio->GetId(), 312);
    EXPECT_EQ(radio->GetLabel(), "Display Mode");
    EXPECT_EQ(radio->GetColumnCount(), 2u);
    std::vector<std::string> choices;
    for (unsigned i = 0; i < radio->GetCount(); ++i)
        choices.push_back(radio->GetString(i).utf8_string());
    EXPECT_THAT(choices, ElementsAre("Display All (MDS)", "Selected Only (Original)",
                                     "Selected Only (One by One)", "Selected Only (RE-MDS)",
                                     "Display All (Rainfall)", "Selected Only (Rainfall)"));
    EXPECT_EQ(radio->GetSelection(), 0);

    EXPECT_EQ(control->randomizeButton()->GetId(), 308);
    EXPECT_EQ(control->randomizeButton()->GetLabel(), "Randomize Layers");
    EXPECT_EQ(control->resampleButton()->GetId(), 313);
    EXPECT_EQ(control->resampleButton()->GetLabel(), "Resample");

    std::vector<std::string> boxes;
    for (wxWindow* child : control->controlPanel()->GetChildren()) {
        if (auto* box = dynamic_cast<wxStaticBox*>(child))
            boxes.push_back(box->GetLabel().utf8_string());
    }
    EXPECT_THAT(boxes, ElementsAre("Glyph Size", "Distortion Factor", "Search by Sample Image",
                                   "Rainfall Time Controller"));

    // Top to bottom: the two sliders side by side, the stretched buttons, the sample search
    // and the rainfall slider.
    const wxRect glyph = control->glyphSizeSlider()->GetRect();
    const wxRect distortion = control->distortionSlider()->GetRect();
    const wxRect randomize = control->randomizeButton()->GetRect();
    const wxRect resample = control->resampleButton()->GetRect();
    EXPECT_EQ(glyph.y, distortion.y);
    EXPECT_LT(glyph.GetRight(), distortion.x);
    EXPECT_LT(glyph.GetBottom(), randomize.y);
    EXPECT_EQ(randomize.y, resample.y);
    EXPECT_GE(resample.x - randomize.GetRight(), 10);
    EXPECT_GT(randomize.width, 5);
    EXPECT_EQ(randomize.width, resample.width);
    EXPECT_LT(randomize.GetBottom(), combo->GetRect().y);
    EXPECT_LT(combo->GetRect().GetBottom(), control->sampleSlider()->GetRect().y);
    EXPECT_LT(control->sampleSlider()->GetRect().GetBottom(), radio->GetRect().y);
    EXPECT_LT(radio->GetRect().GetBottom(), control->rainfallSlider()->GetRect().y);
}

TEST_P(ImageControlFrameData, AnOpenListsTheItemNamesSortedAndPutsTheLayoutChoiceBack) {
    control->displayModeRadio()->SetSelection(3);
    control->sampleCombo()->ChangeValue("typed");
    ASSERT_TRUE(frame->openFile(WriteDataset(folder, "fruit", FruitItems())));
    // As people order them: the numbers by their value.
    EXPECT_THAT(Entries(control->sampleCombo()),
                ElementsAre("", "apple.png", "fig.png", "pear.png", "pear9.png", "pear10.png"));
    EXPECT_EQ(control->sampleCombo()->text(), "");
    EXPECT_EQ(control->displayModeRadio()->GetSelection(), 0);

    // A frame made while the dataset is open lists its items at once.
    control->Close();
    LetToolkitRun();
    ASSERT_EQ(frame->imageControlFrame(), nullptr);
    frame->selectSampleImage("1.jpg"); // nothing to reach
    frame->showImageControlFrame();
    auto* fresh = dynamic_cast<ImageControlFrame*>(frame->imageControlFrame());
    ASSERT_NE(fresh, nullptr);
    control = fresh;
    EXPECT_THAT(Entries(fresh->sampleCombo()),
                ElementsAre("", "apple.png", "fig.png", "pear.png", "pear9.png", "pear10.png"));
}

TEST_F(ImageControlFrameTest, TheSizeAndDistortionSlidersSizeAndZoomTheThumbnails) {
    openNumbered();
    struct Case {
        wxSlider* slider;
        int value;
        float halfSize, zoom;
    };
    // The size runs from a few pixels (0.005) to half the picture (0.25), never 0.
    const Case cases[] = {
        {control->glyphSizeSlider(), 250, 0.1275f, 2.0f},
        {control->glyphSizeSlider(), 500, 0.25f, 2.0f},
        {control->distortionSlider(), 250, 0.25f, 2.0f},
        {control->distortionSlider(), 0, 0.25f, 1.0f},
        {control->distortionSlider(), 1000, 0.25f, 5.0f},
        {control->glyphSizeSlider(), 0, 0.005f, 5.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        scroll(c.slider, c.value);
        float halfWidth = 0, halfHeight = 0;
        layout().size(0, halfWidth, halfHeight);
        EXPECT_FLOAT_EQ(halfWidth, c.halfSize);
        EXPECT_FLOAT_EQ(halfHeight, c.halfSize);
        EXPECT_FLOAT_EQ(layout().zoom(), c.zoom);
    }
    // Another dataset starts at the default size, and the slider shows it.
    reopenNumbered();
    EXPECT_FLOAT_EQ(layout().halfSize(), 0.05f);
    EXPECT_EQ(control->glyphSizeSlider()->GetValue(), 92);
    EXPECT_EQ(control->distortionSlider()->GetValue(), 1000);
}

TEST_F(ImageControlFrameTest, EveryGlyphSizeSliderPositionDrawsEveryThumbnailWithinTheCanvas) {
    openNumbered();
    GlCanvas* canvas = frame->canvas();
    const std::vector<GeneratedItem> items = NumberedItems();
    auto pixel = [canvas](const wxImage& image, float x, float y) {
        const Point2d window = canvas->project(Point2d(x, y));
        const int column = static_cast<int>(window.x);
        const int row = image.GetHeight() - 1 - static_cast<int>(window.y);
        return wxColour(image.GetRed(column, row), image.GetGreen(column, row),
                        image.GetBlue(column, row));
    };
    scroll(control->glyphSizeSlider(), 0);
    const wxImage smallest = canvas->snapshot();
    const wxColour background(smallest.GetRed(0, 0), smallest.GetGreen(0, 0),
                              smallest.GetBlue(0, 0));
    for (int id = 0; id < static_cast<int>(items.size()); ++id) {
        float x, y, halfWidth, halfHeight;
        layout().position(id, x, y);
        layout().size(id, halfWidth, halfHeight);
        EXPECT_GE(canvas->project(Point2d(x + halfWidth, y)).x -
                      canvas->project(Point2d(x - halfWidth, y)).x,
                  4.0);
        const wxColour shown = pixel(smallest, x, y);
        EXPECT_NEAR(shown.Red(), items[id].red, 12) << id;
        EXPECT_NEAR(shown.Green(), items[id].green, 12) << id;
        EXPECT_NEAR(shown.Blue(), items[id].blue, 12) << id;
    }
    // At the right end thumbnails cover one another, but none covers the canvas's margins.
    scroll(control->glyphSizeSlider(), 500);
    const wxImage largest = canvas->snapshot();
    for (wxPoint corner : {wxPoint(0, 0), wxPoint(largest.GetWidth() - 1, largest.GetHeight() - 1)})
        EXPECT_EQ(wxColour(largest.GetRed(corner.x, corner.y), largest.GetGreen(corner.x, corner.y),
                           largest.GetBlue(corner.x, corner.y)),
                  background);
    float x, y;
    layout().position(0, x, y);
    EXPECT_NE(pixel(largest, x, y), background);
}

TEST_P(ImageControlFrameData, ASampleImageSelectsTheItemsWithinTheThreshold) {
    openNumbered();
    scroll(control->sampleSlider(), 351); // a threshold of 0.35; no sample yet
    EXPECT_TRUE(data().itemSelection()->empty());

    choose("0.png");
    EXPECT_EQ(data().sampleImage(), 0);
    EXPECT_EQ(layout().secondItem(), 0);
    EXPECT_THAT(*data().itemSelection(),
                ElementsAre(Pair(0, 0), Pair(1, 1), Pair(2, 2), Pair(3, 3)));

    choose(""); // the empty entry: no sample image
    EXPECT_EQ(data().sampleImage(), -1);
    EXPECT_EQ(layout().secondItem(), -1);
    EXPECT_TRUE(data().itemSelection()->empty());

    // A right click on a thumbnail reaches the frame through the main frame.
    frame->selectSampleImage("4.png");
    EXPECT_EQ(control->sampleCombo()->text(), "4.png");
    EXPECT_EQ(data().sampleImage(), 4);
    EXPECT_EQ(layout().secondItem(), 4);
    EXPECT_THAT(*data().itemSelection(), ElementsAre(Pair(2, 2), Pair(3, 1), Pair(4, 0)));
}

// The thumbnails stay made: with the image files gone, every item still shows its own.
TEST_P(ImageControlFrameData, ASampleImageAThresholdAndAViewSwitchReadNoImageAgain) {
    openNumbered();
    frame->canvas()->render();
    std::filesystem::remove_all(folder.path("images"));
    const auto everyThumbnailKept = [this] {
        TextureRecord texture;
        for (int id = 0; id < 6; ++id)
            if (!frame->canvas()->findImageTexture(TextureLayer::ImageThumbnails, id, texture))
                return false;
        return true;
    };
    ASSERT_TRUE(everyThumbnailKept());
    choose("0.png");
    EXPECT_TRUE(everyThumbnailKept()) << "a sample image";
    scroll(control->sampleSlider(), 201);
    EXPECT_TRUE(everyThumbnailKept()) << "a threshold";
    frame->setDisplayMode(DisplayMode::Var);
    frame->canvas()->render();
    frame->setDisplayMode(DisplayMode::Image);
    frame->canvas()->render();
    EXPECT_TRUE(everyThumbnailKept()) << "a view switch";
    EXPECT_TRUE(TakeInterceptedDialogs().empty()) << "no image missed";
}

// Names handed to the list to come later are asked for once, at the list's first use of
// whatever kind, and the list is then as if they had been set; a name shown is no use.
TEST_F(ImageControlFrameTest, NamesToComeAreAskedForOnceAtTheListsFirstUse) {
    NameSearchBox* list = control->sampleCombo();
    const std::vector<std::pair<const char*, std::function<void()>>> uses = {
        {"entries counted", [&] { list->count(); }},
        {"text typed", [&] { list->GetTextCtrl()->SetValue("b1"); }},
        {"list dropped down",
         [&] {
             list->Popup();
             LetToolkitRun();
             list->Dismiss();
             LetToolkitRun();
         }},
    };
    for (const auto& [use, first] : uses) {
        SCOPED_TRACE(use);
        int asked = 0;
        list->setNamesLater([&asked] {
            ++asked;
            return std::vector<std::string>{"b10.png", "b9.png"};
        });
        EXPECT_EQ(asked, 0);
        first();
        EXPECT_EQ(asked, 1);
        EXPECT_THAT(Entries(list), ElementsAre("", "b9.png", "b10.png"));
        list->GetTextCtrl()->SetValue("b1");
        EXPECT_EQ(list->matches().size(), 1u);
        EXPECT_EQ(asked, 1);
    }

    // A name shown, as each refresh of the frame shows one, leaves the names to come; they
    // are then matched against the name in the field.
    int asked = 0;
    list->setNamesLater([&asked] {
        ++asked;
        return std::vector<std::string>{"b10.png", "b9.png"};
    });
    list->showName("b9.png");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(list->chosenName(), "b9.png");
    ASSERT_EQ(list->matches().size(), 1u);
    EXPECT_EQ(list->name(list->matches()[0]), "b9.png");
    EXPECT_EQ(asked, 1);
}

// A list of 100,000 names, the dataset's six among them: typing part of a name brings the
// names that contain it, whatever their case, to the top of the list, and Enter picks the item;
// the list keeps every other name below them.
TEST_F(ImageControlFrameTest, ASampleImageIsFoundAmongAHundredThousandNamesByTyping) {
    openNumbered();
    NameSearchBox* list = control->sampleCombo();
    std::vector<std::string> names;
    for (int i = 0; i < 100000 - 6; ++i)
        names.push_back("photo-" + std::to_string(i) + ".jpg");
    for (const GeneratedItem& item : NumberedItems())
        names.push_back(item.name);
    list->setNames(names);
    ASSERT_EQ(list->count(), 100001u);
    EXPECT_EQ(list->name(0), "");
    const std::vector<std::string> entries = Entries(list);
    EXPECT_TRUE(std::is_sorted(entries.begin() + 1, entries.end(), NaturalLess));

    // Typing sends the text events a user's keys send.
    wxTextCtrl* field = list->GetTextCtrl();
    ASSERT_NE(field, nullptr);
    struct Case {
        const char* typed;
        std::size_t matches;
    };
    for (const Case& c :
         {Case{"", 100001}, Case{"4.PN", 1}, Case{"photo-9999", 5}, Case{"nothing like it", 0}}) {
        SCOPED_TRACE(c.typed);
        field->SetValue(c.typed);
        EXPECT_EQ(list->matches().size(), c.matches);
    }

    // The drop-down list shows the matches first, the first one ready for Enter, then every
    // other name in its order.
    field->SetValue("photo-9999");
    list->Popup();
    LetToolkitRun();
    auto* rows = dynamic_cast<wxListCtrl*>(list->GetPopupControl()->GetControl());
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->GetItemCount(), 100001);
    EXPECT_EQ(rows->GetItemText(0), "photo-9999.jpg");
    EXPECT_EQ(rows->GetItemText(4), "photo-99993.jpg");
    EXPECT_EQ(rows->GetItemText(5), "") << "the empty entry leads the others";
    EXPECT_EQ(rows->GetItemText(6), wxString::FromUTF8(entries[1]));
    EXPECT_EQ(rows->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED), 0);
    list->Dismiss();
    LetToolkitRun();

    // After a choice every name is still there to choose, the chosen one first.
    const std::string chosen = list->name(3);
    list->showName(chosen);
    list->Popup();
    LetToolkitRun();
    EXPECT_EQ(rows->GetItemCount(), 100001);
    EXPECT_EQ(rows->GetItemText(0), wxString::FromUTF8(chosen));
    list->Dismiss();
    LetToolkitRun();

    // Enter on a row of the list (as a double click) chooses its name.
    field->SetValue("5.p");
    list->Popup();
    LetToolkitRun();
    wxListEvent activated(wxEVT_LIST_ITEM_ACTIVATED, rows->GetId());
    activated.m_itemIndex = 0;
    activated.SetEventObject(rows);
    rows->GetEventHandler()->ProcessEvent(activated);
    LetToolkitRun();
    EXPECT_FALSE(list->IsPopupShown());
    EXPECT_EQ(list->text(), "5.png");
    EXPECT_EQ(data().sampleImage(), 5);

    scroll(control->sampleSlider(), 351);
    const auto pressEnter = [&] {
        wxCommandEvent enter(wxEVT_TEXT_ENTER, field->GetId());
        enter.SetEventObject(field);
        field->GetEventHandler()->ProcessEvent(enter);
    };
    field->SetValue("nothing like it");
    pressEnter();
    EXPECT_EQ(data().sampleImage(), 5) << "no match: the choice stays";

    field->SetValue("3.P");
    pressEnter();
    EXPECT_EQ(list->text(), "3.png");
    EXPECT_EQ(data().sampleImage(), 3);
    EXPECT_EQ(layout().secondItem(), 3);
    EXPECT_FALSE(data().itemSelection()->empty());

    field->SetValue(""); // the empty entry clears the choice
    pressEnter();
    EXPECT_EQ(data().sampleImage(), -1);
    EXPECT_TRUE(data().itemSelection()->empty());
}

TEST_P(ImageControlFrameData, TheSampleSliderSelectsOncePerValueAndLaysTheSelectionOut) {
    openNumbered();
    choose("0.png");
    RankMap& selection = *data().itemSelection();
    EXPECT_THAT(selection, ElementsAre(Pair(0, 0))); // threshold -0.001: the sample alone

    // The first event of the frame runs whatever its value; the same value again does not.
    selection.clear();
    scroll(control->sampleSlider(), 0);
    EXPECT_THAT(selection, ElementsAre(Pair(0, 0)));
    selection.clear();
    scroll(control->sampleSlider(), 0);
    EXPECT_TRUE(selection.empty());

    // "Display All (MDS)": a selection, the positions stay.
    const PositionMap before = data().itemPositions();
    ASSERT_EQ(before.size(), 6u);
    scroll(control->sampleSlider(), 151);
    EXPECT_THAT(selection, ElementsAre(Pair(0, 0), Pair(1, 1)));
    EXPECT_EQ(data().itemPositions().size(), before.size());
    EXPECT_EQ(data().itemPositions().at(5).x, before.at(5).x);

    // "Selected Only (One by One)": the selection on a grid, by rank.
    pickLayout(2);
    scroll(control->sampleSlider(), 351);
    std::vector<std::pair<int, Point2d>> grid(data().itemPositions().begin(),
                                              data().itemPositions().end());
    ASSERT_EQ(grid.size(), 4u);
    const double expected[][2] = {{0.25, 0.25}, {0.75, 0.25}, {0.25, 0.75}, {0.75, 0.75}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(grid[i].first, i);
        EXPECT_FLOAT_EQ(grid[i].second.x, expected[i][0]);
        EXPECT_FLOAT_EQ(grid[i].second.y, expected[i][1]);
    }

    // "Selected Only (RE-MDS)": the selection scaled on its own.
    pickLayout(3);
    scroll(control->sampleSlider(), 251);
    std::vector<int> placed;
    for (const auto& entry : data().itemPositions())
        placed.push_back(entry.first);
    EXPECT_THAT(placed, ElementsAre(0, 1, 2));
}

TEST_P(ImageControlFrameData, TheRainfallSliderSetsTheRainfallTimeInRainfallLayoutsOnly) {
    openNumbered();
    choose("0.png");
    const PositionMap before = data().itemPositions();
    ASSERT_EQ(before.size(), 6u);
    scroll(control->rainfallSlider(), 1000);
    EXPECT_EQ(data().itemPositions().at(4).y, before.at(4).y);

    // Item i falls to (1 - d)^2 times (time / 100)^2 below the sample, d its distance.
    for (auto [choice, rainfallLayout] :
         {std::pair{4, ItemLayout::Rainfall}, std::pair{5, ItemLayout::SelectedRainfall}}) {
        pickLayout(choice);
        ASSERT_EQ(data().itemLayout(), rainfallLayout);
        for (int value : {1000, 500}) {
            SCOPED_TRACE(value);
            scroll(control->rainfallSlider(), value);
            const double scale = (value / 1000.0) * (value / 1000.0);
            const PositionMap& positions = data().itemPositions();
            ASSERT_EQ(positions.size(), 6u);
            EXPECT_EQ(positions.at(0).x, 0.5);
            EXPECT_EQ(positions.at(0).y, 1.0);
            for (int i = 1; i < 6; ++i)
                EXPECT_NEAR(positions.at(i).y, (1 - kSampleKeys[i]) * (1 - kSampleKeys[i]) * scale,
                            1e-5);
        }
    }
}

TEST_P(ImageControlFrameData, TheDisplayModeSetsTheItemLayoutOrAsksForASampleImage) {
    pickLayout(3); // no dataset: back to the first choice, silently
    EXPECT_EQ(control->displayModeRadio()->GetSelection(), 0);

    openNumbered();
    pickLayout(2);
    EXPECT_EQ(data().itemLayout(), ItemLayout::SelectedGrid);
    EXPECT_EQ(layout().layoutMode(), ItemLayout::SelectedGrid);
    EXPECT_TRUE(layout().filterActive());
    // Without a selection the layout of the selected items has nothing to show, and says so.
    LetToolkitRun();
    std::vector<InterceptedDialog> empty = TakeInterceptedDialogs();
    ASSERT_EQ(empty.size(), 1u);
    EXPECT_THAT(empty[0].message, HasSubstr("no item is selected"));

    pickLayout(4); // a rainfall needs a sample image
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].className, "wxMessageDialog");
    EXPECT_EQ(shown[0].title, "");
    EXPECT_EQ(shown[0].message, "Please select a sample image");
    EXPECT_EQ(control->displayModeRadio()->GetSelection(), 2);
    EXPECT_EQ(data().itemLayout(), ItemLayout::SelectedGrid);
    EXPECT_EQ(layout().layoutMode(), ItemLayout::SelectedGrid);

    choose("1.png");
    struct Case {
        int choice;
        ItemLayout layout;
        bool filtered;
    };
    for (const Case& c :
         {Case{4, ItemLayout::Rainfall, false}, Case{5, ItemLayout::SelectedRainfall, true},
          Case{0, ItemLayout::All, false}}) {
        SCOPED_TRACE(c.choice);
        pickLayout(c.choice);
        EXPECT_EQ(data().itemLayout(), c.layout);
        EXPECT_EQ(layout().layoutMode(), c.layout);
        EXPECT_EQ(layout().filterActive(), c.filtered);
    }
    // Cancelled under the progress dialog, a scaling of the items puts the choice back.
    pickLayout(4);
    std::filesystem::remove(folder.path("numbered.ios"));
    RecordingFeedback feedback;
    feedback.answerUpdates(false);
    const double delay = DeferredProgress::defaultDelay();
    DeferredProgress::setDefaultDelay(0); // the dialog of this short scaling at once
    pickLayout(0);
    DeferredProgress::setDefaultDelay(delay);
    EXPECT_EQ(control->displayModeRadio()->GetSelection(), 4);
    EXPECT_EQ(data().itemLayout(), ItemLayout::Rainfall);
    EXPECT_EQ(layout().layoutMode(), ItemLayout::Rainfall);
    EXPECT_FALSE(folder.has("numbered.ios"));
}

TEST_F(ImageControlFrameTest, RandomizeLayersGivesTheThumbnailsNewRandomDepths) {
    openNumbered();
    layout().setDepthMode(GlyphLayout::DepthMode::Fixed);
    layout().clearDepths();
    EXPECT_EQ(layout().depth(0), -1.0f);

    press(control->randomizeButton());
    const float depth = layout().depth(0);
    EXPECT_NE(depth, -1.0f);
    EXPECT_GE(depth, -1.5f);
    EXPECT_LT(depth, -0.5f);
}

TEST_P(ImageControlFrameData, ResampleDrawsANewWindowRefillsTheListAndKeepsTheLayout) {
    openNumbered();
    choose("0.png");
    pickLayout(2);
    QuerySettings& settings = *data().querySettings();
    settings.setSampleSize(3); // half of the six items
    const double low = settings.windowLow();
    control->sampleCombo()->setNames({"stale.png"});

    press(control->resampleButton());
    EXPECT_NE(settings.windowLow(), low);
    EXPECT_NEAR(settings.windowHigh() - settings.windowLow(), 0.5, 1e-12);
    EXPECT_THAT(Entries(control->sampleCombo()),
                ElementsAre("", "0.png", "1.png", "2.png", "3.png", "4.png", "5.png"));
    EXPECT_EQ(control->displayModeRadio()->GetSelection(), 2);
    EXPECT_EQ(data().itemLayout(), ItemLayout::SelectedGrid);
}

// A layout of the selected items, after a new sample that left the sample item out: the empty
// canvas says why once the paint is over, and once only.
TEST_F(ImageControlFrameInDatabase, ASampleItemOutsideTheCurrentSampleIsToldOfOnce) {
    openNumbered();
    choose("0.png"); // selects the sample item alone
    pickLayout(1);
    data().querySettings()->setSampleSize(2);
    data().setSampling(true);
    auto sampleShown = [this] { return data().itemNames().rowOfId(0) != ItemNames::npos; };
    std::vector<InterceptedDialog> shown;
    for (int i = 0; i < 100; ++i) {
        TakeInterceptedDialogs();
        press(control->resampleButton());
        LetToolkitRun();
        shown = TakeInterceptedDialogs();
        if (!sampleShown() && !data().itemNames().empty())
            break;
    }
    ASSERT_FALSE(sampleShown());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].message, "The image display shows no item: the sample item is not in the "
                                "current sample: turn sampling off or resample.");

    frame->canvas()->render();
    frame->canvas()->render();
    LetToolkitRun();
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
}

TEST_F(ImageControlFrameTest, AClosedFrameComesBackWithItsSlidersAtTheSettingsInForce) {
    openNumbered();
    scroll(control->glyphSizeSlider(), 300);
    scroll(control->distortionSlider(), 600);
    scroll(control->sampleSlider(), 351);
    pickLayout(1);
    LetToolkitRun();
    EXPECT_EQ(TakeInterceptedDialogs().size(), 1u) << "no item is selected";
    control->Close();
    LetToolkitRun();
    ASSERT_EQ(frame->imageControlFrame(), nullptr);

    frame->showImageControlFrame();
    auto* fresh = dynamic_cast<ImageControlFrame*>(frame->imageControlFrame());
    ASSERT_NE(fresh, nullptr);
    control = fresh;
    EXPECT_EQ(fresh->glyphSizeSlider()->GetValue(), 300);
    EXPECT_EQ(fresh->distortionSlider()->GetValue(), 600);
    // Every control shows the choice in force.
    EXPECT_EQ(fresh->sampleSlider()->GetValue(), 351);
    EXPECT_EQ(fresh->displayModeRadio()->GetSelection(), 1);
    EXPECT_EQ(data().itemLayout(), ItemLayout::Selected); // the data manager keeps its settings
    EXPECT_EQ(layout().layoutMode(), ItemLayout::Selected);

    // Its sample slider has handled no value yet: the old frame's last one runs again.
    choose("0.png");
    data().itemSelection()->clear();
    fresh->sampleSlider()->SetValue(351);
    fresh->applySlider(fresh->sampleSlider());
    EXPECT_EQ(data().itemSelection()->size(), 4u);
}

// Opening another dataset while a layout of selected items is applied: the data manager starts
// the new one at layout 0 and the layout choice shows "Display All (MDS)", so the image display
// must show all the new items too, not the (empty) selection.
TEST_P(ImageControlFrameData, AnotherDatasetOpenedAfterALayoutOfSelectedItemsShowsAllItems) {
    openNumbered();
    choose("0.png");
    pickLayout(2);
    ASSERT_TRUE(layout().filterActive());

    reopenNumbered();
    EXPECT_EQ(data().itemLayout(), ItemLayout::All);
    EXPECT_EQ(control->displayModeRadio()->GetSelection(), 0);
    EXPECT_EQ(layout().layoutMode(), ItemLayout::All);
    EXPECT_FALSE(layout().filterActive());
    // Each thumbnail's colour at its item's place.
    const wxImage picture = frame->canvas()->snapshot();
    ASSERT_TRUE(picture.IsOk());
    for (const GeneratedItem& item : NumberedItems()) {
        SCOPED_TRACE(item.name);
        const Point2d window = frame->canvas()->project(Point2d(item.x, item.y));
        const int column = static_cast<int>(window.x);
        const int row = picture.GetHeight() - 1 - static_cast<int>(window.y);
        EXPECT_NEAR(picture.GetRed(column, row), item.red, 2);
        EXPECT_NEAR(picture.GetGreen(column, row), item.green, 2);
        EXPECT_NEAR(picture.GetBlue(column, row), item.blue, 2);
    }
}

TEST_F(ImageControlFrameTest, Screenshot) {
    openNumbered();
    scroll(control->sampleSlider(), 351);
    scroll(control->glyphSizeSlider(), 120);
    scroll(control->distortionSlider(), 500);
    frame->selectSampleImage("0.png");
    pickLayout(4);
    scroll(control->rainfallSlider(), 1000);
    // Long enough for the toolkit's animated check of the radio button to end.
    for (int i = 0; i < 30; ++i) {
        LetToolkitRun();
        wxMilliSleep(20);
    }

    const wxImage shot = CaptureFrame(control);
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(shot.GetSize(), control->GetScreenRect().GetSize());
    EXPECT_TRUE(SaveScreenshot(shot, "image-control"));
    EXPECT_TRUE(SaveScreenshot(CaptureWindow(frame, frame->canvas()), "image-control-display"));
}

INSTANTIATE_TEST_SUITE_P(BothDataModes, ImageControlFrameData, AllDataModes(), DataModeName);

} // namespace
