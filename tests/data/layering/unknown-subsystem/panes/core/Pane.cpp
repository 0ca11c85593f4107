#include "base/core/Utf16.h"
