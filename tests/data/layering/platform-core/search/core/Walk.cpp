#include "search/core/Walk.h"
#include <dirent.h>
