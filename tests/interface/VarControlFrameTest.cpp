// The "VaR Control" tool window in the running program, on flat files and on the embedded
// database: its look, its lists filled from a dataset, each group of controls reaching the data
// manager or the VaR display, and what the size sliders and the mask do to the canvas's pixels.
// Saves a picture for a person to look at: build/screenshots/var-control.png (and
// var-control-database.png).
#include "AppTestSupport.h"
#include "DatabaseModeSupport.h"
#include "InterfaceTestSupport.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/QuerySettings.h"
#include "display/DisplayMode.h"
#include "display/ModeManager.h"
#include "display/VarDisplay.h"
#include "interface/AppSession.h"
#include "interface/MainFrame.h"
#include "interface/NameSearchBox.h"
#include "interface/VarControlFrame.h"
#include "interface/grcanvas/GlCanvas.h"
#include "manager/DataManager.h"
#include "support/GuiTest.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/menu.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <clocale>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The program started in a data mode, showing the VaR display with its control frame.
class VarControlFrameTest : public testing::TestWithParam<DataMode> {
protected:
    void SetUp() override {
        StartInFileMode(session);
        database.start(*session.dataManager(), GetParam());
        ASSERT_TRUE(database.ready());
        main = session.mainFrame();
        ASSERT_TRUE(WaitUntilShownOnScreen(main->canvas()));
        control = dynamic_cast<VarControlFrame*>(main->varControlFrame());
        ASSERT_NE(control, nullptr) << "start-up shows the VaR display with its control frame";
        ASSERT_TRUE(WaitUntilShownOnScreen(control));
    }
    void TearDown() override {
        database.stop();
        session.dataManager()->reset(); // while the canvas is still there
        delete main;
        LetToolkitRun();
        session.stop();
    }

    // A copy, so that the database's side files land in the temporary folder.
    void openCars() {
        if (!folder.has("cars.okc"))
            std::filesystem::copy(SampleDataset("cars.okc"), folder.path("cars.okc"));
        ASSERT_TRUE(main->openFile(folder.path("cars.okc")));
        LetToolkitRun();
    }
    DataManager& data() { return *session.dataManager(); }
    VarLayout& layout() {
        return static_cast<VarDisplay*>(session.modeManager()->display(DisplayMode::Var))->layout();
    }

    // What the toolkit sends when the user changes the control.
    static void Send(wxWindow* control, wxEventType type) {
        wxCommandEvent event(type, control->GetId());
        event.SetEventObject(control);
        control->GetEventHandler()->ProcessEvent(event);
    }
    static void Choose(wxRadioBox* radio, int selection) {
        radio->SetSelection(selection);
        Send(radio, wxEVT_RADIOBOX);
    }
    static void Choose(wxRadioBox* radio, const char* label) {
        const int selection = radio->FindString(label, true);
        ASSERT_NE(selection, wxNOT_FOUND) << label;
        Choose(radio, selection);
    }
    static void Choose(NameSearchBox* list, const std::string& name) {
        const std::vector<std::string> entries = Entries(list);
        const auto found = std::find(entries.begin(), entries.end(), name);
        ASSERT_NE(found, entries.end()) << name;
        list->choose(static_cast<std::size_t>(found - entries.begin()));
    }
    static void Drag(wxSlider* slider, int value) {
        slider->SetValue(value);
        wxScrollEvent event(wxEVT_SCROLL_THUMBTRACK, slider->GetId(), value, wxHORIZONTAL);
        event.SetEventObject(slider);
        slider->GetEventHandler()->ProcessEvent(event);
    }
    std::vector<std::string> SelectedNames() {
        std::vector<std::string> names;
        if (const DimensionSet* selected = data().selectedDimensions())
            for (int i = 0; i < selected->count(); ++i)
                names.push_back(selected->at(i)->name());
        return names;
    }
    wxRadioBox* RadioBox(int id) const {
        return dynamic_cast<wxRadioBox*>(control->FindWindow(id));
    }
    static std::vector<std::string> Entries(const NameSearchBox* list) {
        std::vector<std::string> entries;
        for (std::size_t i = 0; i < list->count(); ++i)
            entries.push_back(list->name(i));
        return entries;
    }
    // The main canvas's frame with the glyphs and their frames alone, without labels.
    wxImage glyphsDrawn() {
        Choose(RadioBox(VarControlFrame::ID_LABELING_MODE), 1);
        return main->canvas()->snapshot();
    }
    // The framebuffer pixel (column, row from the top) of a world point.
    wxPoint pixelOf(const wxImage& image, double x, double y) {
        const Point2d window = main->canvas()->project(Point2d(x, y));
        return wxPoint(static_cast<int>(window.x),
                       image.GetHeight() - 1 - static_cast<int>(window.y));
    }
    static int Brightness(const wxImage& image, wxPoint at) {
        return image.GetRed(at.x, at.y) + image.GetGreen(at.x, at.y) + image.GetBlue(at.x, at.y);
    }
    static bool Differ(const wxImage& a, const wxImage& b, wxPoint at, int by) {
        return std::abs(a.GetRed(at.x, at.y) - b.GetRed(at.x, at.y)) > by ||
               std::abs(a.GetGreen(at.x, at.y) - b.GetGreen(at.x, at.y)) > by ||
               std::abs(a.GetBlue(at.x, at.y) - b.GetBlue(at.x, at.y)) > by;
    }
    static bool Same(const wxImage& a, const wxImage& b) {
        return a.GetSize() == b.GetSize() &&
               std::equal(a.GetData(), a.GetData() + 3 * a.GetWidth() * a.GetHeight(), b.GetData());
    }

