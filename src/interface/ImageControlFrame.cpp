/*
 * Builds the image tool window's controls in the scrolled panel and turns each control's events
 * into changes to the data manager's image view state, layout or selection, then has the mode
 * manager redraw or reload the image display. Each handler passes the control's current value to
 * an apply method, so the main frame and the handlers reach the same code. showSettings runs the
 * other way and copies the view state back into the controls without events. The sample list is
 * rebuilt only when the data manager's item-names revision differs from the one last listed, and
 * the names themselves are gathered only when the list is first used.
 */
#include "interface/ImageControlFrame.h"

#include "basic/DeferredProgress.h"
#include "basic/Feedback.h"
#include "basic/GlyphSize.h"
#include "display/ModeManager.h"
#include "interface/NameSearchBox.h"
#include "interface/RadioChoices.h"
#include "manager/DataManager.h"
#include "manager/ImageViewState.h"

#include <wx/button.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/statbox.h>

#include <vector>

namespace {

// Positions of the glyph size slider; GlyphSize maps between them and the view's glyph size in
// both directions.
constexpr int kGlyphSizeMax = 500;
// Positions of the rainfall slider: at kRainfallTimeRange per 1000 positions, the top position
// 2000 stands for time 200.
constexpr int kRainfallMax = 2000;

// The display mode box's entries: the data manager's item layouts.
const RadioChoice<ItemLayout> kItemLayouts[] = {
    {"Display All (MDS)", ItemLayout::All},
    {"Selected Only (Original)", ItemLayout::Selected},
    {"Selected Only (One by One)", ItemLayout::SelectedGrid},
    {"Selected Only (RE-MDS)", ItemLayout::SelectedReMds},
    {"Display All (Rainfall)", ItemLayout::Rainfall},
    {"Selected Only (Rainfall)", ItemLayout::SelectedRainfall},
};

// The progress dialog of the layouts and thumbnails that a control makes, when they take long.
constexpr const char* kLayoutProgress = "Layout in progress";

// The layouts in which the rainfall slider acts, and the ones that need a sample image.
bool IsRainfallLayout(ItemLayout layout) {
    return layout == ItemLayout::Rainfall || layout == ItemLayout::SelectedRainfall;
}

// A horizontal slider from 0 to maximum, starting at 0.
wxSlider* MakeSlider(wxWindow* parent, int maximum) {
    return new wxSlider(parent, wxID_ANY, 0, 0, maximum, wxDefaultPosition, wxDefaultSize,
                        wxSL_HORIZONTAL);
}

} // namespace

ImageControlFrame::ImageControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x,
                                     int y, int width, int height)
    : ControlFrame(parent, id, title, x, y, width, height) {
    // The controls must exist first, because fitControls sizes the frame from the main sizer's
    // minimum size.
    buildControls();
    fitControls();
}

void ImageControlFrame::buildControls() {
    mainSizer()->Add(buildSliderRow(), 0, wxEXPAND | wxALL, 1);
    mainSizer()->Add(buildButtonRow(), 0, wxEXPAND | wxALL, 1);
    mainSizer()->Add(buildSampleSearch(), 0, wxEXPAND | wxALL, 1);
    mainSizer()->Add(buildRainfallBox(), 0, wxEXPAND | wxALL, 1);
}

wxSizer* ImageControlFrame::buildSliderRow() {
    wxWindow* panel = controlPanel();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* glyphSize = new wxStaticBoxSizer(wxVERTICAL, panel, "Glyph Size");
    glyphSizeSlider_ = MakeSlider(panel, kGlyphSizeMax);
    glyphSize->Add(glyphSizeSlider_, 1, wxEXPAND, 0);
    row->Add(glyphSize, 1, wxEXPAND, 0);

    auto* distortion = new wxStaticBoxSizer(wxVERTICAL, panel, "Distortion Factor");
    distortionSlider_ = MakeSlider(panel, kSliderMax);
    distortion->Add(distortionSlider_, 1, wxEXPAND, 0);
    row->Add(distortion, 1, wxEXPAND, 0);
    return row;
}

wxSizer* ImageControlFrame::buildButtonRow() {
    wxWindow* panel = controlPanel();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // The small fixed width leaves the row's proportion 1 to decide the buttons' widths rather
    // than their labels.
    randomizeButton_ = new wxButton(panel, ID_RANDOMIZE_LAYERS, "Randomize Layers",
                                    wxDefaultPosition, wxSize(5, -1));
    resampleButton_ =
        new wxButton(panel, ID_IMAGE_RESAMPLE, "Resample", wxDefaultPosition, wxSize(5, -1));
    row->Add(randomizeButton_, 1, wxEXPAND, 0);
    row->AddSpacer(10);
    row->Add(resampleButton_, 1, wxEXPAND, 0);
    return row;
}

