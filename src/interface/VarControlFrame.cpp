/*
 * Builds the VaR control panel of radio boxes, sliders, a sample-size field and searchable
 * dimension lists, each radio box tied to its codes through a table below. User actions arrive
 * through the event table at handlers that write the choice into the data manager, the view state
 * or the query settings, then ask the mode manager to refresh, reload positions or redraw the
 * mask. showSettings goes the other way, setting every control from the state in force without
 * raising events. refreshDimensionLists fills the four dimension lists from the data manager's
 * names and empties the mask value list, which fillMaskValues fills once a nominal mask dimension
 * is chosen.
 */
#include "interface/VarControlFrame.h"

#include "basic/Dimension.h"
#include "basic/DimensionSet.h"
#include "basic/Feedback.h"
#include "basic/GlyphSize.h"
#include "basic/ItemIterator.h"
#include "basic/LabelRecord.h"
#include "basic/QuerySettings.h"
#include "display/ModeManager.h"
#include "interface/NameSearchBox.h"
#include "interface/RadioChoices.h"
#include "manager/DataManager.h"
#include "manager/VarViewState.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/colordlg.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/sizer.h>
#include <wx/slider.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The radio boxes' entries and what each stands for.
const RadioChoice<bool> kSamplingChoices[] = {{"No sampling", false},
                                              {"Simple random sampling", true}};
// Each table lists the entries in the order the box shows them, and RadioIndexOf and RadioCodeAt
// are the only links between a box's selection index and its code.
const RadioChoice<LabelMode> kLabelModes[] = {{"Display All", LabelMode::All},
                                              {"Hide All", LabelMode::Hidden},
                                              {"Selected Only", LabelMode::Selected}};
const RadioChoice<DimensionLayout> kDimensionLayouts[] = {
    {"Display All (MDS or Rainfall)", DimensionLayout::All},
    {"Selected Only (MDS or Rainfall)", DimensionLayout::Selected},
    {"Display All (Treemap)", DimensionLayout::Treemap},
    {"Selected Only (RE-MDS)", DimensionLayout::SelectedReMds}};
const RadioChoice<SelectionMode> kSelectionModes[] = {
    {"Similar to sample", SelectionMode::Similar},
    {"Distinct to sample    ", SelectionMode::Distinct},
    {"Manual", SelectionMode::Manual}};
// showOrderRow and tellIfMaskUnshown test the styles by code, not by index, so reordering these
// entries changes only where they appear in the box.
const RadioChoice<VarGlyphStyle> kGlyphStyles[] = {
    {"Pixel-Spiral", VarGlyphStyle::PixelSpiral},
    {"Pixel-Vertical", VarGlyphStyle::PixelVertical},
    {"Pixel-Horizontal", VarGlyphStyle::PixelHorizontal},
    {"Scatterplot", VarGlyphStyle::Scatterplot},
    {"Histogram", VarGlyphStyle::Histogram}};

// Shown by tellIfMaskUnshown when the Histogram style is in force while the query settings use
// mask flags.
constexpr const char* kMaskUnshown =
    "The Histogram style counts the items by their time and shows no mask: the mask shows on "
    "the pixel and Scatterplot glyphs.";

// The name chosen last in the list, in its own bytes.
std::string TextOf(const NameSearchBox* list) {
    // The name comes from the box and not from the event's string, so a name that is not valid
    // UTF-8 keeps its bytes.
    return list->chosenName();
}

// The leading integer of the text as the C runtime reads it, 0 when there is none; values
// beyond the range of int are held at its ends instead of overflowing.
int LeadingInteger(const std::string& text) {
    // strtol skips leading blanks and stops at the first non-digit: "250x" gives 250, "abc" gives
    // 0. On a platform with a 64-bit long, "99999999999" is read whole and the clamp turns it into
    // 2147483647.
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

// "red(12)" -> "red": the entry without the count that the value list adds.
std::string MaskValueOf(const std::string& entry) {
    // The last '(' is taken, so a value that holds parentheses of its own keeps them: "a(b)(3)"
    // gives "a(b)". An entry without '(' comes back whole.
    const std::string::size_type open = entry.rfind('(');
    return open == std::string::npos ? entry : entry.substr(0, open);
}

} // namespace