    AppSession session;
    DataModeScope database;
    TempFolder folder;
    MainFrame* main = nullptr;
    VarControlFrame* control = nullptr;
};

TEST_P(VarControlFrameTest, IsAGreyToolWindowBesideTheMainFrameFittedToItsControls) {
    EXPECT_EQ(control->GetTitle(), "VaR Control");
    EXPECT_EQ(control->GetId(), MainFrame::ID_VAR_CONTROL_FRAME);
    EXPECT_EQ(control->GetParent(), main);
    EXPECT_EQ(control->GetPosition(), wxPoint(700, 0));
    EXPECT_EQ(control->GetClientSize(), control->mainSizer()->GetMinSize());
    EXPECT_NE(control->GetSize(), wxSize(450, 900));
    EXPECT_EQ(control->GetBackgroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(control->GetForegroundColour(), wxColour(0, 0, 255));
    ASSERT_NE(control->GetMenuBar(), nullptr);
    EXPECT_EQ(control->GetMenuBar()->GetMenuCount(), 0u);
    ASSERT_NE(control->GetStatusBar(), nullptr);
    EXPECT_EQ(control->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(control->GetStatusBar()->GetStatusText(0), "No dataset open");

    // Each slider stands where its setting is: the glyphs' half size 0.05, the distortion 2,
    // the mask opaque, the rainfall time 10; the threshold is the slider's own.
    const std::pair<wxSlider*, int> sliders[] = {{control->sizeSlider(), 184},
                                                 {control->thresholdSlider(), 0},
                                                 {control->distortionSlider(), 250},
                                                 {control->transparencySlider(), 0},
                                                 {control->rainfallSlider(), 100}};
    for (const auto& [slider, value] : sliders) {
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 1000);
        EXPECT_EQ(slider->GetValue(), value);
    }
    EXPECT_EQ(control->sampleSizeText()->GetValue(), "500");
    EXPECT_FALSE(control->increasingOrderCheck()->GetValue());
    EXPECT_EQ(control->colorButton()->GetBackgroundColour(), wxColour(0, 0, 0)); // the mask's
    EXPECT_EQ(control->glyphStyleRadio()->GetCount(), 5u);
    EXPECT_EQ(control->selectionModeRadio()->GetString(1), "Distinct to sample    ");
    for (int id : {402, 403, 407, 408, 411, 412, 413, 414, 415, 417, 419, 420, 421, 422, 423})
        EXPECT_NE(control->FindWindow(id), nullptr) << id;
    for (int id : {401, 409, 410, 416, 418})
        EXPECT_EQ(control->FindWindow(id), nullptr) << id;
}

TEST_P(VarControlFrameTest, AnOpenFillsTheDimensionListsInAlphabeticalOrderAfterAnEmptyEntry) {
    openCars();
    const std::vector<std::string> expected{
        "",       "Acceleration",  "Cylinders", "Displacement", "Horsepower", "Miles_per_Gallon",
        "Origin", "Weight_in_lbs", "Year"};
    for (NameSearchBox* list : {control->sampleCombo(), control->orderCombo(),
                                control->maskDimensionCombo(), control->rainfallCombo()})
        EXPECT_EQ(Entries(list), expected);
    // The open sorts the glyphs' items by the most central dimension, which the order list shows.
    EXPECT_EQ(control->orderCombo()->text(), "Cylinders");
    for (NameSearchBox* list :
         {control->sampleCombo(), control->maskDimensionCombo(), control->rainfallCombo()})
        EXPECT_EQ(list->text(), "");
    EXPECT_EQ(control->maskValueCombo()->count(), 0u);
    EXPECT_EQ(control->GetStatusBar()->GetStatusText(0), "Ready");
}

TEST_P(VarControlFrameTest, AFailedOpenLeavesTheFrameShowingThatNoDatasetIsOpen) {
    openCars();
    Choose(control->sampleCombo(), "Horsepower");
    Choose(control->maskDimensionCombo(), "Origin");
    Drag(control->sizeSlider(), 700);
    EXPECT_FALSE(main->openFile(folder.path("missing.okc")));
    EXPECT_EQ(TakeInterceptedDialogs().size(), 1u); // "File open failed"
    for (NameSearchBox* list : {control->sampleCombo(), control->orderCombo(),
                                control->maskDimensionCombo(), control->rainfallCombo()}) {
        EXPECT_EQ(Entries(list), std::vector<std::string>{""});
        EXPECT_EQ(list->text(), "");
    }
    EXPECT_EQ(control->maskValueCombo()->count(), 0u);
    EXPECT_EQ(control->sizeSlider()->GetValue(), 184);
    EXPECT_EQ(control->GetStatusBar()->GetStatusText(0), "No dataset open");
}

TEST_P(VarControlFrameTest, SlidersSetTheGlyphSizeDistortionAndMaskTransparency) {
    openCars();
    // The size runs from a few pixels (0.005) to half the picture (0.25), never 0.
    for (const auto& [position, halfSize] :
         {std::pair{0, 0.005f}, std::pair{500, 0.1275f}, std::pair{1000, 0.25f}}) {
        Drag(control->sizeSlider(), position);
        float halfWidth = 0, halfHeight = 0;
        layout().size(0, halfWidth, halfHeight);
        EXPECT_FLOAT_EQ(halfWidth, halfSize) << position;
    }
    // The distortion enlarges a selected glyph from its own size at the left end (never
    // hiding it) to five times that at the right end.
    layout().select(0);
    for (const auto& [position, zoom] :
         {std::pair{0, 1.0f}, std::pair{1000, 5.0f}, std::pair{300, 2.2f}}) {
        Drag(control->distortionSlider(), position);
        EXPECT_FLOAT_EQ(layout().zoom(), zoom) << position;
        float halfWidth = 0, halfHeight = 0;
        layout().size(0, halfWidth, halfHeight);
        EXPECT_FLOAT_EQ(halfWidth, zoom * layout().halfSize()) << position;
    }
    Drag(control->transparencySlider(), 0);
    EXPECT_FLOAT_EQ(layout().maskTransparency(), 1.0f);
    Drag(control->transparencySlider(), 1000);
    EXPECT_FLOAT_EQ(layout().maskTransparency(), 0.0f);

    // Another dataset starts at the default size, which the slider shows; the rest stays.
    openCars();
    EXPECT_FLOAT_EQ(layout().halfSize(), 0.05f);
    EXPECT_EQ(control->sizeSlider()->GetValue(), 184);
    EXPECT_EQ(control->distortionSlider()->GetValue(), 300);
    EXPECT_EQ(control->transparencySlider()->GetValue(), 1000);
}

TEST_P(VarControlFrameTest, EverySizeSliderPositionDrawsEveryGlyphWithinTheCanvas) {
    openCars();
    const int dimensions = data().dimensions()->count();
    for (int position : {0, 1000}) {
        SCOPED_TRACE(position);
        Drag(control->sizeSlider(), position);
        const wxImage image = glyphsDrawn();
        // At the left end a glyph is still a few pixels wide, and drawn: its centre is not
        // the black background.
        for (int id = 0; id < dimensions; ++id) {
            float x, y, halfWidth, halfHeight;
            layout().position(id, x, y);
            layout().size(id, halfWidth, halfHeight);
            EXPECT_GE(pixelOf(image, x + halfWidth, y).x - pixelOf(image, x - halfWidth, y).x, 4);
            EXPECT_GT(Brightness(image, pixelOf(image, x, y)), 30) << id;
        }
        // At the right end glyphs cover one another but no glyph covers the canvas: its
        // margins stay black.
        for (wxPoint corner : {wxPoint(0, 0), wxPoint(image.GetWidth() - 1, image.GetHeight() - 1)})
            EXPECT_EQ(Brightness(image, corner), 0);
    }
}

TEST_P(VarControlFrameTest, AMaskValueTintsTheOtherItemsAndClearingItRestoresThePixels) {
    openCars();
    Drag(control->sizeSlider(), 300);
    const int shown = 0; // in front of every other glyph
    layout().raise(shown);
    const wxImage plain = glyphsDrawn();
    control->applyMaskColor(wxColour(255, 0, 0));
    Choose(control->maskDimensionCombo(), "Origin");
    EXPECT_TRUE(Same(main->canvas()->snapshot(), plain)) << "a dimension without a value";

    Choose(control->maskValueCombo(), "USA(245)");
    const wxImage masked = main->canvas()->snapshot();
    // 147 of the 392 cars are not American: of the glyph's 20 x 20 texels, 147 turn red. The
    // others keep their colour, less what the filtering of the texture blends in from a red
    // neighbour.
    float x, y, halfWidth, halfHeight;
    layout().position(shown, x, y);
    layout().size(shown, halfWidth, halfHeight);
    const auto reddish = [](const wxImage& image, wxPoint at) {
        return image.GetRed(at.x, at.y) > 180 && image.GetGreen(at.x, at.y) < 100 &&
               image.GetBlue(at.x, at.y) < 100;
    };
    int turnedRed = 0, changedOtherwise = 0;
    for (int row = 0; row < 20; ++row) {
        for (int column = 0; column < 20; ++column) {
            const wxPoint texel = pixelOf(masked, x - halfWidth + (column + 0.5) * halfWidth / 10,
                                          y - halfHeight + (row + 0.5) * halfHeight / 10);
            if (reddish(masked, texel) && !reddish(plain, texel))
                ++turnedRed;
            else if (Differ(masked, plain, texel, 60))
                ++changedOtherwise;
        }
    }
    EXPECT_NEAR(turnedRed, 147, 5);
    EXPECT_EQ(changedOtherwise, 0);

    Drag(control->transparencySlider(), 1000); // a mask of transparency 0 shows nothing
    EXPECT_TRUE(Same(main->canvas()->snapshot(), plain));
    Drag(control->transparencySlider(), 0);
    EXPECT_FALSE(Same(main->canvas()->snapshot(), plain));
    Choose(control->maskValueCombo(), ""); // the empty entry clears the value
    EXPECT_TRUE(Same(main->canvas()->snapshot(), plain));
}

TEST_P(VarControlFrameTest, ManualSelectionRelabelsTheSampleRowAndTogglesTheChosenDimension) {
    openCars();
    Choose(control->sampleCombo(), "Horsepower");
    const int horsepower = data().dimensionIndexByName("Horsepower");
    EXPECT_EQ(data().sampleDimension(), horsepower);
    EXPECT_EQ(layout().secondItem(), horsepower);

    Choose(control->selectionModeRadio(), "Manual");
    EXPECT_EQ(control->sampleLabel()->GetLabel(), "Select Dimension");
    EXPECT_EQ(data().selectionMode(), SelectionMode::Manual);
    const std::vector<std::string> before = SelectedNames();
    Drag(control->thresholdSlider(), 900); // no effect in manual mode
    EXPECT_EQ(SelectedNames(), before);

    Choose(control->sampleCombo(), "Weight_in_lbs");
    EXPECT_EQ(layout().secondItem(), -1);
    EXPECT_NE(SelectedNames(), before);
    Choose(control->sampleCombo(), "Weight_in_lbs");
    EXPECT_EQ(SelectedNames(), before);

    Choose(control->selectionModeRadio(), 0);
    EXPECT_EQ(control->sampleLabel()->GetLabel(), "Sample Dimension");
    EXPECT_EQ(control->sampleCombo()->GetValue(), "Horsepower");
}

TEST_P(VarControlFrameTest, TheVarDisplaysSelectionsReachTheSampleAndOrderLists) {
    openCars();
    main->selectSampleDimension("Cylinders");
    EXPECT_EQ(control->sampleCombo()->GetValue(), "Cylinders");
    EXPECT_EQ(data().sampleDimension(), data().dimensionIndexByName("Cylinders"));
    main->selectOrderDimension("Weight_in_lbs");
    EXPECT_EQ(control->orderCombo()->GetValue(), "Weight_in_lbs");
    EXPECT_EQ(data().querySettings()->sortDimension(),
              data().dimensionIndexByName("Weight_in_lbs"));
}

TEST_P(VarControlFrameTest, RadioBoxesSetTheLayoutSamplingAndGlyphStyle) {
    openCars();
    Choose(RadioBox(VarControlFrame::ID_DIMENSION_LAYOUT), 2);
    EXPECT_EQ(data().dimensionLayout(), DimensionLayout::Treemap);
    EXPECT_EQ(layout().layoutMode(), DimensionLayout::Treemap);

    Choose(RadioBox(VarControlFrame::ID_SAMPLING_MODE), 1);
    EXPECT_TRUE(data().querySettings()->samplingOn());

    control->increasingOrderCheck()->SetValue(true);
    Send(control->increasingOrderCheck(), wxEVT_CHECKBOX);
    EXPECT_TRUE(data().querySettings()->ascending());

    Choose(control->glyphStyleRadio(), "Histogram");
    EXPECT_EQ(control->orderLabel()->GetLabel(), "Time Dimension");
    EXPECT_FALSE(control->increasingOrderCheck()->IsEnabled());
    EXPECT_EQ(control->orderCombo()->GetValue(), "Year") << "the first date dimension";
    Choose(control->glyphStyleRadio(), "Scatterplot");
    EXPECT_EQ(control->orderLabel()->GetLabel(), "X Dimension");
    Choose(control->glyphStyleRadio(), "Pixel-Spiral");
    EXPECT_EQ(control->orderLabel()->GetLabel(), "Order Dimension");
    EXPECT_TRUE(control->increasingOrderCheck()->IsEnabled());
    EXPECT_TRUE(control->increasingOrderCheck()->GetValue());
}

// A refused text says why in the status bar and the field shows the size in force again.
TEST_P(VarControlFrameTest, TheSampleSizeTakesOnlyAPositiveNumberAndSaysWhyItRefusesOne) {
    openCars();
    QuerySettings& settings = *data().querySettings();
    const struct {
        const char* text;
        int size;
        bool refused;
    } cases[] = {{"200", 200, false},       {"0", 200, true},
                 {"-5", 200, true},         {"abc", 200, true},
                 {"120 items", 120, false}, {"99999999999999999999", 2147483647, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        control->sampleSizeText()->ChangeValue(c.text);
        Send(control->sampleSizeText(), wxEVT_TEXT_ENTER);
        EXPECT_EQ(settings.sampleSize(), c.size);
        EXPECT_EQ(control->sampleSizeText()->GetValue(), std::to_string(c.size));
        const std::string status = control->GetStatusBar()->GetStatusText(0).utf8_string();
        if (c.refused)
            EXPECT_EQ(status, "The sample size must be a whole number above 0: \"" +
                                  std::string(c.text) + "\" was not taken; it stays " +
                                  std::to_string(c.size) + ".");
        else
            EXPECT_EQ(status, "Ready");
    }
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
}

TEST_P(VarControlFrameTest, MaskingListsTheValuesOfANominalDimensionAndTakesTheValueText) {
    openCars();
    NameSearchBox* values = control->maskValueCombo();
    values->setNames({"stale(1)"});
    Choose(control->maskDimensionCombo(), "Horsepower");
    EXPECT_EQ(values->count(), 0u) << "a numeric dimension has no values";

    // The entry without its count is the mask value, read back as UTF-8 whatever the process
    // locale: under "C" too.
    const std::string locale = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    const std::pair<const char*, const char*> cases[] = {{"red(12)", "red"},
                                                         {"a(b)(3)", "a(b)"},
                                                         {"plain", "plain"},
                                                         {"gr\xc3\xbcn(3)", "gr\xc3\xbcn"}};
    values->setNames({cases[0].first, cases[1].first, cases[2].first, cases[3].first});
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        values->choose(i + 1); // after the empty entry, which clears the value
        EXPECT_EQ(data().querySettings()->maskValue(), cases[i].second);
    }
    std::setlocale(LC_CTYPE, locale.c_str());
    values->choose(0);
    EXPECT_EQ(data().querySettings()->maskValue(), "");

    // A nominal dimension lists its values with their counts; choosing it drops the value of
    // the dimension masked before.
    data().setMaskValue("stale");
    Choose(control->maskDimensionCombo(), "Origin");
    EXPECT_EQ(Entries(values),
              (std::vector<std::string>{"", "Europe(68)", "Japan(79)", "USA(245)"}));
    EXPECT_EQ(data().querySettings()->maskValue(), "");

    control->applyMaskColor(wxColour(255, 0, 51));
    EXPECT_EQ(control->colorButton()->GetBackgroundColour(), wxColour(255, 0, 51));
    EXPECT_FLOAT_EQ(layout().maskColor().r, 1.0f);
    EXPECT_FLOAT_EQ(layout().maskColor().b, 0.2f);
    EXPECT_FLOAT_EQ(layout().maskColor().a, 1.0f);

    // The colour dialog starts at the mask colour in force; cancelled, it changes nothing.
    Send(control->colorButton(), wxEVT_BUTTON);
    const std::vector<InterceptedDialog> shown = TakeInterceptedDialogs();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].colour, "#FF0033");
    EXPECT_EQ(control->colorButton()->GetBackgroundColour(), wxColour(255, 0, 51));
}

