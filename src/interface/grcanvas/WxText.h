#pragma once

#include <wx/string.h>

#include <string>

// Texts are bytes in the core (UTF-8 as a rule); anything else, such as a name in a legacy
// encoding, is still shown rather than dropped.
inline wxString ToWxString(const std::string& text) {
    return wxString(text.c_str(), wxConvWhateverWorks, text.size());
}

// Paths as the file system spells them.
inline std::string PathFromWx(const wxString& path) {
    return std::string(path.fn_str());
}
inline wxString PathToWx(const std::string& path) {
    return wxString(path.c_str(), *wxConvFileName);
}