VarControlFrame::VarControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x,
                                 int y, int width, int height)
    : ControlFrame(parent, id, title, x, y, width, height) {
    buildControls();
    // The box starts unticked; showOrderRow later sets it from the query settings' direction
    // whenever a pixel style is shown.
    increasingOrderCheck_->SetValue(false);
    fitControls();
}

wxSlider* VarControlFrame::makeSlider() {
    // Every slider runs over the same positions 0 to kSliderMax; each quantity is scaled onto them
    // by SliderValue, ShowOnSlider or GlyphSize's converters, and read back the same way in
    // OnScroll.
    return new wxSlider(controlPanel(), wxID_ANY, 0, 0, kSliderMax, wxDefaultPosition,
                        wxDefaultSize, wxSL_HORIZONTAL);
}

NameSearchBox* VarControlFrame::makeDimensionList(int id) {
    // Dimension lists are sorted naturally and keep their empty entry, which stands for no
    // dimension, matching the empty name that dimensionName gives for the id -1.
    return new NameSearchBox(controlPanel(), id, true);
}

wxRadioBox* VarControlFrame::makeRadio(int id, const wxString& label, const wxArrayString& choices,
                                       int columns) {
    // With wxRA_SPECIFY_COLS the count is the number of columns, filled row by row: the five glyph
    // styles in three columns take two rows.
    return new wxRadioBox(controlPanel(), id, label, wxDefaultPosition, wxDefaultSize, choices,
                          columns, wxRA_SPECIFY_COLS);
}

void VarControlFrame::buildControls() {
    // The boxes are added to the main sizer top to bottom in the order built here, and the
    // sampling rows sit directly under the sampling radio box.
    samplingModeRadio_ =
        makeRadio(ID_SAMPLING_MODE, "Sampling Mode", RadioLabels(kSamplingChoices), 2);
    mainSizer()->Add(samplingModeRadio_, 0, wxEXPAND | wxALL, 1);
    mainSizer()->Add(buildSamplingRows(), 0, wxEXPAND | wxALL, 1);
    labelingModeRadio_ = makeRadio(ID_LABELING_MODE, "Labeling Mode", RadioLabels(kLabelModes), 3);
    mainSizer()->Add(labelingModeRadio_, 0, wxEXPAND | wxALL, 1);
    dimensionLayoutRadio_ =
        makeRadio(ID_DIMENSION_LAYOUT, "Dimension Layout", RadioLabels(kDimensionLayouts), 2);
    mainSizer()->Add(dimensionLayoutRadio_, 0, wxEXPAND | wxALL, 1);
    for (wxSizer* box : {buildRainfallBox(), buildSelectionBox(), buildGlyphSizeBox(),
                         buildGlyphStyleBox(), buildMaskingBox()})
        mainSizer()->Add(box, 0, wxEXPAND | wxALL, 1);
}

wxSizer* VarControlFrame::buildSamplingRows() {
    wxWindow* panel = controlPanel();
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(new wxStaticText(panel, wxID_ANY, "Approx. Sample Size"), 0, wxEXPAND | wxALL, 1);
    // The field starts at "500" until showSettings writes the size in force; wxTE_PROCESS_ENTER
    // makes Enter send the event that OnSampleSize handles.
    sampleSizeText_ = new wxTextCtrl(panel, ID_SAMPLE_SIZE, "500", wxDefaultPosition, wxDefaultSize,
                                     wxTE_PROCESS_ENTER);
    row->Add(sampleSizeText_, 1, wxEXPAND);
    row->AddSpacer(10);
    resampleButton_ = new wxButton(panel, ID_VAR_RESAMPLE, "Resample");
    row->Add(resampleButton_, 1, wxEXPAND);
    return row;
}

wxSizer* VarControlFrame::buildRainfallBox() {
    // The box's title tells the user what OnRainfallDimension does: a name that sets no rainfall
    // dimension, such as the empty entry, falls back to loading the MDS positions.
    auto* box = new wxStaticBoxSizer(wxVERTICAL, controlPanel(),
                                     "Rainfall Positioning (select Empty for MDS Positioning)");
    rainfallCombo_ = makeDimensionList(ID_RAINFALL_DIMENSION);
    box->Add(rainfallCombo_, 1, wxEXPAND);
    rainfallSlider_ = makeSlider();
    box->Add(rainfallSlider_, 1, wxEXPAND);
    return box;
}

