// A ui file may use wx and any core.
#include "workspace/core/Bar.h"
#include "app/ui/Other.h"
#include <wx/frame.h>
