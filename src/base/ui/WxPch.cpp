// Compiles the shared precompiled header (CMake forces it in); the library itself holds nothing.