wxSizer* VarControlFrame::buildSelectionBox() {
    wxWindow* panel = controlPanel();
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, "Select Dimensions");
    selectionModeRadio_ =
        makeRadio(ID_SELECTION_MODE, "Selection Mode", RadioLabels(kSelectionModes), 3);
    box->Add(selectionModeRadio_, 0, wxEXPAND | wxALL, 2);
    auto* sampleRow = new wxBoxSizer(wxHORIZONTAL);
    // Kept as a member because its text switches between "Sample Dimension" and "Select Dimension"
    // with the selection mode.
    sampleLabel_ = new wxStaticText(panel, wxID_ANY, "Sample Dimension");
    sampleRow->Add(sampleLabel_, 0, wxEXPAND | wxALL, 1);
    sampleCombo_ = makeDimensionList(ID_SAMPLE_DIMENSION);
    sampleRow->Add(sampleCombo_, 1, wxEXPAND);
    box->Add(sampleRow, 0, wxEXPAND | wxALL, 2);
    auto* thresholdRow = new wxBoxSizer(wxHORIZONTAL);
    thresholdRow->Add(new wxStaticText(panel, wxID_ANY, "Threshold"), 0, wxEXPAND | wxALL, 1);
    thresholdSlider_ = makeSlider();
    thresholdRow->Add(thresholdSlider_, 1, wxEXPAND);
    box->Add(thresholdRow, 0, wxEXPAND | wxALL, 2);
    return box;
}

wxSizer* VarControlFrame::buildGlyphSizeBox() {
    wxWindow* panel = controlPanel();
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, "Glyph size and order");
    auto* sizeRow = new wxBoxSizer(wxHORIZONTAL);
    sizeRow->Add(new wxStaticText(panel, wxID_ANY, "Size"), 0, wxEXPAND | wxALL, 1);
    sizeSlider_ = makeSlider();
    sizeRow->Add(sizeSlider_, 1, wxEXPAND);
    box->Add(sizeRow, 0, wxEXPAND);
    auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
    randomReorderButton_ = new wxButton(panel, ID_RANDOM_REORDER, "Randomly Reorder");
    orderRow->Add(randomReorderButton_);
    orderRow->Add(new wxStaticText(panel, wxID_ANY, "   Distortion"), 0, wxEXPAND | wxALL, 1);
    distortionSlider_ = makeSlider();
    orderRow->Add(distortionSlider_, 1, wxEXPAND);
    box->Add(orderRow, 1, wxEXPAND);
    return box;
}

wxSizer* VarControlFrame::buildGlyphStyleBox() {
    wxWindow* panel = controlPanel();
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, "VaR Glyph Style");
    glyphStyleRadio_ = makeRadio(ID_GLYPH_STYLE, "Mode", RadioLabels(kGlyphStyles), 3);
    box->Add(glyphStyleRadio_, 0, wxEXPAND | wxALL, 1);
    auto* orderRow = new wxBoxSizer(wxHORIZONTAL);
    // Kept as a member because showOrderRow renames it for the scatterplot and histogram styles.
    orderLabel_ = new wxStaticText(panel, wxID_ANY, "Order Dimension");
    orderRow->Add(orderLabel_, 0, wxEXPAND | wxALL, 1);
    orderCombo_ = makeDimensionList(ID_ORDER_DIMENSION);
    orderRow->Add(orderCombo_, 1, wxEXPAND | wxALL, 1);
    increasingOrderCheck_ = new wxCheckBox(panel, ID_INCREASING_ORDER, "Increasing Order");
    orderRow->Add(increasingOrderCheck_);
    box->Add(orderRow, 0, wxEXPAND | wxALL, 1);
    return box;
}

