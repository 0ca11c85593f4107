#include "app/core/AppSettings.h"
