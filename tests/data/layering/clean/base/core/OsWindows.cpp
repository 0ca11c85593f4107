// The OS layer may include platform headers.
#ifdef _WIN32
#include <windows.h>
#endif
