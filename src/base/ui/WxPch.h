// The one precompiled header of every wx target: the heavy wx headers that nearly all UI files use.
#pragma once
#include <wx/aui/aui.h>
#include <wx/config.h>
#include <wx/docview.h>
#include <wx/fileconf.h>
#include <wx/stc/stc.h>
#include <wx/wx.h>