wxSizer* ImageControlFrame::buildSampleSearch() {
    wxWindow* panel = controlPanel();
    auto* search = new wxStaticBoxSizer(wxVERTICAL, panel, "Search by Sample Image");
    sampleCombo_ = new NameSearchBox(panel, ID_SAMPLE_IMAGE, true);
    search->Add(sampleCombo_, 0, wxEXPAND, 0);
    sampleSlider_ = MakeSlider(panel, kSliderMax);
    search->Add(sampleSlider_, 0, wxEXPAND | wxTOP | wxBOTTOM, 4);

    displayModeRadio_ =
        new wxRadioBox(panel, ID_IMAGE_DISPLAY_MODE, "Display Mode", wxDefaultPosition,
                       wxDefaultSize, RadioLabels(kItemLayouts), 2, wxRA_SPECIFY_COLS);
    search->Add(displayModeRadio_, 0, wxEXPAND, 0);
    return search;
}

wxSizer* ImageControlFrame::buildRainfallBox() {
    wxWindow* panel = controlPanel();
    auto* rainfall = new wxStaticBoxSizer(wxVERTICAL, panel, "Rainfall Time Controller");
    rainfallSlider_ = MakeSlider(panel, kRainfallMax);
    rainfall->Add(rainfallSlider_, 1, wxEXPAND | wxTOP | wxBOTTOM, 3);
    return rainfall;
}

void ImageControlFrame::refreshSampleList() {
    fillSampleCombo();
}

// The list is made again only when the data manager read its item names again: once per
// dataset and sample, however often the frame is refreshed.
void ImageControlFrame::fillSampleCombo() {
    DataManager* data = dataManager();
    data->itemNames(); // read again when they are stale, which their revision then tells
    // On the first call listedNames_ is empty, so the list is made at least once; after that an
    // equal revision means the names were not read again.
    if (listedNames_ && *listedNames_ == data->itemNamesRevision())
        return;
    // Listed when the list is first used: the names of a million items take a while to sort
    // and fold, which an open need not wait for.
    sampleCombo_->setNamesLater([this] {
        const ItemNames& names = dataManager()->itemNames();
        std::vector<std::string> listed;
        listed.reserve(names.size());
        // One entry per item row, in row order.
        for (std::size_t row = 0; row < names.size(); ++row)
            listed.emplace_back(names.name(row));
        return listed;
    });
    // The revision is recorded when the fill is scheduled, so later refreshes at the same revision
    // skip the rebuild even before the list is first used.
    listedNames_ = data->itemNamesRevision();
}

void ImageControlFrame::selectSampleImage(const std::string& name) {
    // The name is shown first and then applied exactly as the combo box's own event applies it.
    sampleCombo_->showName(name);
    applySampleImage(name);
}

ImageViewState& ImageControlFrame::view() const {
    return dataManager()->imageView();
}

// Every control shows the image view's choice in force, without an event.
void ImageControlFrame::showSettings() {
    const ImageViewState& shown = view();
    glyphSizeSlider_->SetValue(GlyphSize::SliderAt(shown.glyphSize(), kGlyphSizeMax));
    distortionSlider_->SetValue(GlyphSize::SliderAtZoom(shown.zoom(), kSliderMax));
    ShowOnSlider(rainfallSlider_, shown.rainfallTime(), kRainfallTimeRange);
    // The slider's position p stands for the threshold (p - 1) / 1000.
    ShowOnSlider(sampleSlider_, shown.threshold() + SliderValue(1, 1.0f), 1.0f);
    displayModeRadio_->SetSelection(RadioIndexOf(kItemLayouts, shown.itemLayout()));
    // A negative sample index means no sample image, which shows as an empty field.
    sampleCombo_->showName(shown.sampleImage() < 0 ? std::string()
                                                   : dataManager()->itemName(shown.sampleImage()));
}

float ImageControlFrame::sampleThreshold() const {
    return view().threshold();
}

// Dispatches by comparing the sender with each slider pointer; any other slider is ignored.
void ImageControlFrame::applySlider(const wxSlider* slider) {
    const int value = slider->GetValue();
    // Glyph size and zoom only change how the current layout is drawn, so a redraw is enough; the
    // other two sliders recompute a selection or positions first.
    if (slider == glyphSizeSlider_) {
        view().setGlyphSize(GlyphSize::AtSlider(value, kGlyphSizeMax));
        modeManager()->refreshImage();
    } else if (slider == distortionSlider_) {
        view().setZoom(GlyphSize::ZoomAtSlider(value, kSliderMax));
        modeManager()->refreshImage();
    } else if (slider == sampleSlider_) {
        applySampleThreshold(value);
    } else if (slider == rainfallSlider_) {
        applyRainfallTime(value);
    }
}

