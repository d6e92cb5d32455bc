#pragma once

#include <wx/string.h>

// The title of a window that shows one file: the file's name without its folders. Stored
// paths may separate folders with "\" as well as "/".
wxString FileNameTitle(const wxString& path);