wxSizer* VarControlFrame::buildMaskingBox() {
    wxWindow* panel = controlPanel();
    auto* box = new wxStaticBoxSizer(wxVERTICAL, panel, "Masking");
    auto* valueRow = new wxBoxSizer(wxHORIZONTAL);
    valueRow->Add(new wxStaticText(panel, wxID_ANY, "Dimension"), 0, wxEXPAND | wxALL, 1);
    maskDimensionCombo_ = makeDimensionList(ID_MASK_DIMENSION);
    valueRow->Add(maskDimensionCombo_, 1, wxEXPAND);
    valueRow->Add(new wxStaticText(panel, wxID_ANY, "    Value"), 0, wxEXPAND | wxALL, 1);
    // Its empty entry clears the mask value, and with it the mask.
    maskValueCombo_ = new NameSearchBox(panel, ID_MASK_VALUE, false);
    valueRow->Add(maskValueCombo_, 1, wxEXPAND);
    box->Add(valueRow, 1, wxEXPAND);
    auto* colorRow = new wxBoxSizer(wxHORIZONTAL);
    colorRow->Add(new wxStaticText(panel, wxID_ANY, "Color "), 0, wxEXPAND | wxALL, 1);
    colorButton_ = new wxButton(panel, ID_MASK_COLOR, "Color");
    // A starting colour only: showSettings replaces it with the mask colour of the view.
    colorButton_->SetBackgroundColour(wxColour(33, 0, 0));
    colorRow->Add(colorButton_);
    colorRow->Add(new wxStaticText(panel, wxID_ANY, "   Transparency"), 0, wxEXPAND | wxALL, 1);
    transparencySlider_ = makeSlider();
    colorRow->Add(transparencySlider_, 1, wxEXPAND);
    box->Add(colorRow, 1, wxEXPAND);
    return box;
}

// Gathers every dimension name from the data manager; a missing iterator leaves the lists holding
// only their empty entry.
void VarControlFrame::refreshDimensionLists() {
    std::vector<std::string> names;
    std::unique_ptr<RecordIterator<LabelRecord>> dimensions =
        dataManager()->createDimensionNameIterator();
    // The loop ends when the iterator is done or hands back a null record, whichever comes first.
    while (dimensions && !dimensions->isDone()) {
        const LabelRecord* label = dimensions->next();
        if (!label)
            break;
        names.push_back(label->text());
    }
    // setNames takes its names by value, so each of the four lists gets its own copy of the
    // vector.
    for (NameSearchBox* list : {sampleCombo_, orderCombo_, maskDimensionCombo_, rainfallCombo_})
        list->setNames(names);
    // The value list stays without entries until a mask dimension is chosen or shown and
    // fillMaskValues fills it.
    maskValueCombo_->clearNames();
}

VarViewState& VarControlFrame::view() const {
    return dataManager()->varView();
}

// Every control shows what is in force, without an event: the view's choices and the query
// settings that order, sample and mask the items.
void VarControlFrame::showSettings() {
    const VarViewState& shown = view();
    const QuerySettings& settings = *dataManager()->querySettings();
    // Each slider is set from the view, so reopening or refreshing the frame shows the values in
    // force rather than the last positions the user left.
    sizeSlider_->SetValue(GlyphSize::SliderAt(shown.glyphSize(), kSliderMax));
    distortionSlider_->SetValue(GlyphSize::SliderAtZoom(shown.zoom(), kSliderMax));
    // The slider shows opacity, not transparency: a transparency of 0.25 puts the thumb at 0.75 of
    // its range, and OnScroll undoes this with kSliderMax minus the position.
    ShowOnSlider(transparencySlider_, 1.0f - shown.maskTransparency(), 1.0f);
    ShowOnSlider(rainfallSlider_, shown.rainfallTime(), kRainfallTimeRange);
    // The slider's position p stands for the threshold (p - 1) / 1000.
    ShowOnSlider(thresholdSlider_, shown.threshold() + SliderValue(1, 1.0f), 1.0f);
    // The sampling box's codes are bools, so sampling on selects its second entry.
    samplingModeRadio_->SetSelection(RadioIndexOf(kSamplingChoices, settings.samplingOn()));
    // ChangeValue sends no text event, and the Enter event is not involved, so the sample size is
    // not applied again by showing it.
    sampleSizeText_->ChangeValue(std::to_string(settings.sampleSize()));
    labelingModeRadio_->SetSelection(RadioIndexOf(kLabelModes, shown.labelMode()));
    dimensionLayoutRadio_->SetSelection(RadioIndexOf(kDimensionLayouts, shown.dimensionLayout()));
    selectionModeRadio_->SetSelection(RadioIndexOf(kSelectionModes, shown.selectionMode()));
    const bool manual = shown.selectionMode() == SelectionMode::Manual;
    sampleLabel_->SetLabel(manual ? "Select Dimension" : "Sample Dimension");
    // In manual mode the list names no sample dimension, since the one in force does not take part
    // in the selection.
    sampleCombo_->showName(manual ? "" : dimensionName(shown.sampleDimension()));
    rainfallCombo_->showName(dimensionName(shown.rainfallDimension()));
    glyphStyleRadio_->SetSelection(RadioIndexOf(kGlyphStyles, shown.glyphStyle()));
    showOrderRow(shown.glyphStyle());
    showMask();
    colorButton_->SetBackgroundColour(maskColor());
}

