#include <wx/frame.h>
#ifdef _WIN32
#include <Windows.h>
#endif
