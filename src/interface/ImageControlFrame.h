#pragma once

#include "interface/ControlFrame.h"
#include "manager/ViewModes.h"

#include <optional>
#include <string>

class ImageViewState;
class wxBoxSizer;
class wxButton;
class wxMenuBar;
class NameSearchBox;
class wxRadioBox;
class wxScrollEvent;
class wxSizer;
class wxSlider;

// The "Image Control" tool window of the image display: thumbnail size and distortion, a
// shuffle of the thumbnails' layers, a new sample, the sample image with the similarity
// threshold of its search, the item layout ("Display Mode") and the item rainfall time. Every
// control acts at once through the data manager and the mode manager, which redraws the image
// display. Each control writes the data manager's image view state (or asks it for a layout
// or a selection), which the image display follows when it draws; the item list is filled
// from the data and every control shows the choice in force whenever the frame or a dataset
// opens.
class ImageControlFrame : public ControlFrame {
public:
    enum {
        ID_SAMPLE_IMAGE = 307,
        ID_RANDOMIZE_LAYERS = 308,
        ID_IMAGE_DISPLAY_MODE = 312,
        ID_IMAGE_RESAMPLE = 313,
    };
    ImageControlFrame(wxWindow* parent, wxWindowID id, const wxString& title, int x, int y,
                      int width, int height);

    void refreshLists() override { refreshSampleList(); }
    // Every control where the choice it changes stands.
    void showSettings() override;
    // The item list := an empty entry and every item's name.
    void refreshSampleList();
    // The image display's pick: the named item becomes the sample image, shown in the list's
    // field, as if the user had chosen it there.
    void selectSampleImage(const std::string& name) override;

    // What the controls do, by the control's current value; the event handlers call these.
    void applySlider(const wxSlider* slider);
    void applySampleImage(const std::string& name);
    void applyDisplayMode(ItemLayout layout);
    void randomizeLayers();
    void resample();

    wxSlider* glyphSizeSlider() const { return glyphSizeSlider_; }
    wxSlider* distortionSlider() const { return distortionSlider_; }
    wxSlider* sampleSlider() const { return sampleSlider_; }
    wxSlider* rainfallSlider() const { return rainfallSlider_; }
    NameSearchBox* sampleCombo() const { return sampleCombo_; }
    wxRadioBox* displayModeRadio() const { return displayModeRadio_; }
    wxButton* randomizeButton() const { return randomizeButton_; }
    wxButton* resampleButton() const { return resampleButton_; }

private:
    void buildControls();
    wxSizer* buildSliderRow();
    wxSizer* buildButtonRow();
    wxSizer* buildSampleSearch();
    wxSizer* buildRainfallBox();
    ImageViewState& view() const;
    void fillSampleCombo();
    // The similarity threshold of the sample slider.
    float sampleThreshold() const;
    void applySampleThreshold(int value);
    void applyRainfallTime(int value);

    void OnScroll(wxScrollEvent& event);
    void OnSampleImage(wxCommandEvent&);
    void OnRandomizeLayers(wxCommandEvent&) { randomizeLayers(); }
    void OnResample(wxCommandEvent&) { resample(); }
    void OnDisplayMode(wxCommandEvent& event);
    void OnClose(wxCloseEvent& event);

    wxSlider* glyphSizeSlider_ = nullptr;
    wxSlider* sampleSlider_ = nullptr;
    wxSlider* distortionSlider_ = nullptr;
    wxSlider* rainfallSlider_ = nullptr;
    NameSearchBox* sampleCombo_ = nullptr;
    wxRadioBox* displayModeRadio_ = nullptr;
    wxButton* randomizeButton_ = nullptr;
    wxButton* resampleButton_ = nullptr;
    // The sample slider's value minus 1 when it was last applied: a drag step and the release
    // that carry one value select once. Below any value minus 1 until the first event.
    int lastSampleValue_ = -10;
    // The revision of the data manager's item names that the sample list shows.
    std::optional<unsigned> listedNames_;

    wxDECLARE_EVENT_TABLE();
};
