#include "app/ui/App.h"
#  include <sys/wait.h>
