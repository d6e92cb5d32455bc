#pragma once

#include "basic/PackedTexts.h"

#include <wx/combo.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

class NameListPopup;

// A text field with a drop-down list of names that stays quick at hundreds of thousands of
// names: the list is virtual, so filling it costs one sort and no toolkit call per name. The
// drop-down lists every name: those that contain the field's text (ignoring ASCII case) come
// first, in bold while the field holds text, then all the others, so that after a choice the
// other names are still there to choose. The first entry is, unless left out, the empty one,
// which stands for "no choice".
//
// Choosing an entry (a click in the list, Enter in the list, or Enter in the field, which takes
// the name typed exactly or else the first name that contains it) puts the name in the field
// and sends wxEVT_COMBOBOX with the entry's index; `chosenName()` then holds the name's own
// bytes, which a name that is not valid UTF-8 would lose on its way through the event's text.
class NameSearchBox : public wxComboCtrl {
public:
    // With `sorted`, the names are listed as people order them (NaturalLess: numbers inside
    // names by their value); otherwise in the order given.
    NameSearchBox(wxWindow* parent, wxWindowID id, bool sorted, bool emptyEntry = true);

    // The entries := the empty entry (unless left out) and `names`; the field and the last
    // choice are cleared.
    void setNames(std::vector<std::string> names);
    // The same with the names that `source` gives, asked for only when they are first needed
    // (the list dropped down, a text typed, a name chosen, an entry looked at; not a name
    // shown): a list of a million names costs nothing while nobody uses it.
    void setNamesLater(std::function<std::vector<std::string>()> source);
    // No entries at all, not even the empty one.
    void clearNames();

    std::size_t count() const {
        takeNames();
        return names_.size();
    }
    std::string name(std::size_t entry) const {
        takeNames();
        return std::string(names_[entry]);
    }
    // The entries that contain the field's text, in list order: every entry for an empty field.
    const std::vector<std::size_t>& matches() const {
        takeNames();
        return matches_;
    }
    // The drop-down's rows: every entry, the matches first, then the others in list order.
    const std::vector<std::size_t>& rows() const {
        takeNames();
        return rows_;
    }
    // The place among the matches of the entry named exactly by the field's text; the number
    // of matches when there is none.
    std::size_t typedMatch() const;

    // The field's text, UTF-8.
    std::string text() const;
    // Shows the name in the field, as a choice made elsewhere, without sending an event.
    void showName(const std::string& name);
    // Chooses the entry as the user would, with the event.
    void choose(std::size_t entry);
    // What Enter in the field chooses: the entry named exactly by the text, else the first
    // match; false when nothing matches.
    bool chooseTyped();
    // The name of the entry chosen last (or shown with `showName`).
    const std::string& chosenName() const { return chosen_; }

private:
    // The entries := the empty entry (unless left out) and `names`.
    void fillEntries(std::vector<std::string> names);
    // The names of setNamesLater come in, if they have not yet.
    void takeNames() const;
    void updateMatches();
    void OnText(wxCommandEvent& event);
    void OnEnter(wxCommandEvent& event);

    bool sorted_;
    bool emptyEntry_;
    // Packed: a list of a million names holds two texts of their bytes.
    PackedTexts names_;
    // The names in ASCII lower case, for the search.
    PackedTexts foldedNames_;
    std::vector<std::size_t> matches_;
    std::vector<std::size_t> rows_;
    std::string chosen_;
    std::function<std::vector<std::string>()> namesToCome_;
    NameListPopup* popup_ = nullptr;
};
