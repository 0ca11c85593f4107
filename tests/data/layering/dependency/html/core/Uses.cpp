#include "html/core/Uses.h"
#include "search/core/FileMask.h"
