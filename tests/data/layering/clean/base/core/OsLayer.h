// The OS layer interface.
#pragma once
#include <cstdint>