float VarControlFrame::threshold() const {
    return view().threshold();
}

std::string VarControlFrame::dimensionName(int id) const {
    // The id -1 stands for no dimension; an id the data manager does not know gives the empty name
    // as well.
    if (id == -1)
        return "";
    const Dimension* dimension = dataManager()->dimensionById(id);
    return dimension ? dimension->name() : "";
}

// Selects the dimensions against the current threshold, then redraws the VaR display.
void VarControlFrame::reselectDimensions() {
    dataManager()->selectDimensions(threshold());
    modeManager()->refreshVar();
}

// EVT_SCROLL delivers every scroll event of every slider in the frame, so each step of a drag
// reaches here and the slider is told apart by the event's object.
void VarControlFrame::OnScroll(wxScrollEvent& event) {
    const wxObject* source = event.GetEventObject();
    if (source == sizeSlider_) {
        view().setGlyphSize(GlyphSize::AtSlider(sizeSlider_->GetValue(), kSliderMax));
        modeManager()->refreshVar();
    } else if (source == distortionSlider_) {
        view().setZoom(GlyphSize::ZoomAtSlider(distortionSlider_->GetValue(), kSliderMax));
        modeManager()->refreshVar();
    } else if (source == transparencySlider_) {
        view().setMaskTransparency(SliderValue(kSliderMax - transparencySlider_->GetValue(), 1.0f));
        modeManager()->refreshVarMask();
    } else if (source == rainfallSlider_) {
        // The rainfall time is stored first, the rainfall layout is recomputed from it, and only
        // then are the displayed positions reloaded.
        dataManager()->setDimensionRainfallTime(
            SliderValue(rainfallSlider_->GetValue(), kRainfallTimeRange));
        dataManager()->dimensionRainfall();
        modeManager()->reloadVarPositions();
    } else if (source == thresholdSlider_) {
        // Reverses the offset of showSettings: position p gives SliderValue(p - 1). In manual mode
        // the threshold is stored but the selection is left alone.
        view().setThreshold(SliderValue(thresholdSlider_->GetValue() - 1, 1.0f));
        if (view().selectionMode() != SelectionMode::Manual)
            reselectDimensions();
    }
}

void VarControlFrame::OnSampleDimension(wxCommandEvent&) {
    sampleDimensionChosen(TextOf(sampleCombo_));
}

// Shows the name without an event, then takes the same path as a choice made in the list.
void VarControlFrame::selectSampleDimension(const std::string& name) {
    sampleCombo_->showName(name);
    sampleDimensionChosen(name);
}

void VarControlFrame::sampleDimensionChosen(const std::string& name) {
    const float t = threshold();
    const SelectionMode mode = view().selectionMode();
    int index = -1;
    // The display frames the sample dimension (none in manual mode) as it follows the view.
    dataManager()->setSampleDimensionByName(name, index);
    // Manual mode keeps the dimensions the user picked, so only the other modes reselect by the
    // threshold.
    if (mode != SelectionMode::Manual)
        dataManager()->selectDimensions(t);
    modeManager()->refreshVar();
}

SelectionMode VarControlFrame::chosenSelectionMode() const {
    // RadioCodeAt leaves the default alone when nothing is selected, so no selection reads as
    // Similar.
    SelectionMode mode = SelectionMode::Similar;
    RadioCodeAt(kSelectionModes, selectionModeRadio_->GetSelection(), mode);
    return mode;
}