// The scatterplots carry the mask in their cells; the class histograms show none, and say so.
TEST_P(VarControlFrameTest, TheScatterplotsShowTheMaskAndTheHistogramsSayTheyShowNone) {
    openCars();
    Drag(control->sizeSlider(), 300);
    const int shown = 0; // in front of every other glyph
    layout().raise(shown);
    Choose(control->glyphStyleRadio(), "Scatterplot");
    Choose(control->orderCombo(), "Weight_in_lbs");
    const wxImage plain = glyphsDrawn();
    control->applyMaskColor(wxColour(255, 0, 0));
    Choose(control->maskDimensionCombo(), "Origin");
    Choose(control->maskValueCombo(), "USA(245)");
    const wxImage masked = main->canvas()->snapshot();
    float x, y, halfWidth, halfHeight;
    layout().position(shown, x, y);
    layout().size(shown, halfWidth, halfHeight);
    const wxPoint from = pixelOf(masked, x - halfWidth, y - halfHeight);
    const wxPoint to = pixelOf(masked, x + halfWidth, y + halfHeight);
    const auto reddish = [](const wxImage& image, int column, int row) {
        return image.GetRed(column, row) > 180 && image.GetGreen(column, row) < 100 &&
               image.GetBlue(column, row) < 100;
    };
    int turnedRed = 0;
    for (int row = std::min(from.y, to.y); row <= std::max(from.y, to.y); ++row)
        for (int column = from.x; column <= to.x; ++column)
            turnedRed += reddish(masked, column, row) && !reddish(plain, column, row);
    EXPECT_GT(turnedRed, 20) << "the cells of the cars from elsewhere";
    EXPECT_TRUE(TakeInterceptedDialogs().empty());

    Choose(control->glyphStyleRadio(), "Histogram");
    Choose(control->maskValueCombo(), "Japan(79)");
    const std::vector<InterceptedDialog> told = TakeInterceptedDialogs();
    ASSERT_EQ(told.size(), 2u) << "the style chosen, then the mask";
    for (const InterceptedDialog& dialog : told)
        EXPECT_EQ(dialog.message, "The Histogram style counts the items by their time and shows "
                                  "no mask: the mask shows on the pixel and Scatterplot glyphs.");
}

