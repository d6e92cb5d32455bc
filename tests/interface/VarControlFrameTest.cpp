// The "VaR Control" tool window in the running program: its look, its lists filled from a
// dataset, and each group of controls reaching the data manager or the VaR display. Saves a
// picture for a person to look at: build/screenshots/var-control.png.
#include "AppTestSupport.h"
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
#include <iterator>
#include <string>
#include <vector>

namespace {

class VarControlFrameTest : public testing::Test {
protected:
    void SetUp() override {
        StartInFileMode(session);
        main = session.mainFrame();
        ASSERT_TRUE(WaitUntilShownOnScreen(main->canvas()));
        control = dynamic_cast<VarControlFrame*>(main->varControlFrame());
        ASSERT_NE(control, nullptr) << "start-up shows the VaR display with its control frame";
        ASSERT_TRUE(WaitUntilShownOnScreen(control));
    }
    void TearDown() override {
        session.dataManager()->reset(); // while the canvas is still there
        delete main;
        LetToolkitRun();
        session.stop();
    }

    void openCars() {
        ASSERT_TRUE(main->openFile(SampleDataset("cars.okc")));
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

    AppSession session;
    MainFrame* main = nullptr;
    VarControlFrame* control = nullptr;
};

TEST_F(VarControlFrameTest, IsAGreyToolWindowBesideTheMainFrameFittedToItsControls) {
    EXPECT_EQ(control->GetTitle(), "VaR Control");
    EXPECT_EQ(control->GetId(), MainFrame::ID_VAR_CONTROL_FRAME);
    EXPECT_EQ(control->GetParent(), main);
    EXPECT_EQ(control->GetPosition(), wxPoint(700, 0));
    EXPECT_EQ(control->GetClientSize(), control->GetSizer()->GetMinSize());
    EXPECT_NE(control->GetSize(), wxSize(450, 900));
    EXPECT_EQ(control->GetBackgroundColour(), wxColour(192, 192, 192));
    EXPECT_EQ(control->GetForegroundColour(), wxColour(0, 0, 255));
    ASSERT_NE(control->GetMenuBar(), nullptr);
    EXPECT_EQ(control->GetMenuBar()->GetMenuCount(), 0u);
    ASSERT_NE(control->GetStatusBar(), nullptr);
    EXPECT_EQ(control->GetStatusBar()->GetFieldsCount(), 3);
    EXPECT_EQ(control->GetStatusBar()->GetStatusText(0), "Ready");

    // Controls start at their defaults, whatever the data manager holds.
    for (wxSlider* slider :
         {control->sizeSlider(), control->thresholdSlider(), control->distortionSlider(),
          control->transparencySlider(), control->rainfallSlider()}) {
        EXPECT_EQ(slider->GetMin(), 0);
        EXPECT_EQ(slider->GetMax(), 1000);
        EXPECT_EQ(slider->GetValue(), 0);
    }
    EXPECT_EQ(control->sampleSizeText()->GetValue(), "500");
    EXPECT_FALSE(control->increasingOrderCheck()->GetValue());
    EXPECT_EQ(control->colorButton()->GetBackgroundColour(), wxColour(33, 0, 0));
    EXPECT_EQ(control->glyphStyleRadio()->GetCount(), 5u);
    EXPECT_EQ(control->selectionModeRadio()->GetString(1), "Distinct to sample    ");
    for (int id : {402, 403, 407, 408, 411, 412, 413, 414, 415, 417, 419, 420, 421, 422, 423})
        EXPECT_NE(control->FindWindow(id), nullptr) << id;
    for (int id : {401, 409, 410, 416, 418})
        EXPECT_EQ(control->FindWindow(id), nullptr) << id;
}

TEST_F(VarControlFrameTest, AnOpenFillsTheDimensionListsInAlphabeticalOrderAfterAnEmptyEntry) {
    openCars();
    const std::vector<std::string> expected{
        "",       "Acceleration",  "Cylinders", "Displacement", "Horsepower", "Miles_per_Gallon",
        "Origin", "Weight_in_lbs", "Year"};
    for (NameSearchBox* list : {control->sampleCombo(), control->orderCombo(),
                                control->maskDimensionCombo(), control->rainfallCombo()}) {
        EXPECT_EQ(Entries(list), expected);
        EXPECT_EQ(list->text(), "");
    }
    EXPECT_EQ(control->maskValueCombo()->count(), 0u);
}

TEST_F(VarControlFrameTest, SlidersSetTheGlyphSizeDistortionAndMaskTransparency) {
    openCars();
    Drag(control->sizeSlider(), 40);
    float halfWidth = 0, halfHeight = 0;
    layout().size(0, halfWidth, halfHeight);
    EXPECT_FLOAT_EQ(halfWidth, 0.04f);
    Drag(control->distortionSlider(), 300);
    EXPECT_FLOAT_EQ(layout().zoom(), 1.5f);
    Drag(control->transparencySlider(), 0);
    EXPECT_FLOAT_EQ(layout().maskTransparency(), 1.0f);
    Drag(control->transparencySlider(), 1000);
    EXPECT_FLOAT_EQ(layout().maskTransparency(), 0.0f);
}

TEST_F(VarControlFrameTest, ManualSelectionRelabelsTheSampleRowAndTogglesTheChosenDimension) {
    openCars();
    Choose(control->sampleCombo(), "Horsepower");
    const int horsepower = data().dimensionIndexByName("Horsepower");
    EXPECT_EQ(data().sampleDimension(), horsepower);
    EXPECT_EQ(layout().secondItem(), horsepower);

    Choose(control->selectionModeRadio(), VarControlFrame::kManualSelection);
    EXPECT_EQ(control->sampleLabel()->GetLabel(), "Select Dimension");
    EXPECT_EQ(data().selectionMode(), VarControlFrame::kManualSelection);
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

TEST_F(VarControlFrameTest, TheVarDisplaysSelectionsReachTheSampleAndOrderLists) {
    openCars();
    main->selectSampleDimension("Cylinders");
    EXPECT_EQ(control->sampleCombo()->GetValue(), "Cylinders");
    EXPECT_EQ(data().sampleDimension(), data().dimensionIndexByName("Cylinders"));
    main->selectOrderDimension("Weight_in_lbs");
    EXPECT_EQ(control->orderCombo()->GetValue(), "Weight_in_lbs");
    EXPECT_EQ(data().querySettings()->sortDimension(),
              data().dimensionIndexByName("Weight_in_lbs"));
}

TEST_F(VarControlFrameTest, RadioBoxesSetTheLayoutSamplingAndGlyphStyle) {
    openCars();
    Choose(RadioBox(VarControlFrame::ID_DIMENSION_LAYOUT), 2);
    EXPECT_EQ(data().dimensionLayout(), 2);
    EXPECT_EQ(layout().layoutMode(), 2);

    Choose(RadioBox(VarControlFrame::ID_SAMPLING_MODE), 1);
    EXPECT_TRUE(data().querySettings()->samplingOn());

    control->increasingOrderCheck()->SetValue(true);
    Send(control->increasingOrderCheck(), wxEVT_CHECKBOX);
    EXPECT_TRUE(data().querySettings()->ascending());

    Choose(control->glyphStyleRadio(), VarGlyphStyle::Histogram);
    EXPECT_EQ(control->orderLabel()->GetLabel(), "Time Dimension");
    EXPECT_FALSE(control->increasingOrderCheck()->IsEnabled());
    EXPECT_EQ(control->orderCombo()->GetValue(), "Year") << "the first date dimension";
    Choose(control->glyphStyleRadio(), VarGlyphStyle::Scatterplot);
    EXPECT_EQ(control->orderLabel()->GetLabel(), "X Dimension");
    Choose(control->glyphStyleRadio(), VarGlyphStyle::PixelSpiral);
    EXPECT_EQ(control->orderLabel()->GetLabel(), "Order Dimension");
    EXPECT_TRUE(control->increasingOrderCheck()->IsEnabled());
    EXPECT_TRUE(control->increasingOrderCheck()->GetValue());
}

TEST_F(VarControlFrameTest, TheSampleSizeTakesOnlyAPositiveNumberButAlwaysResamples) {
    openCars();
    QuerySettings& settings = *data().querySettings();
    const struct {
        const char* text;
        int size;
    } cases[] = {{"200", 200}, {"0", 200},         {"-5", 200},
                 {"abc", 200}, {"120 items", 120}, {"99999999999999999999", 2147483647}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        control->sampleSizeText()->ChangeValue(c.text);
        Send(control->sampleSizeText(), wxEVT_TEXT_ENTER);
        EXPECT_EQ(settings.sampleSize(), c.size);
    }
}

TEST_F(VarControlFrameTest, MaskingListsTheValuesOfANominalDimensionAndTakesTheValueText) {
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
        values->choose(i);
        EXPECT_EQ(data().querySettings()->maskValue(), cases[i].second);
    }
    std::setlocale(LC_CTYPE, locale.c_str());

    control->applyMaskColor(wxColour(255, 0, 51));
    EXPECT_EQ(control->colorButton()->GetBackgroundColour(), wxColour(255, 0, 51));
    EXPECT_FLOAT_EQ(layout().maskColor().r, 1.0f);
    EXPECT_FLOAT_EQ(layout().maskColor().b, 0.2f);
    EXPECT_FLOAT_EQ(layout().maskColor().a, 1.0f);
}

TEST_F(VarControlFrameTest, ClosingDestroysTheFrameAndTheNextShowMakesAFreshOne) {
    openCars();
    control->sizeSlider()->SetValue(500);
    control->Close();
    LetToolkitRun();
    EXPECT_EQ(main->varControlFrame(), nullptr);
    main->showVarControlFrame();
    auto* fresh = dynamic_cast<VarControlFrame*>(main->varControlFrame());
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->sizeSlider()->GetValue(), 0);
    EXPECT_EQ(fresh->sampleCombo()->count(), 9u);
}

TEST_F(VarControlFrameTest, SavesAScreenshot) {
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
    EXPECT_TRUE(SaveScreenshot(bitmap.ConvertToImage(), "var-control"));
}

} // namespace