VarGlyphStyle VarControlFrame::chosenGlyphStyle() const {
    VarGlyphStyle style = VarGlyphStyle::PixelSpiral;
    RadioCodeAt(kGlyphStyles, glyphStyleRadio_->GetSelection(), style);
    return style;
}

void VarControlFrame::OnSelectionMode(wxCommandEvent&) {
    const SelectionMode mode = chosenSelectionMode();
    const bool manual = mode == SelectionMode::Manual;
    sampleLabel_->SetLabel(manual ? "Select Dimension" : "Sample Dimension");
    dataManager()->setSelectionMode(mode);
    // Nothing is reselected in manual mode or while no sample dimension is set; otherwise the list
    // names the sample again, having been blank in manual mode, and the selection reruns.
    const int sample = dataManager()->sampleDimension();
    if (manual || sample == -1)
        return;
    sampleCombo_->showName(dimensionName(sample));
    reselectDimensions();
}

void VarControlFrame::OnOrderDimension(wxCommandEvent&) {
    // A choice in the list already shows its name, so the field is not written again.
    orderDimensionChosen(TextOf(orderCombo_), false);
}

void VarControlFrame::selectOrderDimension(const std::string& name) {
    orderDimensionChosen(name, true);
}

void VarControlFrame::orderDimensionChosen(const std::string& name, bool showName) {
    // The order dimension is set for the items the current glyph style orders; when the name is
    // refused, the field is left as it was and nothing is redrawn.
    if (!dataManager()->setOrderDimensionByName(name, ItemsOf(view().glyphStyle())))
        return;
    if (showName)
        orderCombo_->showName(name);
    modeManager()->refreshVar();
}

void VarControlFrame::OnGlyphStyle(wxCommandEvent&) {
    applyGlyphStyle(chosenGlyphStyle());
    // The warning comes after the style is applied, so it tests the style now in force.
    tellIfMaskUnshown();
}

void VarControlFrame::tellIfMaskUnshown() {
    if (view().glyphStyle() == VarGlyphStyle::Histogram &&
        dataManager()->querySettings()->usesMaskFlags())
        ShowMessage("", kMaskUnshown);
}

// SetSelection sends no event, so setting the radio here does not call OnGlyphStyle again.
void VarControlFrame::applyGlyphStyle(VarGlyphStyle style) {
    glyphStyleRadio_->SetSelection(RadioIndexOf(kGlyphStyles, style));
    showOrderRow(style);
    dataManager()->setGlyphStyle(style);
    modeManager()->refreshVar();
}

// The order row names the dimension that orders the style's items: the sort dimension of the
// pixel glyphs with its direction, the position dimension of the scatterplot, the time
// dimension of the class histograms.
void VarControlFrame::showOrderRow(VarGlyphStyle style) {
    const QuerySettings* settings = dataManager()->querySettings();
    // The pixel styles show the sort dimension; the two other styles replace it below.
    int shown = settings->sortDimension();
    if (style == VarGlyphStyle::Scatterplot) {
        orderLabel_->SetLabel("X Dimension");
        shown = settings->positionDimension();
    } else if (style == VarGlyphStyle::Histogram) {
        orderLabel_->SetLabel("Time Dimension");
        shown = settings->timeDimension();
    } else {
        orderLabel_->SetLabel("Order Dimension");
        increasingOrderCheck_->SetValue(settings->ascending());
    }
    // Only the pixel styles have a direction, so the box is disabled for the scatterplot and
    // histogram styles.
    increasingOrderCheck_->Enable(style != VarGlyphStyle::Scatterplot &&
                                  style != VarGlyphStyle::Histogram);
    orderCombo_->showName(dimensionName(shown));
}

// The mask dimension, its values and the value in force.
void VarControlFrame::showMask() {
    const QuerySettings* settings = dataManager()->querySettings();
    const std::string name = dimensionName(settings->maskDimension());
    maskDimensionCombo_->showName(name);
    fillMaskValues(name);
    std::string value = settings->maskValue();
    // Finds the entry whose value part equals the mask value, so the field shows "red(12)" rather
    // than "red"; if several match the last one wins, and with none the bare value is shown.
    for (std::size_t entry = 0; entry < maskValueCombo_->count(); ++entry) {
        if (MaskValueOf(maskValueCombo_->name(entry)) == settings->maskValue())
            value = maskValueCombo_->name(entry);
    }
    maskValueCombo_->showName(value);
}

