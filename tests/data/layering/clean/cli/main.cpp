// The command-line program uses the cores it links.
#include "workspace/core/Bar.h"
#include "html/core/Tags.h"
