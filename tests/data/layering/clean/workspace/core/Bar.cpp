// Builds on documents and base.
#include "documents/core/Doc.h"
#include "base/core/OsLayer.h"