void VarControlFrame::fillMaskValues(const std::string& name) {
    maskValueCombo_->clearNames();
    const DimensionSet* all = dataManager()->dimensions();
    const Dimension* dimension = all ? all->findByName(name) : nullptr;
    // Only nominal dimensions list values; for any other dimension, or none, the list stays
    // without entries, not even the empty one.
    if (!dimension || dimension->type() != Dimension::NominalType)
        return;
    std::vector<std::string> values;
    std::vector<int> counts;
    dimension->valueCounts(values, counts);
    std::vector<std::string> entries;
    entries.reserve(values.size());
    // Values and counts are paired only as far as the shorter of the two vectors reaches.
    for (size_t i = 0; i < values.size() && i < counts.size(); ++i)
        entries.push_back(values[i] + "(" + std::to_string(counts[i]) + ")");
    maskValueCombo_->setNames(std::move(entries));
}

void VarControlFrame::OnMaskDimension(wxCommandEvent&) {
    const std::string name = TextOf(maskDimensionCombo_);
    // A value of the dimension masked before means nothing for this one.
    dataManager()->setMaskDimensionByName(name);
    dataManager()->setMaskValue("");
    modeManager()->refreshVarMask();
    // The list is refilled after the mask redraw, from the dimension just chosen.
    fillMaskValues(name);
}

void VarControlFrame::OnMaskValue(wxCommandEvent&) {
    // The count is stripped, so the settings get the bare value; the empty entry gives the empty
    // value.
    dataManager()->setMaskValue(MaskValueOf(maskValueCombo_->chosenName()));
    modeManager()->refreshVarMask();
    tellIfMaskUnshown();
}

void VarControlFrame::OnMaskColor(wxCommandEvent&) {
    // The dialog starts at the mask colour in force.
    wxColourData colour;
    // The dialog starts at the mask colour in force.
    colour.SetColour(maskColor());
    wxColourDialog dialog(this, &colour);
    if (dialog.ShowModal() == wxID_OK)
        applyMaskColor(dialog.GetColourData().GetColour());
}

wxColour VarControlFrame::maskColor() const {
    const Color& c = view().maskColor();
    const auto channel = [](float value) {
        // Each channel is clamped to 0..1 and rounded: 0.5 gives lround(127.5) = 128, and 1.3
        // gives 255.
        return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
    };
    return wxColour(channel(c.r), channel(c.g), channel(c.b));
}

void VarControlFrame::applyMaskColor(const wxColour& colour) {
    colorButton_->SetBackgroundColour(colour);
    // The mask colour is stored as opaque floats: a red of 128 becomes about 0.502, which
    // maskColor turns back into 128.
    view().setMaskColor(
        Color(colour.Red() / 255.0f, colour.Green() / 255.0f, colour.Blue() / 255.0f, 1.0f));
    modeManager()->refreshVarMask();
}

void VarControlFrame::OnRainfallDimension(wxCommandEvent&) {
    // With no dataset open the choice is ignored.
    if (dataManager()->isEmpty())
        return;
    if (dataManager()->setRainfallDimensionByName(TextOf(rainfallCombo_)))
        dataManager()->dimensionRainfall();
    else
        dataManager()->loadDimensionPositions();
    modeManager()->reloadVarPositions();
}

void VarControlFrame::OnDimensionLayout(wxCommandEvent&) {
    DimensionLayout layout = DimensionLayout::All;
    // With nothing selected the layout in force is kept.
    if (!RadioCodeAt(kDimensionLayouts, dimensionLayoutRadio_->GetSelection(), layout))
        return;
    dataManager()->setDimensionLayout(layout);
    modeManager()->refreshVar();
}

void VarControlFrame::OnLabelingMode(wxCommandEvent&) {
    LabelMode mode = LabelMode::All;
    if (!RadioCodeAt(kLabelModes, labelingModeRadio_->GetSelection(), mode))
        return;
    view().setLabelMode(mode);
    modeManager()->refreshVar();
}

void VarControlFrame::OnSamplingMode(wxCommandEvent&) {
    bool sampling = false;
    // With nothing selected, sampling is turned off.
    RadioCodeAt(kSamplingChoices, samplingModeRadio_->GetSelection(), sampling);
    dataManager()->setSampling(sampling);
    modeManager()->refreshVar();
}

