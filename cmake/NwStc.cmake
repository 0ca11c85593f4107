# The text component: wxWidgets 3.2.2's own wxStyledTextCtrl (Scintilla 3.7.2) built with the project
# instead of taken from the system, so the changes listed in third_party/wxstc/CHANGES.md ship with the
# program. It is a shared library like the toolkit's, so every module sees one copy of the control.
set(NW_STC_DIR ${PROJECT_SOURCE_DIR}/third_party/wxstc)
file(GLOB NW_STC_SOURCES CONFIGURE_DEPENDS
    ${NW_STC_DIR}/src/scintilla/lexers/*.cxx
    ${NW_STC_DIR}/src/scintilla/lexlib/*.cxx
    ${NW_STC_DIR}/src/scintilla/src/*.cxx)
add_library(nw_stc SHARED ${NW_STC_SOURCES}
    ${NW_STC_DIR}/src/stc.cpp
    ${NW_STC_DIR}/src/PlatWX.cpp
    ${NW_STC_DIR}/src/ScintillaWX.cpp)
# Third-party code: built as upstream builds it, in its own language level and without our warnings.
set_target_properties(nw_stc PROPERTIES CXX_STANDARD 17 CXX_EXTENSIONS ON)
target_compile_options(nw_stc PRIVATE $<IF:$<CXX_COMPILER_ID:MSVC>,/w,-w> ${wxWidgets_CXX_FLAGS})
target_compile_definitions(nw_stc PRIVATE WXMAKINGDLL_STC NO_CXX11_REGEX __WX__ SCI_LEXER LINK_LEXERS
    ${wxWidgets_DEFINITIONS})
target_include_directories(nw_stc BEFORE PRIVATE
    ${NW_STC_DIR}/include
    ${NW_STC_DIR}/src
    ${NW_STC_DIR}/src/scintilla/include
    ${NW_STC_DIR}/src/scintilla/lexlib
    ${NW_STC_DIR}/src/scintilla/src)
target_include_directories(nw_stc SYSTEM PRIVATE ${wxWidgets_INCLUDE_DIRS})
target_include_directories(nw_stc SYSTEM INTERFACE ${NW_STC_DIR}/include)
target_link_libraries(nw_stc PRIVATE ${wxWidgets_LIBRARIES})
if(WIN32)
    target_link_libraries(nw_stc PRIVATE imm32)
elseif(UNIX AND NOT APPLE)
    # GTK itself, for the control's key handling (and the few places of ours that talk to GTK).
    pkg_check_modules(NW_GTK REQUIRED IMPORTED_TARGET gtk+-3.0)
    target_link_libraries(nw_stc PRIVATE PkgConfig::NW_GTK)
endif()
install(TARGETS nw_stc LIBRARY DESTINATION lib RUNTIME DESTINATION bin)
