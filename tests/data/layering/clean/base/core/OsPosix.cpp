// The OS layer may include platform headers.
#include "base/core/OsLayer.h"
#include <unistd.h>
#include <sys/stat.h>
