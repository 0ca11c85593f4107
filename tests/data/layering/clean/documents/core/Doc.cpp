// A core using its own headers, base and standard headers.
#include "documents/core/Doc.h"
#include "base/core/OsLayer.h"
#include <csignal>
#include <cerrno>
#include <filesystem>
