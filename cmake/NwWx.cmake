# wxWidgets as one INTERFACE target plus one shared precompiled header that every wx target reuses.
find_package(wxWidgets 3.2 REQUIRED COMPONENTS core base aui stc webview html xml net)
add_library(nw_wx INTERFACE)
target_include_directories(nw_wx SYSTEM INTERFACE ${wxWidgets_INCLUDE_DIRS})
target_compile_definitions(nw_wx INTERFACE ${wxWidgets_DEFINITIONS} $<$<CONFIG:Debug>:${wxWidgets_DEFINITIONS_DEBUG}>)
target_compile_options(nw_wx INTERFACE ${wxWidgets_CXX_FLAGS})
target_link_libraries(nw_wx INTERFACE ${wxWidgets_LIBRARIES})

# The PCH target: wx targets call nw_use_wx_pch(target) to share it instead of building their own.
add_library(nw_wx_pch STATIC ${PROJECT_SOURCE_DIR}/src/base/ui/WxPch.cpp)
target_link_libraries(nw_wx_pch PUBLIC nw_wx)
target_include_directories(nw_wx_pch PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_precompile_headers(nw_wx_pch PRIVATE ${PROJECT_SOURCE_DIR}/src/base/ui/WxPch.h)

function(nw_use_wx_pch target)
    target_link_libraries(${target} PRIVATE nw_wx)
    target_precompile_headers(${target} REUSE_FROM nw_wx_pch)
endfunction()
