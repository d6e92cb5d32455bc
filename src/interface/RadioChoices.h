#pragma once

#include <wx/arrstr.h>

#include <cstddef>

// One entry of a radio box and the code it stands for. A box's table of them, in the order the
// box shows them, is the one place that ties its entries to their codes.
template <class Code> struct RadioChoice {
    const char* label;
    Code code;
};

template <class Code, std::size_t N>
wxArrayString RadioLabels(const RadioChoice<Code> (&choices)[N]) {
    wxArrayString labels;
    for (const RadioChoice<Code>& choice : choices)
        labels.Add(choice.label);
    return labels;
}

// The code of the entry at `index`; false, with `code` left alone, for an index the box does not
// have (wxNOT_FOUND while nothing is chosen).
template <class Code, std::size_t N>
bool RadioCodeAt(const RadioChoice<Code> (&choices)[N], int index, Code& code) {
    if (index < 0 || static_cast<std::size_t>(index) >= N)
        return false;
    code = choices[index].code;
    return true;
}

// The index of the code's entry; wxNOT_FOUND when the box has none.
template <class Code, std::size_t N>
int RadioIndexOf(const RadioChoice<Code> (&choices)[N], Code code) {
    for (std::size_t i = 0; i < N; ++i) {
        if (choices[i].code == code)
            return static_cast<int>(i);
    }
    return wxNOT_FOUND;
}
