#pragma once

#include "interface/ControlFrame.h"
#include "manager/ViewModes.h"

#include <string>

class wxButton;
class wxCheckBox;
class wxCloseEvent;
class wxColour;
class wxCommandEvent;
class wxMenuBar;
class NameSearchBox;
class wxRadioBox;
class wxScrollEvent;
class wxSizer;
class wxSlider;
class wxStaticText;
class wxTextCtrl;
class wxWindow;
class VarViewState;

// The "VaR Control" tool window of the VaR display. Every control acts at once: it writes the
// data manager's VaR view state (or its query settings) and has the VaR display redrawn, which
// follows the view when it draws; the frame keeps no copy of the settings. The dimension lists
// are filled from the data, and every control shows the setting in force whenever the frame or
// a dataset opens.
class VarControlFrame : public ControlFrame {
public:
    // 401, 409, 410, 416 and 418 (focus, scatter x and y, distinct method, similarity kind)
    // name no control of this frame and stay free.
    enum {
        ID_MASK_DIMENSION = 402,
        ID_MASK_VALUE = 403,
        ID_SAMPLE_DIMENSION = 407,
        ID_MASK_COLOR = 408,
        ID_ORDER_DIMENSION = 411,
        ID_DIMENSION_LAYOUT = 412,
        ID_LABELING_MODE = 413,
        ID_SELECTION_MODE = 414,
        ID_RANDOM_REORDER = 415,
        ID_SAMPLING_MODE = 417,
        ID_GLYPH_STYLE = 419,
        ID_RAINFALL_DIMENSION = 420,
        ID_INCREASING_ORDER = 421,
        ID_SAMPLE_SIZE = 422,
        ID_VAR_RESAMPLE = 423,
    };
    VarControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y, int width,
                    int height);

    void refreshLists() override { refreshDimensionLists(); }
    // Every control where the setting it changes stands.
    void showSettings() override;
    // Empties the dimension lists and fills them with an empty entry and the current dimensions.
    void refreshDimensionLists();
    // As if the user had chosen the dimension in the sample or the order list.
    void selectSampleDimension(const std::string& name) override;
    void selectOrderDimension(const std::string& name) override;
    // Relabels the order row for the glyph style, shows the style's dimension and applies it.
    void applyGlyphStyle(VarGlyphStyle style);
    // What choosing a colour in the mask colour dialog does.
    void applyMaskColor(const wxColour& colour);
    // The mask colour in force, at which the dialog starts.
    wxColour maskColor() const;

    // The controls, for the tests that drive the frame as a user would.
    wxSlider* sizeSlider() const { return sizeSlider_; }
    wxSlider* thresholdSlider() const { return thresholdSlider_; }
    wxSlider* distortionSlider() const { return distortionSlider_; }
    wxSlider* transparencySlider() const { return transparencySlider_; }
    wxSlider* rainfallSlider() const { return rainfallSlider_; }
    NameSearchBox* sampleCombo() const { return sampleCombo_; }
    NameSearchBox* orderCombo() const { return orderCombo_; }
    NameSearchBox* maskDimensionCombo() const { return maskDimensionCombo_; }
    NameSearchBox* maskValueCombo() const { return maskValueCombo_; }
    NameSearchBox* rainfallCombo() const { return rainfallCombo_; }
    wxButton* colorButton() const { return colorButton_; }
    wxRadioBox* selectionModeRadio() const { return selectionModeRadio_; }
    wxRadioBox* glyphStyleRadio() const { return glyphStyleRadio_; }
    wxStaticText* sampleLabel() const { return sampleLabel_; }
    wxStaticText* orderLabel() const { return orderLabel_; }
    wxCheckBox* increasingOrderCheck() const { return increasingOrderCheck_; }
    wxTextCtrl* sampleSizeText() const { return sampleSizeText_; }

private:
    // The radio boxes' choices, which the user just made; their first entries while nothing is
    // chosen. What is in force is the view's.
    SelectionMode chosenSelectionMode() const;
    VarGlyphStyle chosenGlyphStyle() const;
    void buildControls();
    wxSizer* buildSamplingRows();
    wxSizer* buildRainfallBox();
    wxSizer* buildSelectionBox();
    wxSizer* buildGlyphSizeBox();
    wxSizer* buildGlyphStyleBox();
    wxSizer* buildMaskingBox();
    wxSlider* makeSlider();
    // A sorted list of dimension names after an empty entry.
    NameSearchBox* makeDimensionList(int id);
    wxRadioBox* makeRadio(int id, const wxString& label, const wxArrayString& choices, int columns);

    VarViewState& view() const;
    float threshold() const;
    void showOrderRow(VarGlyphStyle style);
    void showMask();
    // The mask value list := the values of the named dimension when it is nominal, with their
    // counts; empty otherwise.
    void fillMaskValues(const std::string& name);
    void sampleDimensionChosen(const std::string& name);
    void orderDimensionChosen(const std::string& name, bool showName);
    void reselectDimensions();
    // The class histograms show no mask: a mask chosen in their style, or their style chosen
    // while a mask is in force, says so.
    void tellIfMaskUnshown();
    // The name of a dimension by id, or empty for -1 or an unknown id.
    std::string dimensionName(int id) const;

    void OnScroll(wxScrollEvent& event);
    void OnSampleDimension(wxCommandEvent& event);
    void OnOrderDimension(wxCommandEvent& event);
    void OnMaskDimension(wxCommandEvent& event);
    void OnMaskValue(wxCommandEvent& event);
    void OnRainfallDimension(wxCommandEvent& event);
    void OnDimensionLayout(wxCommandEvent& event);
    void OnSelectionMode(wxCommandEvent& event);
    void OnLabelingMode(wxCommandEvent& event);
    void OnSamplingMode(wxCommandEvent& event);
    void OnGlyphStyle(wxCommandEvent& event);
    void OnMaskColor(wxCommandEvent& event);
    void OnRandomReorder(wxCommandEvent& event);
    void OnResample(wxCommandEvent& event);
    void OnIncreasingOrder(wxCommandEvent& event);
    void OnSampleSize(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxSlider* sizeSlider_ = nullptr;
    wxSlider* thresholdSlider_ = nullptr;
    wxSlider* distortionSlider_ = nullptr;
    wxSlider* transparencySlider_ = nullptr;
    wxSlider* rainfallSlider_ = nullptr;
    NameSearchBox* sampleCombo_ = nullptr;
    NameSearchBox* orderCombo_ = nullptr;
    NameSearchBox* maskDimensionCombo_ = nullptr;
    NameSearchBox* maskValueCombo_ = nullptr;
    NameSearchBox* rainfallCombo_ = nullptr;
    wxButton* colorButton_ = nullptr;
    wxButton* randomReorderButton_ = nullptr;
    wxButton* resampleButton_ = nullptr;
    wxRadioBox* dimensionLayoutRadio_ = nullptr;
    wxRadioBox* labelingModeRadio_ = nullptr;
    wxRadioBox* selectionModeRadio_ = nullptr;
    wxRadioBox* samplingModeRadio_ = nullptr;
    wxRadioBox* glyphStyleRadio_ = nullptr;
    wxStaticText* sampleLabel_ = nullptr;
    wxStaticText* orderLabel_ = nullptr;
    wxCheckBox* increasingOrderCheck_ = nullptr;
    wxTextCtrl* sampleSizeText_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
