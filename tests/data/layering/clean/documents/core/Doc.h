// A core header; PCRE2 and curl stay in the .cpp files.
#pragma once
