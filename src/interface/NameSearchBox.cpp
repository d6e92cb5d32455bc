#include "interface/NameSearchBox.h"

#include "basic/NaturalOrder.h"
#include "interface/grcanvas/WxText.h"

#include <wx/listctrl.h>

#include <algorithm>
#include <cctype>
#include <numeric>
#include <utility>

namespace {

// The most rows the drop-down list shows at once; it scrolls through the rest.
constexpr int kVisibleRows = 12;

std::string FoldAsciiCase(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// The drop-down part: a virtual report list that asks the box for the text of each visible row,
// so its cost does not depend on how many names there are.
class NameListPopup : public wxListCtrl, public wxComboPopup {
public:
    explicit NameListPopup(NameSearchBox& box) : box_(box) {}

    bool Create(wxWindow* parent) override {
        if (!wxListCtrl::Create(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                                wxLC_REPORT | wxLC_VIRTUAL | wxLC_SINGLE_SEL | wxLC_NO_HEADER))
            return false;
        AppendColumn("");
        // A click selects the row under the pointer on the way down and chooses it on the
        // way up; the rows are drawn by a child window, which gets the mouse.
        for (wxWindow* child : GetChildren())
            child->Bind(wxEVT_LEFT_UP, &NameListPopup::OnClick, this);
        Bind(wxEVT_LIST_ITEM_ACTIVATED,
             [this](wxListEvent& event) { chooseRow(event.GetIndex()); });
        return true;
    }
    wxWindow* GetControl() override { return this; }
    wxString GetStringValue() const override { return box_.GetValue(); }

    void OnPopup() override {
        showMatches();
        SetColumnWidth(0, GetClientSize().GetWidth());
        // The row of the name typed, else the first match (the first row): what Enter in the
        // list chooses.
        if (box_.rows().empty())
            return;
        const std::size_t row = box_.typedMatch();
        const long shown = static_cast<long>(row < box_.matches().size() ? row : 0);
        SetItemState(shown, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                     wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
        EnsureVisible(shown);
    }

    wxSize GetAdjustedSize(int minWidth, int, int maxHeight) override {
        const int rows = std::clamp(static_cast<int>(box_.rows().size()), 1, kVisibleRows);
        const int rowHeight = GetCharHeight() + 8;
        return wxSize(minWidth, std::min(maxHeight, rows * rowHeight + 4));
    }

    // Down in the field opens the list.
    void OnComboKeyEvent(wxKeyEvent& event) override {
        if (event.GetKeyCode() == WXK_DOWN && !event.HasAnyModifiers())
            box_.Popup();
        else
            event.Skip();
    }

    void showMatches() {
        SetItemCount(static_cast<long>(box_.rows().size()));
        Refresh();
    }

protected:
    wxString OnGetItemText(long row, long) const override {
        const std::vector<std::size_t>& rows = box_.rows();
        if (row < 0 || static_cast<std::size_t>(row) >= rows.size())
            return wxString();
        return ToWxString(box_.name(rows[static_cast<std::size_t>(row)]));
    }
    // The matches of a text in bold; with an empty field every name matches and none stands out.
    wxItemAttr* OnGetItemAttr(long row) const override {
        if (row < 0 || static_cast<std::size_t>(row) >= box_.matches().size() ||
            box_.GetValue().empty())
            return nullptr;
        if (!matchAttr_.HasFont())
            matchAttr_.SetFont(GetFont().Bold());
        return &matchAttr_;
    }

private:
    void OnClick(wxMouseEvent& event) {
        event.Skip();
        chooseRow(GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED));
    }
    void chooseRow(long row) {
        const std::vector<std::size_t>& rows = box_.rows();
        if (row >= 0 && static_cast<std::size_t>(row) < rows.size())
            box_.CallAfter(
                [box = &box_, entry = rows[static_cast<std::size_t>(row)]] { box->choose(entry); });
    }

    NameSearchBox& box_;
    mutable wxItemAttr matchAttr_;
};

NameSearchBox::NameSearchBox(wxWindow* parent, wxWindowID id, bool sorted, bool emptyEntry)
    : wxComboCtrl(parent, id, "", wxDefaultPosition, wxDefaultSize, wxTE_PROCESS_ENTER),
      sorted_(sorted), emptyEntry_(emptyEntry) {
    popup_ = new NameListPopup(*this);
    SetPopupControl(popup_);
    Bind(wxEVT_TEXT, &NameSearchBox::OnText, this);
    Bind(wxEVT_TEXT_ENTER, &NameSearchBox::OnEnter, this);
    if (emptyEntry_)
        setNames({});
}

void NameSearchBox::setNames(std::vector<std::string> names) {
    namesToCome_ = nullptr;
    fillEntries(std::move(names));
    chosen_.clear();
    ChangeValue("");
    updateMatches();
}

void NameSearchBox::setNamesLater(std::function<std::vector<std::string>()> source) {
    setNames({});
    namesToCome_ = std::move(source);
}

// Called from the const look at the entries too: what the box shows does not change by it.
void NameSearchBox::takeNames() const {
    if (namesToCome_)
        const_cast<NameSearchBox*>(this)->updateMatches();
}

void NameSearchBox::fillEntries(std::vector<std::string> names) {
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    const auto naturally = [&names](std::size_t a, std::size_t b) {
        return NaturalLess(names[a], names[b]);
    };
    // Names read in id order are often in order already: a check costs one comparison a name.
    if (sorted_ && !std::is_sorted(order.begin(), order.end(), naturally))
        std::sort(order.begin(), order.end(), naturally);
    names_.clear();
    foldedNames_.clear();
    names_.reserve(names.size() + 1);
    foldedNames_.reserve(names.size() + 1);
    if (emptyEntry_) {
        names_.add("");
        foldedNames_.add("");
    }
    for (std::size_t index : order) {
        names_.add(names[index]);
        foldedNames_.add(FoldAsciiCase(std::move(names[index])));
    }
    names_.shrinkToFit();
    foldedNames_.shrinkToFit();
}

void NameSearchBox::clearNames() {
    namesToCome_ = nullptr;
    names_.clear();
    foldedNames_.clear();
    chosen_.clear();
    ChangeValue("");
    updateMatches();
}

std::string NameSearchBox::text() const {
    return GetValue().utf8_string();
}

void NameSearchBox::showName(const std::string& name) {
    chosen_ = name;
    ChangeValue(ToWxString(name));
    // Names still to come are matched against the field when they come: the frames show a
    // choice on every refresh, and that alone must not build a million entries.
    if (!namesToCome_)
        updateMatches();
}

void NameSearchBox::choose(std::size_t entry) {
    takeNames();
    if (entry >= names_.size())
        return;
    chosen_ = std::string(names_[entry]);
    ChangeValue(ToWxString(chosen_));
    if (IsPopupShown())
        HidePopup();
    updateMatches();
    wxCommandEvent event(wxEVT_COMBOBOX, GetId());
    event.SetEventObject(this);
    event.SetInt(static_cast<int>(entry));
    event.SetString(ToWxString(chosen_));
    ProcessWindowEvent(event);
}

std::size_t NameSearchBox::typedMatch() const {
    takeNames();
    const std::string typed = text();
    std::size_t match = 0;
    while (match < matches_.size() && names_[matches_[match]] != typed)
        ++match;
    return match;
}

bool NameSearchBox::chooseTyped() {
    updateMatches();
    if (matches_.empty())
        return false;
    const std::size_t match = typedMatch();
    choose(matches_[match < matches_.size() ? match : 0]);
    return true;
}

void NameSearchBox::updateMatches() {
    if (namesToCome_)
        fillEntries(std::exchange(namesToCome_, nullptr)());
    const std::string typed = FoldAsciiCase(text());
    matches_.clear();
    std::vector<std::size_t> others;
    for (std::size_t entry = 0; entry < foldedNames_.size(); ++entry) {
        if (foldedNames_[entry].find(typed) != std::string_view::npos)
            matches_.push_back(entry);
        else
            others.push_back(entry);
    }
    rows_.reserve(foldedNames_.size());
    rows_.assign(matches_.begin(), matches_.end());
    rows_.insert(rows_.end(), others.begin(), others.end());
    if (popup_->IsCreated())
        popup_->showMatches();
}

void NameSearchBox::OnText(wxCommandEvent& event) {
    updateMatches();
    event.Skip();
}

void NameSearchBox::OnEnter(wxCommandEvent&) {
    chooseTyped();
}
