/*
 * The file name is what follows the last "/" or "\", else the whole path.
 */
#include "interface/WindowTitle.h"

wxString FileNameTitle(const wxString& path) {
    const size_t separator = path.find_last_of("/\\");
    return separator == wxString::npos ? path : path.substr(separator + 1);
}