TEST_P(VarControlFrameTest, ClosingDestroysTheFrameAndTheNextShowMakesOneShowingTheSettings) {
    openCars();
    Drag(control->sizeSlider(), 500);
    Drag(control->thresholdSlider(), 300);
    Choose(control->sampleCombo(), "Horsepower");
    const RankMap selection = data().dimensionSelection();
    control->Close();
    LetToolkitRun();
    EXPECT_EQ(main->varControlFrame(), nullptr);
    main->showVarControlFrame();
    auto* fresh = dynamic_cast<VarControlFrame*>(main->varControlFrame());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->sizeSlider()->GetValue(), 500);
    // The frame shows the threshold and the sample dimension of the selection in force.
    EXPECT_EQ(fresh->thresholdSlider()->GetValue(), 300);
    EXPECT_EQ(fresh->sampleCombo()->text(), "Horsepower");
    EXPECT_EQ(data().dimensionSelection(), selection);
    EXPECT_EQ(fresh->sampleCombo()->count(), 9u);
}

// A dataset opened after another starts its views afresh: no mark on the glyph of the old
// sample's id, no image folder, no layout of the selected ones, no dimension name in the status
// bar; and the controls show so.
TEST_P(VarControlFrameTest, ADatasetOpenedAfterAnotherShowsNothingOfTheFirst) {
    std::filesystem::copy(SampleDataset("icons.okc"), folder.path("icons.okc"));
    std::filesystem::copy(SampleDataset("icons"), folder.path("icons"),
                          std::filesystem::copy_options::recursive);
    ASSERT_TRUE(main->openFile(folder.path("icons.okc")));
    LetToolkitRun();
    ASSERT_FALSE(data().imageFolder().empty());
    Choose(control->sampleCombo(), "Red");
    Drag(control->thresholdSlider(), 300);
    Choose(RadioBox(VarControlFrame::ID_DIMENSION_LAYOUT), "Selected Only (MDS or Rainfall)");
    const int red = data().dimensionIndexByName("Red");
    ASSERT_EQ(layout().secondItem(), red);
    ASSERT_TRUE(layout().filterActive());
    data().imageView().setSampleImage(3);
    // The pointer over the sample's glyph names it in the status bar.
    float x = 0, y = 0;
    layout().position(red, x, y);
    session.modeManager()->mouseMove(main->canvas(), Point2d(x, y));
    ASSERT_EQ(main->GetStatusBar()->GetStatusText(0), "Red");

    openCars();
    EXPECT_EQ(data().imageFolder(), "");
    EXPECT_EQ(data().sampleDimension(), -1);
    EXPECT_EQ(layout().secondItem(), -1) << "the glyph of the old sample's id is not marked";
    EXPECT_EQ(data().dimensionLayout(), DimensionLayout::All);
    EXPECT_FALSE(layout().filterActive());
    EXPECT_EQ(layout().labelAngle(), 0.0f);
    EXPECT_EQ(data().imageView().sampleImage(), -1);
    EXPECT_EQ(data().itemLayout(), ItemLayout::All);
    EXPECT_EQ(main->GetStatusBar()->GetStatusText(0), "Ready");
    EXPECT_EQ(control->sampleCombo()->text(), "");
    EXPECT_EQ(RadioBox(VarControlFrame::ID_DIMENSION_LAYOUT)->GetSelection(), 0);
    // What names nothing in a dataset stays, and is shown.
    EXPECT_EQ(control->thresholdSlider()->GetValue(), 300);
    EXPECT_TRUE(TakeInterceptedDialogs().empty());
}

TEST_P(VarControlFrameTest, SavesAScreenshot) {
    openCars();
    for (int i = 0; i < 20; ++i) // let the toolkit paint every control
        LetToolkitRun();
    const wxRect area = control->GetScreenRect();
    wxBitmap bitmap(area.width, area.height);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, area.width, area.height, &screen, area.x, area.y);
    }
    EXPECT_TRUE(SaveScreenshot(bitmap.ConvertToImage(), GetParam() == DataMode::FlatFiles
                                                            ? "var-control"
                                                            : "var-control-database"));
}

INSTANTIATE_TEST_SUITE_P(BothDataModes, VarControlFrameTest, AllDataModes(), DataModeName);

} // namespace