void ImageControlFrame::applySampleThreshold(int value) {
    // lastSampleValue_ holds value - 1, so a position seen again, such as a drag step followed by
    // its release, returns here; the initial -10 lets any first value through.
    if (value == lastSampleValue_ + 1)
        return;
    lastSampleValue_ = value - 1;
    // Position p gives threshold (p - 1) / 1000: position 501 gives 0.5, and position 0 gives
    // -0.001.
    view().setThreshold(SliderValue(value - 1, 1.0f));
    DeferredProgress progress(kLayoutProgress);
    DataManager* data = dataManager();
    // The selection uses the threshold just stored in the view.
    data->selectSimilarItems(sampleThreshold());
    const ItemLayout layout = data->itemLayout();
    // Only the grid and RE-MDS layouts lay out the selected items themselves, so only they are
    // rebuilt for the new selection; other layouts need just the redraw.
    if (layout == ItemLayout::SelectedGrid)
        data->gridItemLayout();
    else if (layout == ItemLayout::SelectedReMds)
        data->reMdsItems();
    // The displays follow the new selection when they draw.
    modeManager()->refreshImage();
}

void ImageControlFrame::applyRainfallTime(int value) {
    // In other layouts the slider moves but changes nothing.
    if (!IsRainfallLayout(dataManager()->itemLayout()))
        return;
    DeferredProgress progress(kLayoutProgress);
    DataManager* data = dataManager();
    // Example: position 500 sets rainfall time 50.
    data->setItemRainfallTime(SliderValue(value, kRainfallTimeRange));
    // The rainfall is computed after the new time is set, and reloadImagePositions then hands the
    // new positions to the display.
    data->itemRainfall();
    modeManager()->reloadImagePositions();
}

void ImageControlFrame::applySampleImage(const std::string& name) {
    DeferredProgress progress(kLayoutProgress);
    DataManager* data = dataManager();
    int index = -1;
    // The display frames the sample image as it follows the view.
    data->setSampleImageByName(name, index);
    // The selection is recomputed around the new sample at the threshold already in force.
    data->selectSimilarItems(sampleThreshold());
    modeManager()->refreshImage();
}

void ImageControlFrame::applyDisplayMode(ItemLayout layout) {
    DataManager* data = dataManager();
    // With no dataset the radio box returns to its first entry and nothing is laid out.
    if (data->isEmpty()) {
        displayModeRadio_->SetSelection(0);
        return;
    }
    // A rainfall layout needs a sample image; without one the radio box goes back to the previous
    // layout, or to Display All (MDS) when there is none, and the user is asked to pick a sample.
    if (IsRainfallLayout(layout) && data->sampleImage() < 0) {
        displayModeRadio_->SetSelection(
            RadioIndexOf(kItemLayouts, data->previousItemLayout().value_or(ItemLayout::All)));
        ShowMessage("", "Please select a sample image");
        return;
    }
    DeferredProgress progress(kLayoutProgress);
    data->setItemLayout(layout);
    // A layout cancelled under the progress dialog leaves the one before it.
    if (data->itemLayout() != layout) {
        displayModeRadio_->SetSelection(RadioIndexOf(kItemLayouts, data->itemLayout()));
        return;
    }
    modeManager()->refreshImage();
}

void ImageControlFrame::randomizeLayers() {
    modeManager()->randomizeImageDepths();
}

void ImageControlFrame::resample() {
    DeferredProgress progress(kLayoutProgress);
    // Redrawing the query settings makes the new sample; the item names can change with it, so the
    // sample list is checked again afterwards.
    dataManager()->querySettings()->redrawWindow();
    modeManager()->refreshImage();
    fillSampleCombo();
}

void ImageControlFrame::OnScroll(wxScrollEvent& event) {
    // EVT_SCROLL receives scroll events from any child; the cast lets only sliders through.
    if (auto* slider = dynamic_cast<wxSlider*>(event.GetEventObject()))
        applySlider(slider);
}

void ImageControlFrame::OnSampleImage(wxCommandEvent&) {
    applySampleImage(sampleCombo_->chosenName());
}

void ImageControlFrame::OnDisplayMode(wxCommandEvent& event) {
    ItemLayout layout = ItemLayout::All;
    // RadioCodeAt tells whether the index has an entry; an index without one leaves the layout as
    // it is.
    if (RadioCodeAt(kItemLayouts, event.GetInt(), layout))
        applyDisplayMode(layout);
}

// The main frame's pointer to this frame drops out when the window is deleted.
void ImageControlFrame::OnClose(wxCloseEvent&) {
    // No veto is possible, so closing always deletes the frame.
    Destroy();
}

// The event table, laid out by hand.
// clang-format off
wxBEGIN_EVENT_TABLE(ImageControlFrame, ControlFrame)
    EVT_SCROLL(ImageControlFrame::OnScroll)
    EVT_COMBOBOX(ImageControlFrame::ID_SAMPLE_IMAGE, ImageControlFrame::OnSampleImage)
    EVT_BUTTON(ImageControlFrame::ID_RANDOMIZE_LAYERS, ImageControlFrame::OnRandomizeLayers)
    EVT_BUTTON(ImageControlFrame::ID_IMAGE_RESAMPLE, ImageControlFrame::OnResample)
    EVT_RADIOBOX(ImageControlFrame::ID_IMAGE_DISPLAY_MODE, ImageControlFrame::OnDisplayMode)
    EVT_CLOSE(ImageControlFrame::OnClose)
wxEND_EVENT_TABLE()