void VarControlFrame::OnRandomReorder(wxCommandEvent&) {
    modeManager()->randomizeVarDepths();
}

void VarControlFrame::OnResample(wxCommandEvent&) {
    // The sample size is left as it is; the query settings redraw and the glyphs of the VaR
    // display are cleared.
    dataManager()->querySettings()->redrawWindow();
    modeManager()->clearVarGlyphs();
}

void VarControlFrame::OnIncreasingOrder(wxCommandEvent&) {
    dataManager()->querySettings()->setAscending(increasingOrderCheck_->GetValue());
    modeManager()->refreshVar();
}

void VarControlFrame::OnSampleSize(wxCommandEvent&) {
    QuerySettings* settings = dataManager()->querySettings();
    const std::string text = sampleSizeText_->GetValue().utf8_string();
    // "250x" gives 250, while "abc" gives 0 and "-5" gives -5; only values above 0 are accepted.
    const int size = LeadingInteger(text);
    if (size <= 0) {
        // The field shows the size in force again, and the status bar why.
        const std::string inForce = std::to_string(settings->sampleSize());
        // ChangeValue puts the size in force back without sending another event.
        sampleSizeText_->ChangeValue(inForce);
        SetStatusText(wxString::FromUTF8("The sample size must be a whole number above 0: \"" +
                                         text + "\" was not taken; it stays " + inForce + "."),
                      0);
        return;
    }
    settings->setSampleSize(size);
    settings->redrawWindow();
    // The field shows what the settings hold after setSampleSize, so "250x" shows as "250".
    sampleSizeText_->ChangeValue(std::to_string(settings->sampleSize()));
    SetStatusText("Ready", 0);
    modeManager()->refreshVar();
}

void VarControlFrame::OnClose(wxCloseEvent&) {
    // The main frame holds the frame by a weak reference, which drops it here.
    Destroy();
}

// clang-format off
wxBEGIN_EVENT_TABLE(VarControlFrame, ControlFrame)
    EVT_COMBOBOX(VarControlFrame::ID_SAMPLE_DIMENSION, VarControlFrame::OnSampleDimension)
    EVT_COMBOBOX(VarControlFrame::ID_ORDER_DIMENSION, VarControlFrame::OnOrderDimension)
    EVT_COMBOBOX(VarControlFrame::ID_MASK_DIMENSION, VarControlFrame::OnMaskDimension)
    EVT_COMBOBOX(VarControlFrame::ID_MASK_VALUE, VarControlFrame::OnMaskValue)
    EVT_COMBOBOX(VarControlFrame::ID_RAINFALL_DIMENSION, VarControlFrame::OnRainfallDimension)
    EVT_RADIOBOX(VarControlFrame::ID_DIMENSION_LAYOUT, VarControlFrame::OnDimensionLayout)
    EVT_RADIOBOX(VarControlFrame::ID_SELECTION_MODE, VarControlFrame::OnSelectionMode)
    EVT_RADIOBOX(VarControlFrame::ID_LABELING_MODE, VarControlFrame::OnLabelingMode)
    EVT_RADIOBOX(VarControlFrame::ID_SAMPLING_MODE, VarControlFrame::OnSamplingMode)
    EVT_RADIOBOX(VarControlFrame::ID_GLYPH_STYLE, VarControlFrame::OnGlyphStyle)
    EVT_BUTTON(VarControlFrame::ID_MASK_COLOR, VarControlFrame::OnMaskColor)
    EVT_BUTTON(VarControlFrame::ID_RANDOM_REORDER, VarControlFrame::OnRandomReorder)
    EVT_BUTTON(VarControlFrame::ID_VAR_RESAMPLE, VarControlFrame::OnResample)
    EVT_CHECKBOX(VarControlFrame::ID_INCREASING_ORDER, VarControlFrame::OnIncreasingOrder)
    EVT_TEXT_ENTER(VarControlFrame::ID_SAMPLE_SIZE, VarControlFrame::OnSampleSize)
    EVT_SCROLL(VarControlFrame::OnScroll)
    EVT_CLOSE(VarControlFrame::OnClose)
wxEND_EVENT_TABLE()
    // clang-format on
