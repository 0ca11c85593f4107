#include "documents/ui/HtmEditDoc.h"
