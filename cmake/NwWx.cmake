# wxWidgets as one INTERFACE target plus one shared precompiled header that every wx target reuses.
# The browser engine is linked into the preview module only (see src/app), so the program starts without
# loading its libraries.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS webview core base)
set(NW_WX_WEBVIEW_LIBRARIES ${wxWidgets_LIBRARIES})
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base aui html xml net)
include(NwStc)
add_library(nw_wx INTERFACE)
target_include_directories(nw_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(nw_wx INTERFACE ${wxWidgets_DEFINITIONS} $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
target_compile_options(nw_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(nw_wx INTERFACE nw_stc ${wxWidgets_LIBRARIES})

# The PCH target: wx targets call nw_use_wx_pch(target) to share it instead of building their own.
add_library(nw_wx_pch STATIC ${PROJECT_SOURCE_DIR}/src/base/ui/WxPch.cpp)
target_link_libraries(nw_wx_pch PUBLIC nw_wx)
target_include_directories(nw_wx_pch PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_precompile_headers(nw_wx_pch PRIVATE ${PROJECT_SOURCE_DIR}/src/base/ui/WxPch.h)

function(nw_use_wx_pch target)
    target_link_libraries(${target} PRIVATE nw_wx)
    target_precompile_headers(${target} REUSE_FROM nw_wx_pch)
endfunction()
